// The peak memory of a sheet's fill per byte of its page: each sheet whose
// page can be grown (or those named) filled through the real main window
// (the fill, the fit, the paint) from its cached page grown to about 5 MB
// and to about 50 MB, for a stock the fixture site has every page of
// (ACME). Before each fill the heap hands its free memory back to the
// system and the process's peak resident size is set to its present size
// (/proc/self/clear_refs), so that the fill's peak is what it made the
// process take beyond what it held: the resident size's peak over it. The
// page's bytes are those the fill read. Each fill is measured over a grid
// cleared first (a one-cell message), with what the shown sheet then keeps
// (the resident size once the heap has handed back what the fill let go,
// over that before), and again over the same sheet shown (as a sheet is
// shown again after an Update), where the grid it replaces is held until
// the fill has cut its table. Only the files the sheet reads
// (seen by inotify at a fill of its page as cached) are grown. A sheet
// that shows a no-data message, or whose page cannot be grown, is listed
// apart and not judged (status 1 when a figure would be taken on a
// no-data message).
//
// With --capitals the pages are written with their tag names in capitals
// ("<HTML>", "<TD>"; "<table" stays, as the sheets' cuts look for it), as
// many servers write them: the tag words a sheet lowers before it reads
// its table are then there to lower.
//
//   fill_memory [--capitals] [runs] [sheet ...]   (default 3 fills each; every sheet, or those named)
#include "support/MainWindowParts.h"
#include "BenchSite.h"
#include "SheetPages.h"

#include "core/GridMessage.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/FlexGrid.h"
#include "platform/Heap.h"
#include "platform/ui/FlexGridView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include <malloc.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The peak resident size set to the present one; false when the system
// does not allow it.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The cached files a call opens, told by inotify on every folder of the cache.
QSet<QString> filesOpenedBy(const QStringList &folders, const std::function<void()> &call)
{
    QSet<QString> opened;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return opened;
    QHash<int, QString> watched;
    for (const QString &folder : folders) {
        const int w = ::inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_OPEN);
        if (w >= 0)
            watched.insert(w, folder);
    }
    call();
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0 && watched.contains(event->wd))
                opened.insert(watched[event->wd] + QLatin1Char('/') + QFile::decodeName(event->name));
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    ::close(fd);
    return opened;
}

// One sheet at one size, over the page's bytes: the peak over a cleared
// grid, what the shown sheet keeps, and the peak over the same sheet shown.
// Every tag's name (after "<" or "</") but "table" in capitals.
QByteArray tagNamesInCapitals(QByteArray page)
{
    for (qsizetype i = page.indexOf('<'); i >= 0; i = page.indexOf('<', i + 1)) {
        qsizetype from = i + 1;
        if (from < page.size() && page[from] == '/')
            ++from;
        qsizetype to = from;
        while (to < page.size() && std::isalpha(static_cast<unsigned char>(page[to])))
            ++to;
        if (page.mid(from, to - from).toLower() != "table")
            for (qsizetype at = from; at < to; ++at)
                page[at] = char(std::toupper(static_cast<unsigned char>(page[at])));
    }
    return page;
}

struct Peak
{
    double perByte = 0, keptPerByte = 0, againPerByte = 0;
    qint64 pageBytes = 0;
};

// One fill's figures, in bytes, over the resident size before it.
struct Measure
{
    long before = -1; // KB
    qint64 pageBytes = 0, peakBytes = 0, keptBytes = 0;
};

} // namespace

int main(int argc, char **argv)
{
    keepMemoryForReuse(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int arg = 1;
    int runs = 3;
    const bool capitals = argc > arg && qstrcmp(argv[arg], "--capitals") == 0;
    arg += capitals ? 1 : 0;
    if (argc > arg && std::isdigit(static_cast<unsigned char>(argv[arg][0])))
        runs = qMax(1, atoi(argv[arg++]));

    bench::CachedSheets cached;
    if (!cached.start())
        return 1;
    {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const QHash<QString, QByteArray> pages = bench::cachedPages();
    if (const Outcome read = ReadStocks(); !read.done())
        qFatal("The stock set was not read: %s", qPrintable(read.why()));
    selection().chooseStock(bench::CachedSheets::stock());
    frmMain *w = cached.view().window();
    std::vector<bench::Sheet> all = bench::sheets();
    if (argc > arg) {
        const auto named = [&](const bench::Sheet &sheet) {
            for (int a = arg; a < argc; ++a)
                if (qstrcmp(sheet.name, argv[a]) == 0)
                    return true;
            return false;
        };
        all.erase(std::remove_if(all.begin(), all.end(), [&](const bench::Sheet &s) { return !named(s); }), all.end());
        if (all.empty()) {
            std::fprintf(stderr, "fill_memory: no sheet of that name\n");
            return 2;
        }
    }
    QStringList folders;
    for (auto p = pages.cbegin(); p != pages.cend(); ++p) {
        const QString folder = QFileInfo(p.key()).path();
        if (!folders.contains(folder))
            folders << folder;
    }
    const auto settle = [w] {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(w, QEvent::UpdateRequest);
        }
    };
    // One fill, from a heap that has handed its free memory back.
    const auto measure = [&](const std::function<void()> &fill) {
        Measure m;
        settle();
        malloc_trim(0);
        const long before = bench::statusKb("VmRSS");
        if (!resetPeak() || before < 0)
            return m;
        const qint64 read = bench::bytesReadSoFar();
        fill();
        settle();
        const long peak = bench::statusKb("VmHWM");
        malloc_trim(0); // what the fill let go handed back: what is left is what it keeps
        const long kept = bench::statusKb("VmRSS");
        m.before = before;
        m.pageBytes = bench::bytesReadSoFar() - read;
        m.peakBytes = qint64(peak - before) * 1024;
        m.keptBytes = qint64(kept - before) * 1024;
        return m;
    };
    const auto restore = [&](const QSet<QString> &files) {
        for (const QString &file : files) {
            QFile f(file);
            if (f.open(QIODevice::WriteOnly))
                f.write(pages.value(file));
        }
    };

    std::printf("fill_memory on %s: the peak resident size a fill adds, per byte of page it read, %d fills each%s\n",
                qPrintable(bench::platformName()), runs, capitals ? "; the pages' tag names in capitals" : "");
    std::printf("per byte of page: the peak over a grid cleared first, what the shown sheet keeps of it, and the peak\n"
                "over the same sheet shown (a sheet shown again)\n");
    std::printf("%-24s %9s %8s %8s %8s %9s %8s %8s %8s\n", "", "page", "peak", "kept", "again", "page", "peak", "kept",
                "again");
    std::fflush(stdout);
    const qsizetype sizes[] = {5 * 1024 * 1024, 50 * 1024 * 1024};
    QStringList notGrown, noData;
    QList<std::pair<double, QString>> at50;
    double statements = 0, statementsAgain = 0;
    for (const bench::Sheet &sheet : all) {
        // The files the sheet reads, from a fill of the pages as cached.
        const QSet<QString> files = filesOpenedBy(folders, sheet.fill);
        settle();
        bool grows = !files.isEmpty();
        for (const QString &file : files)
            grows = grows && pages.contains(file) && !bench::grown(pages.value(file), 64 * 1024).isEmpty();
        if (!grows) {
            notGrown << QString::fromLatin1(sheet.name);
            continue;
        }
        Peak peaks[2];
        bool shown = true;
        for (int s = 0; s < 2 && shown; ++s) {
            for (const QString &file : files) {
                const bool own = sheet.file && file.endsWith(QLatin1Char('/') + QLatin1String(sheet.file));
                QByteArray g = own ? bench::grown(pages.value(file), sizes[s], sheet.after)
                                   : bench::grown(pages.value(file), sizes[s]);
                if (capitals)
                    g = tagNamesInCapitals(g);
                QFile f(file);
                if (!f.open(QIODevice::WriteOnly) || f.write(g) != g.size())
                    return 2;
            }
            std::vector<double> cleared, kept, again;
            for (int r = 0; r < runs && shown; ++r) {
                // Over a grid that shows a one-cell message, then over the
                // same sheet shown (a sheet shown again, after an Update).
                FG_Message(QString());
                settle();
                for (std::vector<double> *figure : {&cleared, &again}) {
                    const Measure m = measure(sheet.fill);
                    if (m.before < 0) {
                        std::fprintf(stderr, "fill_memory: the peak resident size cannot be read here\n");
                        return 2;
                    }
                    if (parts(w).FGModel()->Rows() < 2) {
                        shown = false;
                        noData << QStringLiteral("%1 at %2 MB: \"%3\"")
                                      .arg(QLatin1String(sheet.name))
                                      .arg(sizes[s] >> 20)
                                      .arg(parts(w).FGModel()->TextMatrix(0, 0).simplified());
                        break;
                    }
                    const double page = double(qMax<qint64>(1, m.pageBytes));
                    figure->push_back(double(m.peakBytes) / page);
                    if (figure == &cleared)
                        kept.push_back(double(m.keptBytes) / page);
                    peaks[s].pageBytes = m.pageBytes;
                }
            }
            if (shown) {
                peaks[s].perByte = bench::figures(cleared).median;
                peaks[s].keptPerByte = bench::figures(kept).median;
                peaks[s].againPerByte = bench::figures(again).median;
            }
        }
        restore(files);
        FG_Message(QString());
        settle();
        if (!shown)
            continue;
        std::printf("%-24s", sheet.name);
        for (const Peak &p : peaks)
            std::printf(" %6.1f MB %8.2f %8.2f %8.2f", p.pageBytes / 1048576.0, p.perByte, p.keptPerByte, p.againPerByte);
        std::printf("\n");
        std::fflush(stdout);
        at50.append({peaks[1].perByte, QString::fromLatin1(sheet.name)});
        if (qstrcmp(sheet.name, "Annual Balance Sheet") == 0 || qstrcmp(sheet.name, "Annual Income Statement") == 0) {
            statements = qMax(statements, peaks[1].perByte);
            statementsAgain = qMax(statementsAgain, peaks[1].againPerByte);
        }
    }
    std::sort(at50.begin(), at50.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    const int over = int(std::count_if(at50.cbegin(), at50.cend(), [](const auto &p) { return p.first > 4.0; }));
    std::printf("\nsheets whose pages could not be grown (not judged): %s\n",
                notGrown.isEmpty() ? "none" : qPrintable(notGrown.join(QStringLiteral(", "))));
    std::printf("peak memory of a fill per byte of page at 50 MB (median of %d fills): worst %.2f (%s), the statements "
                "%.2f (goal <= 4.00), shown again %.2f; %d of %lld sheets over 4\n",
                runs, at50.isEmpty() ? 0.0 : at50.first().first, at50.isEmpty() ? "" : qPrintable(at50.first().second),
                statements, statementsAgain, over, qint64(at50.size()));
    std::printf("SUMMARY fill_memory platform=%s sheets=%lld worst_per_byte_50m=%.2f worst_sheet=\"%s\" "
                "statements_per_byte_50m=%.2f statements_again_per_byte_50m=%.2f over_4=%d goal_per_byte_50m=4.00 "
                "no_data=%lld\n",
                qPrintable(bench::platformName()), qint64(at50.size()), at50.isEmpty() ? 0.0 : at50.first().first,
                at50.isEmpty() ? "" : qPrintable(at50.first().second), statements, statementsAgain, over,
                qint64(noData.size()));
    if (!noData.isEmpty()) {
        std::fprintf(stderr, "fill_memory: %lld figures would be taken on a no-data message:\n", qint64(noData.size()));
        for (const QString &n : noData)
            std::fprintf(stderr, "  %s\n", qPrintable(n));
        return 1;
    }
    return 0;
}
