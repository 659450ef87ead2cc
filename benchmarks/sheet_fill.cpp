// Every data sheet filled from its cached pages, each page grown to about
// 100 KB and to about 5 MB, for a stock the fixture site has every page of
// (ACME): once into a grid model alone (no widget), and once through the
// real main window (the fill, the fit of the grid's rows and columns to
// their texts, and the paint that shows it). The pages are those an update
// run over the fixture site caches; each is grown by repeating a data row
// (one with text in its cells) of its longest table, or, for a
// comma-separated page (the option chains), one of its data lines, each
// copy's figures varied as a user's page has them (bench::grown). Then,
// as a second line under each sheet, the same at 100 KB with every copy
// the same as the row copied. Every figure is per 100 KB of what the
// sheet really read (the bytes its fill read from its cache files, counted
// by the system), and the grid's rows at each size are printed. A sheet
// whose rows stay the same at both sizes has a fixed shape (a table of a
// few rows that the grown page does not lengthen): those are listed apart,
// in a figure per fill, and not judged for growth. Pages that cannot be
// grown (no table of two rows) leave their sheets short: those are listed
// apart too, in ms a fill. Times are first / median / worst of the runs.
// Fails (status 1) when any sheet shows a no-data message: such a figure
// times no page read at all; and (status 2) when a sheet's fill is not
// painted within a second.
//
//   sheet_fill [runs] [sheet ...]   (default 5 at 100 KB, 3 at 5 MB; every
//                                    sheet, or those named, to profile one)
//   sheet_fill --instructions DIR [sheet ...]
//       under callgrind (benchmarks/sheet_instructions.sh runs it so, with
//       --callgrind-out-file=DIR/cg.out): one fill of each sheet at each
//       size (and at 100 KB of identical rows) through the view, each
//       counted alone, and beside it the grid's floor for the same cells
//       (recorded from the sheet's grid and set one by one into a fresh
//       grid and view, which fits and paints: no page, no parsing); the
//       counts are read back from the dumps in DIR and printed per 100 KB
//       read. Each sheet is counted right after the same warm-up sheet
//       (Profile), whatever the order, with every timer stopped (the ticker,
//       the frames), so that a count does not follow how long it lasted;
//       before each count of a sheet or of its floor the process forgets its
//       glyphs, text widths and laid-out texts and shows the warm-up sheet,
//       so that each count loads the glyphs, measures and lays out the texts
//       the warm-up did not. Each grown sheet is judged by its ratio to its
//       floor, at 100 KB and at 5 MB.
//   sheet_fill --instructions DIR --first SHEET
//       one sheet at 100 KB counted as the session's first, right after the
//       window's start and its Update (no warm-up, nothing forgotten), then
//       the same sheet again as the table counts it (all forgotten, after
//       the warm-up sheet), in this process alone; per 100 KB read, and the
//       first over the second (benchmarks/sheet_instructions.sh runs one
//       process for each of five sheets).
#include "support/MainWindowParts.h"
#include "BenchSite.h"
#include "Callgrind.h"
#include "CountClock.h"
#include "GridFloor.h"
#include "SheetPages.h"

#include "core/DataDir.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/Heap.h"
#include "platform/ui/FlexGridView.h"
#include "platform/PathResolver.h"
#include "support/RecordingMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cctype>
#include <iterator>

#include <cstdio>
#include <cstring>
#include <map>
#include <functional>
#include <vector>

namespace {

using bench::ClockStop;
using bench::grown;
using bench::PaintCount;
using bench::Sheet;

// The pages each sheet is filled from, in turn: grown to 100 KB and to
// 5 MB with each copied row's figures varied, as users have them; then to
// 100 KB with every copy the same as the row copied (the second line of
// the reports: there whatever keeps a cell's text finds it again).
struct Stage
{
    qsizetype bytes;
    bench::GrownRows rows;
};
constexpr Stage Stages[] = {{100 * 1024, bench::GrownRows::Distinct},
                            {5 * 1024 * 1024, bench::GrownRows::Distinct},
                            {100 * 1024, bench::GrownRows::Identical}};
constexpr int StageCount = int(std::size(Stages));
constexpr int Identical = 2; // the stage of the identical rows

const char *stageName(int at)
{
    return at == 1 ? "5 MB" : at == Identical ? "100 KB (identical rows)" : "100 KB";
}

// One sheet's figures at one page size.
struct Figure
{
    double first = 0, median = 0, worst = 0; // ms a fill
    int rows = 0;                            // the grid's rows after the fill
};

struct Result
{
    Figure grid[StageCount], view[StageCount];
    qint64 bytes[StageCount] = {}; // what one fill read at each stage
    // Instructions of one fill through the view, and of the floor for the
    // cells it left (--instructions).
    qint64 instructions[StageCount] = {}, floor[StageCount] = {};
    // Its page could not be grown: a fill reads a few KB at either size.
    bool isShort() const { return bytes[0] < 50 * 1024; }
    // Its rows stay the same whatever the page's size: a table of a fixed shape.
    bool isFixed() const { return !isShort() && view[0].rows == view[1].rows; }
    double per100k(const Figure &f, int at, double Figure::*which) const
    {
        return f.*which * (100.0 * 1024) / double(qMax<qint64>(1, bytes[at]));
    }
};

// A sheet shows its no-data message (or an empty one-cell message) as the
// grid's only row: a figure taken on it would time no reading at all.
bool showsNoData(const FlexGrid &grid)
{
    return grid.Rows() < 2;
}

Figure figureOf(std::vector<double> ms, int rows)
{
    const double first = ms.front();
    std::sort(ms.begin(), ms.end());
    return {first, ms[ms.size() / 2], ms.back(), rows};
}

QString label(const char *kind, size_t sheet, int at)
{
    return QStringLiteral("bw:%1:%2:%3").arg(QLatin1String(kind)).arg(sheet).arg(at);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    keepMemoryForReuse(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int arg = 1;
    QString countsDir; // --instructions: where callgrind dumps
    if (argc > 2 && qstrcmp(argv[1], "--instructions") == 0) {
        countsDir = QString::fromLocal8Bit(argv[2]);
        arg = 3;
        if (!BW_HAVE_CALLGRIND || !RUNNING_ON_VALGRIND) {
            std::fprintf(stderr, "sheet_fill: --instructions counts only under callgrind "
                                 "(benchmarks/sheet_instructions.sh)\n");
            return 2;
        }
    }
    const bool counting = !countsDir.isEmpty();
    QString first; // --first: the sheet counted as the session's first
    if (counting && argc > arg + 1 && qstrcmp(argv[arg], "--first") == 0) {
        first = QString::fromLocal8Bit(argv[arg + 1]);
        arg = argc; // that sheet alone
    }
    int runsSmall = 5;
    if (!counting && argc > arg && std::isdigit(static_cast<unsigned char>(argv[arg][0])))
        runsSmall = qMax(1, atoi(argv[arg++]));
    if (counting)
        runsSmall = 1;
    const int runsLarge = counting ? 1 : qMax(1, runsSmall * 3 / 5);

    bench::CachedSheets cached; // the real main window, offscreen or on the display
    if (!cached.start())
        return 1;
    const QString stock = bench::CachedSheets::stock();
    bench::Window &view = cached.view();
    // While a run goes on the window is drawn at most once a frame (40 ms):
    // the run's last paint may still be held for the end of its frame, and
    // until it is drawn no other paint is asked for. A fill timed before
    // that would wait for the held frame, not for its own paint: the window
    // is left to draw it first, as a user's window has long done before
    // the user picks a sheet.
    {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    if (counting)
        bench::setAsideFirstDump();
    // The cached pages as the run left them.
    const QHash<QString, QByteArray> pages = bench::cachedPages();

    if (const Outcome read = ReadStocks(); !read.done())
        qFatal("The stock set was not read: %s", qPrintable(read.why()));
    selection().chooseStock(stock);
    frmMain *w = view.window();
    PaintCount painted;
    parts(w).FG()->viewport()->installEventFilter(&painted);
    std::vector<Sheet> all = bench::sheets();
    if (!first.isEmpty()) {
        all.erase(std::remove_if(all.begin(), all.end(), [&](const Sheet &sheet) { return first != QLatin1String(sheet.name); }),
                  all.end());
        if (all.empty()) {
            std::fprintf(stderr, "sheet_fill: no sheet of that name\n");
            return 2;
        }
    } else if (argc > arg) {
        const auto named = [&](const Sheet &sheet) {
            for (int a = arg; a < argc; ++a)
                if (qstrcmp(sheet.name, argv[a]) == 0)
                    return true;
            return false;
        };
        all.erase(std::remove_if(all.begin(), all.end(), [&](const Sheet &sheet) { return !named(sheet); }), all.end());
        if (all.empty()) {
            std::fprintf(stderr, "sheet_fill: no sheet of that name\n");
            return 2;
        }
    }
    // The floor's grid and view: a window of the main grid's size.
    FlexGridView floorView;
    bench::makeLikeMainGrid(floorView);
    floorView.resize(parts(w).FG()->size());
    PaintCount floorPainted;
    floorView.viewport()->installEventFilter(&floorPainted);
    floorView.show();
    QCoreApplication::processEvents();

    // The paint a fill (or the floor's replay) brings, once its events have
    // run; a paint that has not come within a second is a fault: the grid
    // was filled and is not shown.
    const auto waitForPaint = [](QWidget *window, const PaintCount &count, int before) {
        QElapsedTimer waited;
        waited.start();
        while (count.paints == before && waited.elapsed() < 1000)
            bench::settleAndPaint(window);
        return count.paints > before;
    };

    // Filled before each counted sheet, so that every sheet is counted
    // after the same one (the grid it leaves to clear, its columns' looks),
    // whatever the order: a page that is not grown, the same at both sizes.
    const std::vector<Sheet> every = bench::sheets();
    const auto warmUp = std::find_if(every.cbegin(), every.cend(),
                                     [](const Sheet &sheet) { return qstrcmp(sheet.name, "Profile") == 0; });
    if (warmUp == every.cend())
        return 2;
    ClockStop clock;
    // Before each count, of a sheet and of its floor alike: the glyphs and
    // text widths of the process forgotten, then the warm-up sheet shown,
    // then the timers stopped. Each count so starts from the same state,
    // and loads the glyphs and measures the texts that the warm-up did not,
    // as a sheet does when it is the first to show them.
    const auto readyToCount = [&] {
        if (!bench::forgetGlyphsAndWidths()) {
            std::fprintf(stderr, "sheet_fill: the fonts' glyphs could not be forgotten (no DejaVu or Free Sans font)\n");
            return false;
        }
        bench::settleAndPaint(w);
        const int warmed = painted.paints;
        warmUp->fill();
        if (!waitForPaint(w, painted, warmed)) {
            std::fprintf(stderr, "sheet_fill: the warm-up sheet was not painted\n");
            return false;
        }
        clock.start();
        return true;
    };

    std::vector<Result> results(all.size());
    QStringList noData;
    int latePaints = 0;
    int mostPasses = 0; // the passes of events a fill's paint needed at most
    qint64 firstBytes = 0, warmBytes = 0;
    for (int at = 0; at < StageCount; ++at) {
        if (at > 0 && !first.isEmpty())
            break;
        const qsizetype size = Stages[at].bytes;
        const bench::GrownRows rows = Stages[at].rows;
        int grownPages = 0;
        for (auto p = pages.cbegin(); p != pages.cend(); ++p) {
            const QByteArray g = grown(p.value(), size, QByteArray(), rows);
            QFile f(p.key());
            if (!g.isEmpty() && f.open(QIODevice::WriteOnly)) {
                f.write(g);
                ++grownPages;
            }
        }
        std::printf("%d of %lld cached pages grown to about %s\n", grownPages, qint64(pages.size()), stageName(at));
        // A sheet with a table of its own on a shared page: that table grown
        // while the sheet is filled, the page as grown for the rest after it.
        const auto ownPage = [&](const Sheet &sheet, bool own) {
            if (!sheet.file)
                return;
            for (auto p = pages.cbegin(); p != pages.cend(); ++p) {
                if (!p.key().endsWith(QLatin1Char('/') + QLatin1String(sheet.file)))
                    continue;
                const QByteArray g = grown(p.value(), size, own ? QByteArray(sheet.after) : QByteArray(), rows);
                QFile f(p.key());
                if (!g.isEmpty() && f.open(QIODevice::WriteOnly))
                    f.write(g);
            }
        };
        std::fflush(stdout);
        const int runs = at == 1 ? runsLarge : runsSmall;
        const auto msOf = [](const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; };
        const auto check = [&](const char *name, const char *where, const FlexGrid &grid) {
            if (showsNoData(grid))
                noData << QStringLiteral("%1 (%2 at %3): \"%4\"")
                              .arg(QLatin1String(name), QLatin1String(where), QLatin1String(stageName(at)))
                              .arg(grid.TextMatrix(0, 0).simplified());
        };
        // The grid alone: the sheets' fill into a model, no widget. The
        // first fill also counts the bytes a fill reads. (Counting
        // instructions, the bytes are counted through the view instead.)
        if (!counting) {
            RecordingMainWindow model;
            model.grid.setWidth(parts(w).FGModel()->Width());
            for (size_t s = 0; s < all.size(); ++s) {
                ownPage(all[s], true);
                std::vector<double> ms;
                for (int r = 0; r < runs; ++r) {
                    const qint64 before = r == 0 ? bench::bytesReadSoFar() : 0;
                    QElapsedTimer t;
                    t.start();
                    all[s].fill();
                    ms.push_back(msOf(t));
                    if (r == 0)
                        results[s].bytes[at] = bench::bytesReadSoFar() - before;
                }
                results[s].grid[at] = figureOf(ms, model.grid.Rows());
                check(all[s].name, "grid", model.grid);
                ownPage(all[s], false);
            }
        }
        // Through the view: the fill into the main window's grid, the fit
        // of its rows and columns, and the paint that shows it. The paint
        // counted is one after the fill has returned (one during its
        // yields shows the grid as it was before).
        for (size_t s = 0; s < all.size(); ++s) {
            ownPage(all[s], true);
            if (!first.isEmpty()) {
                // The session's first sheet (nothing shown before it but the
                // window as its start and its Update left it), then the same
                // sheet counted as the table counts every sheet: after the
                // glyphs, text widths and laid-out texts were forgotten and
                // the warm-up sheet shown.
                const auto countOnce = [&](const char *name, qint64 *bytes) {
                    const qint64 bytesBefore = bench::bytesReadSoFar();
                    const int before = painted.paints;
                    clock.counting(w);
                    bench::startCount();
                    all[s].fill();
                    for (int passes = 0; painted.paints == before && passes < 20; ++passes)
                        bench::settleAndPaint(w);
                    bench::endCount(QLatin1String(name));
                    clock.counting(nullptr);
                    clock.end();
                    *bytes = bench::bytesReadSoFar() - bytesBefore;
                    return painted.paints > before && !showsNoData(*parts(w).FGModel());
                };
                bench::settleAndPaint(w);
                clock.start();
                bool shown = countOnce("bw:first", &firstBytes);
                bench::settleAndPaint(w);
                shown = shown && readyToCount() && countOnce("bw:warm", &warmBytes);
                if (!shown) {
                    std::fprintf(stderr, "sheet_fill: %s as the session's first sheet, or again, was not painted, or "
                                         "showed no data\n",
                                 all[s].name);
                    return 2;
                }
                break;
            }
            std::vector<double> ms;
            for (int r = 0; r < runs; ++r) {
                bench::settleAndPaint(w); // nothing left over from the last sheet
                if (counting && !readyToCount())
                    return 2;
                const qint64 bytesBefore = counting ? bench::bytesReadSoFar() : 0;
                QElapsedTimer t;
                t.start();
                if (counting) {
                    clock.counting(w);
                    bench::startCount();
                }
                all[s].fill();
                const int before = painted.paints;
                // Pass by pass (a bounded number, no waiting) until the paint.
                int passes = 0;
                while (painted.paints == before && passes < 20) {
                    bench::settleAndPaint(w);
                    ++passes;
                }
                mostPasses = qMax(mostPasses, passes);
                if (counting) {
                    bench::endCount(label("sheet", s, at));
                    clock.counting(nullptr);
                    clock.end();
                }
                ms.push_back(msOf(t));
                if (counting && r == 0)
                    results[s].bytes[at] = bench::bytesReadSoFar() - bytesBefore;
                if (painted.paints == before) {
                    // Not in the figure: what the clock or the count took is
                    // no fill that was shown.
                    if (!waitForPaint(w, painted, before)) {
                        std::fprintf(stderr, "sheet_fill: %s was not painted within a second of its fill\n",
                                     all[s].name);
                        return 2;
                    }
                    ++latePaints;
                    std::fprintf(stderr, "sheet_fill: %s was painted late (its figure left out)\n", all[s].name);
                    ms.pop_back();
                    --r;
                    if (latePaints > 20)
                        return 2;
                }
            }
            results[s].view[at] = figureOf(ms, parts(w).FGModel()->Rows());
            check(all[s].name, "view", *parts(w).FGModel());
            ownPage(all[s], false);
            if (counting) {
                // The floor: the same cells set into a fresh grid and view.
                const bench::RecordedCells cells = bench::recordCells(*parts(w).FGModel());
                floorView.grid()->Clear();
                floorView.grid()->setRows(2);
                floorView.grid()->setCols(1);
                bench::settleAndPaint(&floorView);
                if (!readyToCount())
                    return 2;
                // What the sheet's window has still to draw, drawn before the floor is counted.
                for (int pass = 0; pass < 3; ++pass)
                    bench::settleAndPaint(w);
                bench::settleAndPaint(&floorView);
                clock.counting(&floorView);
                bench::startCount();
                bench::replayCells(floorView, cells);
                const int before = floorPainted.paints;
                bench::settleAndPaint(&floorView);
                bench::endCount(label("floor", s, at));
                clock.counting(nullptr);
                if (!waitForPaint(&floorView, floorPainted, before)) {
                    std::fprintf(stderr, "sheet_fill: the floor for %s was not painted\n", all[s].name);
                    return 2;
                }
                clock.end();
            }
        }
    }

    const auto nameOf = [&](long s) { return s < 0 ? "" : all[size_t(s)].name; };
    if (!first.isEmpty()) {
        const std::map<QString, qint64> counts = bench::dumpedCounts(countsDir);
        const auto cold = counts.find(QStringLiteral("bw:first")), warm = counts.find(QStringLiteral("bw:warm"));
        if (cold == counts.end() || warm == counts.end() || cold->second <= 0 || warm->second <= 0 || firstBytes <= 0
            || warmBytes <= 0) {
            std::fprintf(stderr, "sheet_fill: no count for %s as the first sheet (was it run under callgrind with "
                                 "--callgrind-out-file=%s/cg.out?)\n",
                         qPrintable(first), qPrintable(countsDir));
            return 2;
        }
        const double coldPer100k = double(cold->second) * (100.0 * 1024) / double(firstBytes);
        const double warmPer100k = double(warm->second) * (100.0 * 1024) / double(warmBytes);
        std::printf("%s at 100 KB as the session's first sheet: %lld instructions on every thread, %lld bytes read, "
                    "%.0f per 100 KB;\nagain after the warm-up sheet, all forgotten: %lld, %.0f per 100 KB: %.3f x\n",
                    qPrintable(first), cold->second, firstBytes, coldPer100k, warm->second, warmPer100k,
                    coldPer100k / warmPer100k);
        std::printf("FIRST \"%s\" first_100k=%.0f warm_100k=%.0f ratio=%.3f\n", qPrintable(first), coldPer100k,
                    warmPer100k, coldPer100k / warmPer100k);
        return 0;
    }
    std::map<QString, QString> dumpFiles;
    if (counting) {
        const std::map<QString, qint64> counts = bench::dumpedCounts(countsDir, &dumpFiles);
        for (size_t s = 0; s < all.size(); ++s)
            for (int at = 0; at < StageCount; ++at) {
                const auto sheet = counts.find(label("sheet", s, at)), floor = counts.find(label("floor", s, at));
                if (sheet == counts.end() || floor == counts.end() || sheet->second <= 0 || floor->second <= 0) {
                    std::fprintf(stderr, "sheet_fill: no count for %s at %s (was it run under callgrind with "
                                         "--callgrind-out-file=%s/cg.out?)\n",
                                 all[s].name, stageName(at), qPrintable(countsDir));
                    return 2;
                }
                results[s].instructions[at] = sheet->second;
                results[s].floor[at] = floor->second;
            }
    }
    const auto per100k = [&](qint64 count, size_t s, int at) {
        return double(count) * (100.0 * 1024) / double(qMax<qint64>(1, results[s].bytes[at]));
    };

    if (counting) {
        std::printf("\ninstructions on every thread per 100 KB read, one fill through the view (the fill, the fit, the "
                    "paint);\nfloor: the same cells, set one by one from their letters into a fresh grid and "
                    "view, fitted and painted;\neach grown row's figures varied; below each sheet, the same at 100 KB "
                    "with every grown row the same\n");
        std::printf("%-24s %14s %14s %7s %14s %14s %7s %8s %15s %17s\n", "", "sheet 100 KB", "floor 100 KB", "ratio",
                    "sheet 5 MB", "floor 5 MB", "ratio", "growth", "rows", "KB read");
        // Each grown sheet is judged against its floor at both sizes; the
        // per-KB growth is information (the grid's fixed costs spread over
        // 50 times the bytes at 5 MB, so it falls whatever the sheet does).
        std::vector<double> ratios[StageCount], growths;
        QStringList counted; // a line a script reads for each grown sheet
        long worstRatio[StageCount] = {-1, -1, -1}, worstGrowth = -1;
        int grownSheets = 0;
        const auto ratioOf = [&](size_t s, int at) {
            return double(results[s].instructions[at]) / double(qMax<qint64>(1, results[s].floor[at]));
        };
        const auto growthOf = [&](size_t s) {
            return per100k(results[s].instructions[1], s, 1) / qMax(1.0, per100k(results[s].instructions[0], s, 0));
        };
        for (size_t s = 0; s < all.size(); ++s) {
            const Result &r = results[s];
            if (r.isShort() || r.isFixed())
                continue;
            ++grownSheets;
            counted << QStringLiteral("COUNT \"%1\" sheet_100k=%2 floor_100k=%3 sheet_5m=%4 floor_5m=%5 "
                                      "sheet_100k_identical=%6 floor_100k_identical=%7")
                           .arg(QLatin1String(all[s].name))
                           .arg(per100k(r.instructions[0], s, 0), 0, 'f', 0)
                           .arg(per100k(r.floor[0], s, 0), 0, 'f', 0)
                           .arg(per100k(r.instructions[1], s, 1), 0, 'f', 0)
                           .arg(per100k(r.floor[1], s, 1), 0, 'f', 0)
                           .arg(per100k(r.instructions[Identical], s, Identical), 0, 'f', 0)
                           .arg(per100k(r.floor[Identical], s, Identical), 0, 'f', 0);
            std::printf("%-24s %14.0f %14.0f %7.2f %14.0f %14.0f %7.2f %8.2f %7d / %-7d %7lld / %-7lld\n", all[s].name,
                        per100k(r.instructions[0], s, 0), per100k(r.floor[0], s, 0), ratioOf(s, 0),
                        per100k(r.instructions[1], s, 1), per100k(r.floor[1], s, 1), ratioOf(s, 1), growthOf(s),
                        r.view[0].rows, r.view[1].rows, r.bytes[0] / 1024, r.bytes[1] / 1024);
            std::printf("%-24s %14.0f %14.0f %7.2f %56d\n", "  identical rows", per100k(r.instructions[Identical], s, Identical),
                        per100k(r.floor[Identical], s, Identical), ratioOf(s, Identical), r.view[Identical].rows);
            for (int at = 0; at < StageCount; ++at) {
                ratios[at].push_back(ratioOf(s, at));
                long &worst = worstRatio[at];
                worst = worst < 0 || ratioOf(s, at) > ratioOf(size_t(worst), at) ? long(s) : worst;
            }
            growths.push_back(growthOf(s));
            worstGrowth = worstGrowth < 0 || growthOf(s) > growthOf(size_t(worstGrowth)) ? long(s) : worstGrowth;
        }
        std::printf("\nsheets of a fixed shape (rows the same at 100 KB and 5 MB; not judged for growth),"
                    " instructions a fill (sheet / floor)\n");
        std::printf("%-24s %14s %14s %14s %14s %7s\n", "", "sheet 100 KB", "floor 100 KB", "sheet 5 MB", "floor 5 MB",
                    "rows");
        int fixedSheets = 0;
        for (size_t s = 0; s < all.size(); ++s) {
            const Result &r = results[s];
            if (!r.isFixed())
                continue;
            ++fixedSheets;
            std::printf("%-24s %14lld %14lld %14lld %14lld %7d\n", all[s].name, r.instructions[0], r.floor[0],
                        r.instructions[1], r.floor[1], r.view[0].rows);
        }
        std::printf("\nsheets whose pages could not be grown, instructions a fill (sheet / floor)\n");
        int shortSheets = 0;
        for (size_t s = 0; s < all.size(); ++s) {
            const Result &r = results[s];
            if (!r.isShort())
                continue;
            ++shortSheets;
            std::printf("%-24s %14lld %14lld %7d rows %9lld bytes read\n", all[s].name, r.instructions[0], r.floor[0],
                        r.view[0].rows, r.bytes[0]);
        }
        for (const QString &line : std::as_const(counted))
            std::printf("%s\n", qPrintable(line));
        // The three sheets farthest above their floor, for a profile.
        std::vector<size_t> order;
        for (size_t s = 0; s < all.size(); ++s)
            if (!results[s].isShort() && !results[s].isFixed())
                order.push_back(s);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ratioOf(a, 0) > ratioOf(b, 0); });
        for (size_t i = 0; i < order.size() && i < 3; ++i)
            std::printf("PROFILE \"%s\" %s\n", all[order[i]].name, qPrintable(dumpFiles[label("sheet", order[i], 0)]));
        const auto worstOf = [&](int at) { return worstRatio[at] < 0 ? 0.0 : ratioOf(size_t(worstRatio[at]), at); };
        const double worstG = worstGrowth < 0 ? 0.0 : growthOf(size_t(worstGrowth));
        std::printf("goal: instructions over the floor's for the same cells, at 100 KB: median <= 1.35 x (%.2f), "
                    "worst <= 1.60 x (%.2f, %s);\n"
                    "      at 5 MB: median <= 1.50 x (%.2f), worst <= 1.80 x (%.2f, %s)\n"
                    "(information) at 100 KB with every grown row the same: median %.2f x, worst %.2f x (%s)\n"
                    "(information) per-KB instructions at 5 MB over those at 100 KB: median %.2f, worst %.2f (%s)\n"
                    "each counted after the glyphs, text widths and laid-out texts were forgotten and the warm-up sheet\n"
                    "(%s) shown, the timers stopped: %d ticks held back, %d paints of a window other than the one counted\n",
                    median(ratios[0]), worstOf(0), nameOf(worstRatio[0]), median(ratios[1]), worstOf(1),
                    nameOf(worstRatio[1]), median(ratios[Identical]), worstOf(Identical), nameOf(worstRatio[Identical]),
                    median(growths), worstG, nameOf(worstGrowth), warmUp->name, clock.ticks, clock.stray);
        std::printf("SUMMARY sheet_instructions sheets=%d median_ratio=%.2f worst_ratio=%.2f worst_ratio_sheet=\"%s\" "
                    "goal_median_ratio=1.35 goal_worst_ratio=1.60 median_ratio_5m=%.2f worst_ratio_5m=%.2f "
                    "worst_ratio_5m_sheet=\"%s\" goal_median_ratio_5m=1.50 goal_worst_ratio_5m=1.80 median_growth=%.2f "
                    "worst_growth=%.2f worst_growth_sheet=\"%s\" median_ratio_identical=%.2f worst_ratio_identical=%.2f "
                    "fixed_sheets=%d short_sheets=%d no_data=%lld late_paints=%d paint_passes_max=%d held_ticks=%d "
                    "stray_paints=%d\n",
                    grownSheets, median(ratios[0]), worstOf(0), nameOf(worstRatio[0]), median(ratios[1]), worstOf(1),
                    nameOf(worstRatio[1]), median(growths), worstG, nameOf(worstGrowth), median(ratios[Identical]),
                    worstOf(Identical), fixedSheets, shortSheets, qint64(noData.size()), latePaints, mostPasses,
                    clock.ticks, clock.stray);
    } else {
        std::printf("\nms per 100 KB read (first / median / worst), each grown row's figures varied, below each sheet"
                    " every grown row the same;\ngrowth: the median per 100 KB at 5 MB over that at 100 KB"
                    " (the clock: information; instructions judge growth)\n");
        std::printf("%-24s %-23s %-23s %-23s %-23s %6s %15s %17s\n", "", "grid at 100 KB", "view at 100 KB",
                    "grid at 5 MB", "view at 5 MB", "growth", "grid rows", "KB read");
        const auto growth = [&](size_t s) {
            const Result &r = results[s];
            return r.per100k(r.view[1], 1, &Figure::median) / qMax(1e-6, r.per100k(r.view[0], 0, &Figure::median));
        };
        const auto view100 = [&](size_t s) { return results[s].per100k(results[s].view[0], 0, &Figure::median); };
        const auto view5 = [&](size_t s) { return results[s].per100k(results[s].view[1], 1, &Figure::median); };
        long worst100 = -1, worst5 = -1, worstGrowth = -1, worstShort = -1, worstFixed = -1;
        int over100 = 0, overGrowth = 0, shortSheets = 0, overShort = 0, fixedSheets = 0;
        for (size_t s = 0; s < all.size(); ++s) {
            const Result &r = results[s];
            if (r.isShort() || r.isFixed())
                continue;
            std::printf("%-24s", all[s].name);
            for (int at : {0, 1})
                for (const Figure *f : {&r.grid[at], &r.view[at]})
                    std::printf(" %6.3f / %6.3f / %6.3f", r.per100k(*f, at, &Figure::first),
                                r.per100k(*f, at, &Figure::median), r.per100k(*f, at, &Figure::worst));
            std::printf(" %6.2f %7d / %-7d %7lld / %-7lld\n", growth(s), r.grid[0].rows, r.grid[1].rows,
                        r.bytes[0] / 1024, r.bytes[1] / 1024);
            std::printf("%-24s", "  identical rows");
            for (const Figure *f : {&r.grid[Identical], &r.view[Identical]})
                std::printf(" %6.3f / %6.3f / %6.3f", r.per100k(*f, Identical, &Figure::first),
                            r.per100k(*f, Identical, &Figure::median), r.per100k(*f, Identical, &Figure::worst));
            std::printf("\n");
            if (r.view[Identical].rows != r.view[0].rows)
                std::fprintf(stderr, "sheet_fill: %s shows %d rows of identical rows, %d of varied ones\n", all[s].name,
                             r.view[Identical].rows, r.view[0].rows);
            worst100 = worst100 < 0 || view100(s) > view100(size_t(worst100)) ? long(s) : worst100;
            worst5 = worst5 < 0 || view5(s) > view5(size_t(worst5)) ? long(s) : worst5;
            worstGrowth = worstGrowth < 0 || growth(s) > growth(size_t(worstGrowth)) ? long(s) : worstGrowth;
            over100 += view100(s) > 1.5;
            overGrowth += growth(s) > 1.5;
        }
        std::printf("\nsheets of a fixed shape (rows the same at 100 KB and 5 MB; not judged for growth),"
                    " ms a fill through the view (first / median / worst)\n");
        std::printf("%-24s %-23s %-23s %7s\n", "", "at 100 KB", "at 5 MB", "rows");
        for (size_t s = 0; s < all.size(); ++s) {
            const Result &r = results[s];
            if (!r.isFixed())
                continue;
            ++fixedSheets;
            std::printf("%-24s", all[s].name);
            for (const Figure *f : {&r.view[0], &r.view[1]})
                std::printf(" %6.3f / %6.3f / %6.3f", f->first, f->median, f->worst);
            std::printf(" %7d\n", r.view[0].rows);
            worstFixed = worstFixed < 0 || r.view[0].median > results[size_t(worstFixed)].view[0].median ? long(s)
                                                                                                      : worstFixed;
        }
        std::printf("\nsheets whose pages could not be grown, ms a fill at the first size (first / median / worst)\n");
        std::printf("%-24s %-23s %-23s %15s\n", "", "grid", "view", "bytes read");
        for (size_t s = 0; s < all.size(); ++s) {
            const Result &r = results[s];
            if (!r.isShort())
                continue;
            ++shortSheets;
            std::printf("%-24s", all[s].name);
            for (const Figure *f : {&r.grid[0], &r.view[0]})
                std::printf(" %6.3f / %6.3f / %6.3f", f->first, f->median, f->worst);
            std::printf(" %15lld\n", r.bytes[0]);
            worstShort = worstShort < 0 || r.view[0].median > results[size_t(worstShort)].view[0].median ? long(s)
                                                                                                        : worstShort;
            overShort += r.view[0].median > 2.0;
        }
        const int grownSheets = int(all.size()) - shortSheets - fixedSheets;
        std::printf("goal: every sheet through the view <= 1.50 ms per 100 KB read at 100 KB;\n"
                    "      a sheet whose page could not be grown <= 2.00 ms a fill\n"
                    "  over 1.50 ms at 100 KB: %d of %d sheets; growing more than 1.5 x by the clock: %d;"
                    " short sheets over 2 ms a fill: %d of %d; fixed-shape sheets: %d\n",
                    over100, grownSheets, overGrowth, overShort, shortSheets, fixedSheets);
        const auto fig = [&](long s, int at, double Figure::*which) {
            return s < 0 ? 0.0 : results[size_t(s)].per100k(results[size_t(s)].view[at], at, which);
        };
        std::printf("SUMMARY sheet_fill platform=%s sheets=%d worst_view_100k_ms=%.3f worst_view_100k_first=%.3f "
                    "worst_view_100k_worst=%.3f worst_100k=\"%s\" worst_view_5m_ms=%.3f "
                    "worst_5m=\"%s\" worst_growth=%.2f worst_growth_sheet=\"%s\" over_100k=%d over_growth=%d goal_ms=1.50 "
                    "goal_growth=1.50 short_sheets=%d worst_short_fill_ms=%.3f worst_short_fill_first=%.3f "
                    "worst_short_fill_worst=%.3f worst_short=\"%s\" over_short=%d "
                    "goal_short_ms=2.00 fixed_sheets=%d worst_fixed_fill_ms=%.3f worst_fixed=\"%s\" no_data=%lld "
                    "late_paints=%d paint_passes_max=%d\n",
                    qPrintable(bench::platformName()), grownSheets, fig(worst100, 0, &Figure::median),
                    fig(worst100, 0, &Figure::first), fig(worst100, 0, &Figure::worst), nameOf(worst100),
                    fig(worst5, 1, &Figure::median), nameOf(worst5),
                    worstGrowth < 0 ? 0.0 : growth(size_t(worstGrowth)), nameOf(worstGrowth), over100, overGrowth,
                    shortSheets, worstShort < 0 ? 0.0 : results[size_t(worstShort)].view[0].median,
                    worstShort < 0 ? 0.0 : results[size_t(worstShort)].view[0].first,
                    worstShort < 0 ? 0.0 : results[size_t(worstShort)].view[0].worst, nameOf(worstShort), overShort,
                    fixedSheets, worstFixed < 0 ? 0.0 : results[size_t(worstFixed)].view[0].median, nameOf(worstFixed),
                    qint64(noData.size()), latePaints, mostPasses);
    }
    std::fflush(stdout);
    if (!noData.isEmpty()) {
        std::fprintf(stderr, "sheet_fill: %lld figures were taken on a no-data message, not on a page read:\n",
                     qint64(noData.size()));
        for (const QString &n : noData)
            std::fprintf(stderr, "  %s\n", qPrintable(n));
        return 1;
    }
    return 0;
}
