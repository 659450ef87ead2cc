// Memory of the program after a 201-stock Update (every box ticked, quotes
// changing, a 100-trade portfolio) with the price sheet shown and ten zoom
// windows of it open, each in a fresh process started as the program starts
// (Main), the site served from this process; beside it, alternating with
// it, the floor: a fresh process of a program of its own that links Qt
// alone (memory_floor, built beside this one) showing eleven windows of the
// same sizes as the program's main window and its ten zoom windows, each
// painting the same rows of text as the price sheet, with the main
// window's fonts and Qt Network loaded. Of each
// process, once it is done and waits, this process reads from
// /proc/<pid>/smaps_rollup the resident size (of which the shared
// libraries' pages are most), the proportional share (Pss) and the private
// dirty memory (what the process itself wrote: heap, backing stores,
// relocated data), which the goal judges; and from /proc/<pid>/smaps what
// the private dirty memory is made of. The program runs twice each time:
// with an empty page cache, and with a large one (67,000 files of other
// stocks in its sheets' folder, as a year of Updates leaves it, whose names
// the program keeps once the Update has written there). Prints min /
// median / max and a last line a script can read. Run under
// QT_QPA_PLATFORM=offscreen, or under Xvfb (benchmarks/xvfb.sh).
//
//   memory [runs]   (default 3; at least 3)
#include "support/MainWindowParts.h"
#include "BenchSite.h"

#include "app/Main.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/FlexGrid.h"
#include "platform/Heap.h"
#include "platform/PathResolver.h"
#include "platform/Twips.h"
#include "reports/ui/Zoom.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Lets the posted paints and layouts run.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The windows and the price sheet's text, for the floor to show the same
// (the format memory_floor.cpp reads); false when the scenario did not give
// a sheet of every stock and ten zoom windows.
bool writeLayout(const QString &path, frmMain *w)
{
    QList<QWidget *> zooms;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (qobject_cast<Zoom *>(t) && t->isVisible())
            zooms.append(t);
    const FlexGrid *grid = parts(w).FGModel();
    if (zooms.size() != 10 || !grid || grid->Rows() <= SetSize) {
        std::fprintf(stderr, "memory: %d zoom windows, %d rows in the price sheet\n", int(zooms.size()),
                     grid ? grid->Rows() : 0);
        return false;
    }
    QByteArray out;
    out += "window " + QByteArray::number(w->width()) + ' ' + QByteArray::number(w->height()) + '\n';
    for (const QWidget *z : zooms)
        out += "window " + QByteArray::number(z->width()) + ' ' + QByteArray::number(z->height()) + '\n';
    out += "widths";
    for (int c = 0; c < grid->Cols(); ++c)
        out += ' ' + QByteArray::number(Twips::toPixelsX(grid->ColWidth(c), w));
    out += '\n';
    for (int r = 0; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(r, c).replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out += "row " + cells.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// The calling process's private dirty memory in KB; -1 when unknown.
long privateDirtyKb()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : rollup.readAll().split('\n'))
        if (line.startsWith("Private_Dirty:"))
            return line.mid(14).trimmed().split(' ').first().toLong();
    return -1;
}

// In a child: the program after its Update from the site at host (which
// the parent serves, so that its pages are not counted here) and ten zoom
// windows, `files` pages of other stocks in its page cache; writes the
// layout for the floor, prints "rss <before> <after run> <private dirty
// after run>" in KB, then "ready", and waits for its input to end.
int measureProgram(const QString &host, const QString &layout, int files)
{
    TempProfile profile;
    profile.createProgramKey();
    SaveSetting(QStringLiteral("RunOnce"), 1);
    SaveSetting(QStringLiteral("Thanks"), 1);
    SaveSetting(QStringLiteral("SplashDelay"), 0);
    setAllSiteHosts(host);
    const QStringList symbols = bench::symbols(SetSize);
    bench::fillSet(symbols);
    bench::fillPortfolio(symbols, 100);
    if (!bench::fillCache(resolvePath(DataDir + QStringLiteral("\\Cache\\DataSheet")), files)) {
        std::fprintf(stderr, "memory: %d cache files could not be made\n", files);
        return 1;
    }
    ScriptedDialogs dialogs;
    installZoomWindows();
    const long before = bench::residentKb();
    Main();
    QCoreApplication::processEvents();
    frmMain *w = frmMain::instance();
    w->toolbar().Picture1_Click(0);
    w->grid().FG_Current();
    QCoreApplication::processEvents();
    const long run = bench::residentKb();
    const long runDirty = privateDirtyKb();
    for (int i = 0; i < 10; ++i)
        w->grid().Zoom_FG();
    settle();
    if (!writeLayout(layout, w))
        return 1;
    std::printf("rss %ld %ld %ld\nready\n", before, run, runDirty);
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    std::_Exit(0);
}

struct Memory
{
    bool ok = false;
    double rss = 0, pss = 0, dirty = 0; // MB
    QMap<QString, long> parts;          // private dirty KB by kind of mapping
    QMap<QString, long> files;          // private dirty KB by mapped file
    QByteArray output;                  // what the child printed
};

long kb(const QByteArray &line)
{
    return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLong();
}

// A process's memory as it stands, from /proc/<pid>/smaps_rollup and smaps.
Memory readMemory(qint64 pid)
{
    Memory m;
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    QFile rollup(proc + QStringLiteral("smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return m;
    int found = 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Rss:"))
            m.rss = kb(line) / 1024.0, ++found;
        else if (line.startsWith("Pss:"))
            m.pss = kb(line) / 1024.0, ++found;
        else if (line.startsWith("Private_Dirty:"))
            m.dirty = kb(line) / 1024.0, ++found;
    }
    QFile smaps(proc + QStringLiteral("smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return m;
    QString kind, file;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        if (!line.contains(':') || (line.at(0) >= '0' && line.at(0) <= '9') || (line.at(0) >= 'a' && line.at(0) <= 'f')) {
            // A mapping's head: address perms offset device inode [path].
            const QList<QByteArray> words = line.simplified().split(' ');
            const QString path = words.size() > 5 ? QString::fromLocal8Bit(words.mid(5).join(' ')) : QString();
            file.clear();
            if (path.isEmpty())
                kind = QStringLiteral("anonymous mappings (big blocks, thread arenas, images)");
            else if (path == QLatin1String("[heap]"))
                kind = QStringLiteral("heap (brk)");
            else if (path == QLatin1String("[stack]"))
                kind = QStringLiteral("main thread's stack");
            else if (path.startsWith(QLatin1Char('/'))) {
                kind = QStringLiteral("files mapped (binary and libraries: relocated data)");
                file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
            } else
                kind = QStringLiteral("other ") + path;
            continue;
        }
        if (line.startsWith("Private_Dirty:")) {
            m.parts[kind] += kb(line);
            if (!file.isEmpty())
                m.files[file] += kb(line);
        }
    }
    m.ok = found == 3 && m.dirty > 0;
    return m;
}

// Starts a child, waits for its "ready", reads its memory, ends it.
Memory child(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    QByteArray output;
    while (!output.contains("ready") && p.waitForReadyRead(600000))
        output += p.readAllStandardOutput();
    Memory m;
    if (output.contains("ready") && p.state() == QProcess::Running)
        m = readMemory(p.processId());
    m.output = output;
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(10000);
    }
    m.ok = m.ok && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return m;
}

void printParts(const char *who, const Memory &m)
{
    std::printf("  %s: private dirty %.1f MB, of it:\n", who, m.dirty);
    QList<std::pair<long, QString>> parts;
    for (auto i = m.parts.cbegin(); i != m.parts.cend(); ++i)
        parts.append({i.value(), i.key()});
    std::sort(parts.begin(), parts.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[k, name] : parts)
        if (k > 0)
            std::printf("    %8.1f MB  %s\n", k / 1024.0, qPrintable(name));
    QList<std::pair<long, QString>> files;
    for (auto i = m.files.cbegin(); i != m.files.cend(); ++i)
        files.append({i.value(), i.key()});
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("    files with the most:");
    for (int i = 0; i < files.size() && i < 5; ++i)
        std::printf(" %s %.2f MB%s", qPrintable(files[i].second), files[i].first / 1024.0, i + 1 < files.size() && i < 4 ? "," : "");
    std::printf("\n");
}

QString line(const bench::Figures &f)
{
    return QStringLiteral("%1 / %2 / %3 MB").arg(f.min, 5, 'f', 1).arg(f.median, 5, 'f', 1).arg(f.max, 5, 'f', 1);
}

} // namespace

int main(int argc, char *argv[])
{
    keepMemoryForReuse(); // as the program does
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 4 && args[1] == QLatin1String("--program"))
        return measureProgram(args[2], args[3], args[4].toInt());

    const int runs = argc > 1 ? qMax(3, atoi(argv[1])) : 3;
    const QString floorProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/memory_floor");
    QTemporaryDir root, layouts;
    bench::makeSite(root.path(), bench::symbols(SetSize));
    QAtomicInt generation;
    FixtureSite site(root.path());
    bench::changeQuotes(site, root.path(), &generation);
    if (!site.start())
        return 1;
    std::vector<double> before, updated, updatedDirty, rss, pss, dirty, floorRss, floorPss, floorDirty, bigDirty,
        ratios, bigRatios;
    Memory lastProgram, lastFloor, lastBig;
    constexpr int BigCache = 67000;
    // The program's run with `files` in its page cache; false when it gave no figures.
    const auto program = [&](int i, int files, Memory *out) {
        const int requests = site.requestCount();
        generation.ref();
        const QString layout = layouts.filePath(QStringLiteral("layout.%1.%2").arg(i).arg(files));
        const Memory p = child(QCoreApplication::applicationFilePath(),
                               {QStringLiteral("--program"), site.host(), layout, QString::number(files)});
        const QList<QByteArray> words = p.output.mid(p.output.indexOf("rss ")).split('\n').first().split(' ');
        if (!p.ok || words.size() != 4 || words[3].toLong() <= 0 || site.requestCount() == requests) {
            std::fprintf(stderr, "memory: the program's run %d with %d cached files gave no figures (%d requests)\n",
                         i + 1, files, site.requestCount() - requests);
            return false;
        }
        if (files == 0) {
            before.push_back(words[1].toLong() / 1024.0);
            updated.push_back(words[2].toLong() / 1024.0);
            updatedDirty.push_back(words[3].toLong() / 1024.0);
        }
        *out = p;
        return true;
    };
    for (int i = 0; i < runs; ++i) {
        // In turn, the order changing each time: the program, the program
        // beside a large cache, the floor.
        Memory p, big, f;
        const bool backwards = i % 2 == 1;
        if (!backwards && (!program(i, 0, &p) || !program(i, BigCache, &big)))
            return 1;
        // The layout of the program's last run with an empty cache.
        f = child(floorProgram, {layouts.filePath(QStringLiteral("layout.%1.0").arg(backwards ? i - 1 : i))});
        if (!f.ok) {
            std::fprintf(stderr, "memory: the floor's run %d gave no figures\n", i + 1);
            return 1;
        }
        if (backwards && (!program(i, BigCache, &big) || !program(i, 0, &p)))
            return 1;
        rss.push_back(p.rss);
        pss.push_back(p.pss);
        dirty.push_back(p.dirty);
        bigDirty.push_back(big.dirty);
        floorRss.push_back(f.rss);
        floorPss.push_back(f.pss);
        floorDirty.push_back(f.dirty);
        ratios.push_back(p.dirty / f.dirty);
        bigRatios.push_back(big.dirty / f.dirty);
        std::printf("  alternation %d: private dirty %.1f MB, with %d cached files %.1f MB, floor's %.1f MB: "
                    "%.3f x, %.3f x\n",
                    i + 1, p.dirty, BigCache, big.dirty, f.dirty, ratios.back(), bigRatios.back());
        std::fflush(stdout);
        lastProgram = p;
        lastFloor = f;
        lastBig = big;
    }
    const bench::Figures b = bench::figures(before), u = bench::figures(updated), r = bench::figures(rss),
                         s = bench::figures(pss), d = bench::figures(dirty), fr = bench::figures(floorRss),
                         fs = bench::figures(floorPss), fd = bench::figures(floorDirty);
    const double ratio = d.median / fd.median;
    const bench::Figures ud = bench::figures(updatedDirty), bd = bench::figures(bigDirty),
                         rt = bench::figures(ratios), brt = bench::figures(bigRatios);
    // The windows' sizes, from the last layout.
    QFile layout(layouts.filePath(QStringLiteral("layout.%1.0").arg(runs - 1)));
    QStringList sizes;
    int rows = 0;
    if (layout.open(QIODevice::ReadOnly))
        for (const QByteArray &l : layout.readAll().split('\n')) {
            if (l.startsWith("window "))
                sizes << QString::fromLatin1(l.mid(7)).replace(QLatin1Char(' '), QLatin1Char('x'));
            rows += l.startsWith("row ") ? 1 : 0;
        }
    std::printf("memory on %s, %d fresh processes each, alternating (min / median / max):\n",
                qPrintable(bench::platformName()), runs);
    std::printf("  the program before its window, resident           %s\n", qPrintable(line(b)));
    std::printf("  the program after a 201-stock Update, resident    %s\n", qPrintable(line(u)));
    std::printf("  the program after the Update, private dirty       %s\n", qPrintable(line(ud)));
    std::printf("  and ten zoom windows (%.2f MB each, private dirty):\n", (d.median - ud.median) / 10);
    std::printf("    resident size   %s   floor's %s   median / floor's %.2f\n", qPrintable(line(r)),
                qPrintable(line(fr)), r.median / fr.median);
    std::printf("    Pss             %s   floor's %s   median / floor's %.2f\n", qPrintable(line(s)),
                qPrintable(line(fs)), s.median / fs.median);
    std::printf("    private dirty   %s   floor's %s   median / floor's %.2f\n", qPrintable(line(d)),
                qPrintable(line(fd)), ratio);
    std::printf("    private dirty over the floor's, each alternation: %.3f / %.3f / %.3f (goal <= 1.25)\n", rt.min,
                rt.median, rt.max);
    std::printf("  the same with %d files of other stocks in the page cache, private dirty %s:\n"
                "    over the floor's, each alternation: %.3f / %.3f / %.3f (goal <= 1.30)\n",
                BigCache, qPrintable(line(bd)), brt.min, brt.median, brt.max);
    std::printf("  floor: memory_floor, Qt alone (Widgets, Network), 11 windows of the same sizes painting the sheet's"
                " %d rows, the main window's fonts\n"
                "  (windows: %s)\n", rows, qPrintable(sizes.join(QLatin1Char(' '))));
    std::printf("what the private dirty memory is made of (the last run of each):\n");
    printParts("program", lastProgram);
    printParts(qPrintable(QStringLiteral("program, %1 cached files").arg(BigCache)), lastBig);
    printParts("floor", lastFloor);
    std::printf("SUMMARY memory platform=%s runs=%d updated_mb_median=%.1f"
                " rss_mb_min=%.1f rss_mb_median=%.1f rss_mb_max=%.1f pss_mb_min=%.1f pss_mb_median=%.1f pss_mb_max=%.1f"
                " dirty_mb_min=%.1f dirty_mb_median=%.1f dirty_mb_max=%.1f"
                " floor_rss_mb_median=%.1f floor_pss_mb_median=%.1f"
                " floor_dirty_mb_min=%.1f floor_dirty_mb_median=%.1f floor_dirty_mb_max=%.1f"
                " updated_dirty_mb_median=%.1f rss_ratio=%.3f pss_ratio=%.3f dirty_ratio=%.3f goal_dirty_ratio=1.25"
                " dirty_ratio_min=%.3f dirty_ratio_median=%.3f dirty_ratio_max=%.3f big_cache_files=%d"
                " big_dirty_mb_min=%.1f big_dirty_mb_median=%.1f big_dirty_mb_max=%.1f big_dirty_ratio_min=%.3f"
                " big_dirty_ratio_median=%.3f big_dirty_ratio_max=%.3f goal_big_dirty_ratio=1.30"
                " dirty_mb_first=%.1f floor_dirty_mb_first=%.1f dirty_ratio_first=%.3f big_dirty_mb_first=%.1f"
                " big_dirty_ratio_first=%.3f\n",
                qPrintable(bench::platformName()), runs, u.median, r.min, r.median, r.max, s.min, s.median, s.max,
                d.min, d.median, d.max, fr.median, fs.median, fd.min, fd.median, fd.max, ud.median, r.median / fr.median,
                s.median / fs.median, ratio, rt.min, rt.median, rt.max, BigCache, bd.min, bd.median, bd.max, brt.min,
                brt.median, brt.max, d.first, fd.first, rt.first, bd.first, brt.first);
    return 0;
}
