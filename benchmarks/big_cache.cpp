// A large page cache as a year of Updates leaves it (files of other stocks
// in Cache\DataSheet, 67,000 by default) against an empty one, in turn, in
// a fresh profile and a fresh main window each time:
//
//   - a first Update: every box ticked, the set's stocks never fetched
//     before, the site answering every request 30 ms late; the clock, and
//     the processor time of the window's thread. Each run must fetch the
//     same requests and write the same new pages with either cache (else
//     status 1: a figure of a run that skipped its pages times nothing).
//   - a click on a stock's "Insider Trade" leaf whose page is not in the
//     cache (a stock never updated), the user's way: the mouse over the
//     leaf, a click, each click a second or more after the last. Each must
//     show the sheet's missing-page message for that stock (else status 1:
//     the click did not take the miss path). A window's clicks go first,
//     unmeasured, for what the process loads once. Of each window's clicks
//     the first (it lists the folder), the median and the largest are
//     reported, and what the folder's names take a file.
//
// Prints each alternation, then min / median / max of the ratios big / empty
// and a last line a script can read.
//
//   big_cache [runs [stocks [files]]]   (default 5 alternations, 50 stocks, 67000 files)
//   big_cache --clicks [runs [stocks [files]]]   the clicks only
//   big_cache --update [runs [stocks [files]]]   the Update only
//   big_cache --instructions DIR [runs [stocks [files]]]
//       the clicks only, each counted alone by callgrind on every thread
//       (run under it with --callgrind-out-file=DIR/cg.out, as
//       benchmarks/click_instructions.sh does), which no load on the
//       machine moves: the instructions a click, read back from DIR.
#include "support/MainWindowParts.h"
#include "BenchSite.h"
#include "Callgrind.h"

#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/Sites.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/FlexGrid.h"
#include "platform/Heap.h"
#include "platform/PathResolver.h"
#include "platform/ui/TreeView.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int DelayMs = 30;
constexpr int ClicksPerWindow = 5;

QString cacheFolder()
{
    return resolvePath(DataDir + QStringLiteral("\\Cache\\DataSheet"));
}

// A profile holding the set and a 100-trade portfolio, its page cache
// holding `files` pages of other stocks, and a fresh main window.
struct Stage
{
    TempProfile profile;
    std::unique_ptr<bench::Window> window;

    Stage(const FixtureSite &site, const QStringList &symbols, int files)
    {
        profile.createProgramKey();
        SaveSetting(QStringLiteral("RunOnce"), 1);
        setAllSiteHosts(site.host());
        bench::fillSet(symbols);
        bench::fillPortfolio(symbols, 100);
        if (!bench::fillCache(cacheFolder(), files)) {
            std::fprintf(stderr, "big_cache: %d cache files could not be made\n", files);
            return;
        }
        window = std::make_unique<bench::Window>();
    }
};

struct UpdateFigure
{
    double seconds = 0, cpu = 0;
    int requests = 0, pages = 0;
};

UpdateFigure firstUpdate(const FixtureSite &site, const QStringList &symbols, int files)
{
    Stage stage(site, symbols, files);
    if (!stage.window)
        return {};
    UpdateFigure f;
    const int before = site.requestCount();
    f.seconds = stage.window->run();
    f.cpu = stage.window->lastCpu();
    f.requests = site.requestCount() - before;
    f.pages = int(QDir(cacheFolder()).entryList(QDir::Files).size()) - files;
    return f;
}

// Lets events run for about ms milliseconds.
void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct ClickFigures
{
    std::vector<double> ms, cpuMs; // in the order clicked: the first lists the folder
    QStringList counted; // the labels of the clicks' counts (--instructions)
    long firstHeap = 0;  // bytes the first click left in use on the heap (the folder's names)
    quint64 indexBytes = 0; // what the resolver's names took after the clicks
    bool ok = true;
};

QString g_countsDir; // --instructions: where callgrind dumps

// Clicks on the "Insider Trade" leaves of stocks never updated, one after
// another, each a little over a second after the last.
ClickFigures missingClicks(const FixtureSite &site, const QStringList &symbols, int files)
{
    ClickFigures out;
    Stage stage(site, symbols, files);
    if (!stage.window) {
        out.ok = false;
        return out;
    }
    frmMain *w = stage.window->window();
    TreeView *tree = parts(w).TreeView1();
    TreeModel &nodes = tree->Nodes();
    static const QString missing = QStringLiteral("Brindlewick do not have additional information for ");
    for (int c = 0; c < ClicksPerWindow; ++c) {
        const int stock = c % int(symbols.size());
        const int leaf = nodes.find(QStringLiteral("IT%1").arg(stock));
        if (!leaf) {
            std::fprintf(stderr, "big_cache: no Insider Trade leaf for stock %d\n", stock);
            out.ok = false;
            return out;
        }
        for (int p = nodes.Parent(leaf); p; p = nodes.Parent(p))
            nodes.setExpanded(p, true);
        QTreeWidgetItem *item = tree->itemOf(leaf);
        tree->scrollToItem(item);
        pause(1100);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseMove(tree->viewport(), at);
        QCoreApplication::processEvents();
        const QString page = cacheFolder() + QLatin1Char('/') + symbols[stock] + QStringLiteral("_it.Sh");
        static int clicks = 0;
        const QString label = QStringLiteral("bw:click:%1").arg(++clicks);
        const long heap = bench::heapInUse();
        QElapsedTimer t;
        t.start();
        const double cpu = bench::threadCpu();
        if (!g_countsDir.isEmpty())
            bench::startCount();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        if (!g_countsDir.isEmpty()) {
            bench::endCount(label);
            out.counted << label;
        }
        out.cpuMs.push_back((bench::threadCpu() - cpu) * 1e3);
        out.ms.push_back(t.nsecsElapsed() / 1e6);
        if (c == 0)
            out.firstHeap = bench::heapInUse() - heap;
        const QString shown = parts(w).FGModel()->TextMatrix(0, 0);
        if (CurType != QLatin1String("IT") || CurSymbol != symbols[stock] || !shown.startsWith(missing) ||
            QFile::exists(page)) {
            std::fprintf(stderr, "big_cache: the click on %s's Insider Trade leaf showed \"%s\" (sheet %s of %s), "
                                 "not the missing page's message\n",
                         qPrintable(symbols[stock]), qPrintable(shown.simplified()), qPrintable(CurType),
                         qPrintable(CurSymbol));
            out.ok = false;
            return out;
        }
    }
    out.indexBytes = folderIndexBytes();
    return out;
}

// The figure with no file and with `files`, in that order, measured in
// turn: the large cache first when bigFirst.
template <class Measure>
auto inTurn(bool bigFirst, Measure measure, int files)
{
    decltype(measure(0)) empty, big;
    if (bigFirst)
        big = measure(files);
    empty = measure(0);
    if (!bigFirst)
        big = measure(files);
    return std::pair{empty, big};
}

double median(std::vector<double> v)
{
    return bench::figures(std::move(v)).median;
}

// One window's clicks: the first (which lists the folder), the median and
// the largest.
struct Clicks
{
    double first = 0, median = 0, largest = 0;
};

Clicks clicksOf(const std::vector<double> &v)
{
    const bench::Figures f = bench::figures(v);
    return {v.empty() ? 0.0 : v.front(), f.median, f.max};
}

// Each of the three over the alternations, in one folder.
struct ClickSeries
{
    std::vector<double> first, median, largest;
    void add(const Clicks &c)
    {
        first.push_back(c.first);
        median.push_back(c.median);
        largest.push_back(c.largest);
    }
};

// "first a / b / c, median ..., largest ..." (min / median / max over the alternations).
void printSeries(const char *folder, const ClickSeries &s, const char *format, const char *unit)
{
    std::printf("    %s:", folder);
    const std::pair<const char *, const std::vector<double> *> kinds[] = {
        {"first", &s.first}, {"median", &s.median}, {"largest", &s.largest}};
    for (const auto &[name, v] : kinds) {
        const bench::Figures f = bench::figures(*v);
        std::printf(" %s ", name);
        std::printf(format, f.min);
        std::printf(" / ");
        std::printf(format, f.median);
        std::printf(" / ");
        std::printf(format, f.max);
        std::printf(" %s%s", unit, name == kinds[2].first ? "\n" : ";");
    }
}

// The figures a script reads: KEY_first_first, KEY_first_min ... KEY_largest_max.
void printSummary(const char *key, const ClickSeries &s, const char *format)
{
    const std::pair<const char *, const std::vector<double> *> kinds[] = {
        {"first", &s.first}, {"median", &s.median}, {"largest", &s.largest}};
    for (const auto &[name, v] : kinds) {
        const bench::Figures f = bench::figures(*v);
        for (const auto &[which, value] :
             {std::pair{"first", f.first}, {"min", f.min}, {"median", f.median}, {"max", f.max}}) {
            std::printf(" %s_%s_%s=", key, name, which);
            std::printf(format, value);
        }
    }
}

// The clicks' instructions, read back from callgrind's dumps: each
// alternation's first, median and largest click in each folder, and the
// ratio of the medians.
int countedMain(const std::vector<std::pair<QStringList, QStringList>> &counted, int files, int runs,
                double indexBytesPerFile)
{
    const std::map<QString, qint64> counts = bench::dumpedCounts(g_countsDir);
    const auto clicksIn = [&](const QStringList &labels, bool *missing) {
        std::vector<double> v;
        for (const QString &l : labels) {
            const auto c = counts.find(l);
            *missing = *missing || c == counts.end() || c->second <= 0;
            v.push_back(c == counts.end() ? 0.0 : double(c->second));
        }
        return clicksOf(v);
    };
    ClickSeries empty, big;
    std::vector<double> ratio;
    for (size_t i = 0; i < counted.size(); ++i) {
        bool missing = false;
        const Clicks e = clicksIn(counted[i].first, &missing), b = clicksIn(counted[i].second, &missing);
        if (missing) {
            std::fprintf(stderr, "big_cache: a click was not counted (was it run under callgrind with "
                                 "--callgrind-out-file=%s/cg.out?)\n",
                         qPrintable(g_countsDir));
            return 2;
        }
        empty.add(e);
        big.add(b);
        ratio.push_back(b.median / e.median);
        std::printf("  alternation %zu, a missing page's click (%d in each folder), instructions on every thread: "
                    "empty folder first %.0f, median %.0f, largest %.0f; %d files first %.0f, median %.0f, largest %.0f; "
                    "medians %.3f x\n",
                    i + 1, ClicksPerWindow, e.first, e.median, e.largest, files, b.first, b.median, b.largest,
                    ratio.back());
    }
    const bench::Figures r = bench::figures(ratio), bf = bench::figures(big.first);
    std::printf("min / median / max over %d alternations, instructions on every thread of a missing page's click:\n",
                runs);
    printSeries("empty folder", empty, "%.0f", "");
    printSeries(qPrintable(QStringLiteral("%1 files").arg(files)), big, "%.0f", "");
    std::printf("  the first click at %d files (it lists the folder): %.0f / %.0f / %.0f (goal <= 50000000);\n"
                "  the median clicks, %d files / empty folder: %.3f / %.3f / %.3f x (goal <= 2.00);\n"
                "  the folder's names take %.1f bytes a file (goal <= 64)\n",
                files, bf.min, bf.median, bf.max, files, r.min, r.median, r.max, indexBytesPerFile);
    std::printf("SUMMARY click_instructions files=%d click_empty_instructions=%.0f click_big_instructions=%.0f "
                "click_instruction_ratio_first=%.3f click_instruction_ratio_min=%.3f click_instruction_ratio_median=%.3f "
                "click_instruction_ratio_max=%.3f goal_click_ratio=2.00 goal_click_first_instructions=50000000 "
                "index_bytes_per_file=%.1f goal_index_bytes_per_file=64",
                files, median(empty.median), median(big.median), r.first, r.min, r.median, r.max, indexBytesPerFile);
    printSummary("click_empty", empty, "%.0f");
    printSummary("click_big", big, "%.0f");
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    keepMemoryForReuse(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool updates = true, clicks = true;
    if (!args.isEmpty() && args[0] == QLatin1String("--clicks")) {
        updates = false;
        args.removeFirst();
    } else if (!args.isEmpty() && args[0] == QLatin1String("--update")) {
        clicks = false;
        args.removeFirst();
    } else if (args.size() >= 2 && args[0] == QLatin1String("--instructions")) {
        updates = false;
        g_countsDir = args[1];
        args = args.mid(2);
        if (!BW_HAVE_CALLGRIND || !RUNNING_ON_VALGRIND) {
            std::fprintf(stderr, "big_cache: --instructions counts only under callgrind "
                                 "(benchmarks/click_instructions.sh)\n");
            return 2;
        }
    }
    const int runs = args.size() > 0 ? qMax(1, args[0].toInt()) : 5;
    const int stocks = args.size() > 1 ? qBound(2, args[1].toInt(), int(SetSize)) : 50;
    const int files = args.size() > 2 ? qMax(0, args[2].toInt()) : 67000;

    QTemporaryDir root;
    const QStringList symbols = bench::symbols(stocks);
    const int pages = bench::makeSite(root.path(), symbols);
    FixtureSite site(root.path());
    if (!pages || !site.start()) {
        std::fprintf(stderr, "big_cache: the site could not be made\n");
        return 2;
    }
    FixtureSite::Behaviour late;
    late.delayMs = DelayMs;
    site.setBehaviourForAll(late);
    std::printf("big_cache on %s: %d stocks, %d pages each on the site, %d ms a request; %d files of other stocks "
                "against none, %d alternations\n",
                qPrintable(bench::platformName()), stocks, pages, DelayMs, files, runs);
    std::fflush(stdout);

    std::vector<double> updateRatio, cpuRatio, emptyS, bigS, emptyCpu, bigCpu;
    std::vector<double> clickRatio, clickCpuRatio, emptyMs, bigMs, emptyCpuMs, bigCpuMs, indexBytes, firstHeap;
    ClickSeries emptyClicks, bigClicks;
    std::vector<std::pair<QStringList, QStringList>> counted; // each alternation's click labels, empty and big
    int requests = 0, written = 0;
    if (clicks) {
        // A window's first clicks in the process pay for what is loaded once:
        // clicked through before any is measured.
        if (!g_countsDir.isEmpty())
            bench::setAsideFirstDump();
        const QString countsDir = std::exchange(g_countsDir, QString());
        if (!missingClicks(site, symbols, 0).ok)
            return 1;
        g_countsDir = countsDir;
    }
    for (int i = 0; i < runs; ++i) {
        // The first of the pair changing each time.
        const bool bigFirst = i % 2 == 1;
        if (updates) {
            const auto [e, b] = inTurn(bigFirst, [&](int n) { return firstUpdate(site, symbols, n); }, files);
            if (e.requests <= 0 || e.pages <= 0 || e.requests != b.requests || e.pages != b.pages) {
                std::fprintf(stderr, "big_cache: the Updates differ or fetched nothing: %d requests and %d pages "
                                     "with an empty cache, %d and %d with %d files\n",
                             e.requests, e.pages, b.requests, b.pages, files);
                return 1;
            }
            requests = e.requests;
            written = e.pages;
            emptyS.push_back(e.seconds);
            bigS.push_back(b.seconds);
            emptyCpu.push_back(e.cpu);
            bigCpu.push_back(b.cpu);
            updateRatio.push_back(b.seconds / e.seconds);
            cpuRatio.push_back(b.cpu / qMax(1e-9, e.cpu));
            std::printf("  alternation %d, first Update: empty %.2f s (window's thread %.2f s), %d files %.2f s "
                        "(%.2f s): %.3f x; %d requests, %d pages written\n",
                        i + 1, e.seconds, e.cpu, files, b.seconds, b.cpu, updateRatio.back(), requests, written);
            std::fflush(stdout);
        }
        if (clicks) {
            const auto [e, b] = inTurn(bigFirst, [&](int n) { return missingClicks(site, symbols, n); }, files);
            if (!e.ok || !b.ok)
                return 1;
            counted.push_back({e.counted, b.counted});
            emptyClicks.add(clicksOf(e.ms));
            bigClicks.add(clicksOf(b.ms));
            indexBytes.push_back(double(b.indexBytes) / qMax(1, files));
            firstHeap.push_back(double(b.firstHeap - e.firstHeap) / qMax(1, files));
            emptyMs.push_back(median(e.ms));
            bigMs.push_back(median(b.ms));
            emptyCpuMs.push_back(median(e.cpuMs));
            bigCpuMs.push_back(median(b.cpuMs));
            clickRatio.push_back(bigMs.back() / qMax(1e-6, emptyMs.back()));
            clickCpuRatio.push_back(bigCpuMs.back() / qMax(1e-6, emptyCpuMs.back()));
            std::printf("  alternation %d, a missing page's click, the first: empty %.3f ms, %d files %.3f ms; "
                        "the largest: %.3f ms, %.3f ms; the folder's names %.1f bytes a file (by the heap %.1f)\n",
                        i + 1, e.ms.front(), files, b.ms.front(), emptyClicks.largest.back(), bigClicks.largest.back(),
                        indexBytes.back(), firstHeap.back());
            std::printf("  alternation %d, a missing page's click (median of %d): empty %.3f ms (processor %.3f ms), "
                        "%d files %.3f ms (%.3f ms): %.2f x\n",
                        i + 1, ClicksPerWindow, emptyMs.back(), emptyCpuMs.back(), files, bigMs.back(),
                        bigCpuMs.back(), clickRatio.back());
            std::fflush(stdout);
        }
    }
    const bench::Figures ur = bench::figures(updateRatio), cr = bench::figures(cpuRatio), es = bench::figures(emptyS),
                         bs = bench::figures(bigS), ec = bench::figures(emptyCpu), bc = bench::figures(bigCpu),
                         kr = bench::figures(clickRatio), kc = bench::figures(clickCpuRatio),
                         em = bench::figures(emptyMs), bm = bench::figures(bigMs);
    if (!g_countsDir.isEmpty())
        return countedMain(counted, files, runs, median(indexBytes));
    std::printf("min / median / max over %d alternations:\n", runs);
    if (updates)
        std::printf("  first Update, %d stocks: empty cache %.2f / %.2f / %.2f s, %d files %.2f / %.2f / %.2f s:"
                    " %.3f / %.3f / %.3f x (goal <= 1.05); the window's thread %.2f / %.2f s against %.2f / %.2f s"
                    " (min / median): %.2f x\n",
                    stocks, es.min, es.median, es.max, files, bs.min, bs.median, bs.max, ur.min, ur.median, ur.max,
                    bc.min, bc.median, ec.min, ec.median, cr.median);
    if (clicks)
        std::printf("  a missing page's click: empty folder %.3f / %.3f / %.3f ms, %d files %.3f / %.3f / %.3f ms:"
                    " %.2f / %.2f / %.2f x (goal <= 2.00); processor time %.2f / %.2f / %.2f x\n",
                    em.min, em.median, em.max, files, bm.min, bm.median, bm.max, kr.min, kr.median, kr.max, kc.min,
                    kc.median, kc.max);
    if (clicks) {
        std::printf("  each window's first, median and largest click, ms (min / median / max):\n");
        printSeries("empty folder", emptyClicks, "%.3f", "ms");
        printSeries(qPrintable(QStringLiteral("%1 files").arg(files)), bigClicks, "%.3f", "ms");
        std::printf("  the folder's names after the clicks: %.1f bytes a file by the resolver's count, %.1f by the heap"
                    " (goal <= 64)\n",
                    median(indexBytes), median(firstHeap));
    }
    std::printf("SUMMARY big_cache platform=%s stocks=%d files=%d requests=%d pages_written=%d", qPrintable(bench::platformName()),
                stocks, files, requests, written);
    if (updates)
        std::printf(" update_ratio_first=%.3f update_ratio_min=%.3f update_ratio_median=%.3f update_ratio_max=%.3f "
                    "update_empty_s=%.2f update_big_s=%.2f update_cpu_empty_s=%.2f update_cpu_big_s=%.2f "
                    "update_cpu_ratio=%.2f goal_update_ratio=1.05",
                    ur.first, ur.min, ur.median, ur.max, es.median, bs.median, ec.median, bc.median, cr.median);
    if (clicks)
        std::printf(" click_ratio_first=%.2f click_ratio_min=%.2f click_ratio_median=%.2f click_ratio_max=%.2f "
                    "click_empty_ms=%.3f click_big_ms=%.3f click_cpu_ratio_min=%.2f click_cpu_ratio_median=%.2f "
                    "click_cpu_ratio_max=%.2f goal_click_ratio=2.00",
                    kr.first, kr.min, kr.median, kr.max, em.median, bm.median, kc.min, kc.median, kc.max);
    if (clicks) {
        std::printf(" index_bytes_per_file=%.1f index_heap_bytes_per_file=%.1f goal_index_bytes_per_file=64",
                    median(indexBytes), median(firstHeap));
        printSummary("click_empty_ms", emptyClicks, "%.3f");
        printSummary("click_big_ms", bigClicks, "%.3f");
    }
    std::printf("\n");
    return 0;
}
