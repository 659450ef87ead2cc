// A full update run, every box ticked, of a 50-stock and of a 201-stock set
// against a loopback site that holds every page of every stock, as the user
// meets it: the quotes change from run to run, a 100-trade portfolio holds
// the set's stocks, and a first run (an empty cache) comes before. The
// price sheet is shown in the grid. Three ways:
//
//   update_run [runs [stocks...]]
//     On bare loopback. After each run the same requests are fetched bare,
//     one after another, over the transport each went by (the program's
//     socket client: the very request bytes on a Qt socket; the others
//     through Qt's network access), with no parsing and no file written;
//     then once more as a plain blocking HTTP/1.0 loop. Prints min and
//     median of the runs, the ratios and the program's own time per
//     request beyond the bare fetch. No goal: on loopback the ratio mostly
//     measures thread hand-offs.
//   update_run --delay MS [runs [stocks...]]
//     The site answers every request MS milliseconds late, as a server
//     does; each run alternates with a plain one-request-at-a-time client
//     (blocking HTTP/1.0, no Qt) fetching the same addresses. Prints min /
//     median / max of each and of the ratio run / client (goal <= 1.02).
//   update_run --repaints [--delay MS] [runs [stocks...]]
//     What the user sees of a run: the site answering every request MS
//     late (default 120), the area of the price sheet's grid painted per
//     quote, in rows (the area over the view's width by a row's height),
//     each paint put to the quotes since the paint before; apart for the
//     frames in which a quote scrolled the view to bring its row into sight
//     (their paints counted in whole views) and for the others. The window is drawn at most once a frame (40 ms)
//     during a run, so quotes that come closer merge into one paint: the
//     area, not the paints, is the figure. Prints first / median / worst over the
//     runs (goal <= 1.2 rows a quote that does not scroll, at 5 ms and at
//     120 ms a request).
//   update_run --instructions [stocks]
//     One run after the first, through bench::Window::measuredRun, for
//     callgrind to count (benchmarks/instructions.sh); prints the requests.
//
// Default: 5 runs of 50 and of 201 stocks. Run under QT_QPA_PLATFORM=offscreen,
// or under Xvfb (benchmarks/xvfb.sh).
#include "support/MainWindowParts.h"
#include "BenchSite.h"

#include "core/Registry.h"
#include "core/Sites.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/ui/FlexGridView.h"
#include "platform/Heap.h"
#include "platform/Twips.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Result
{
    int stocks = 0;
    double firstRatio = 0, ratioMin = 0, ratioMedian = 0, floorRatio = 0, ownUs = 0, cpuRatio = 0, ownCpuUs = 0;
};

// A profile holding the set and a 100-trade portfolio, the site serving
// every page with quotes that change from run to run, and a fresh main
// window to run in.
struct Stage
{
    TempProfile profile;
    QAtomicInt generation;
    FixtureSite site;
    std::unique_ptr<bench::Window> window;

    Stage(const QString &root, const QStringList &symbols) : site(root)
    {
        profile.createProgramKey();
        SaveSetting(QStringLiteral("RunOnce"), 1);
        bench::changeQuotes(site, root, &generation);
        if (!site.start())
            return;
        setAllSiteHosts(site.host());
        bench::fillSet(symbols);
        bench::fillPortfolio(symbols, 100);
        window = std::make_unique<bench::Window>();
    }
};

Result measure(const QString &root, const QStringList &symbols, int runs)
{
    Stage stage(root, symbols);
    if (!stage.window)
        return {};
    FixtureSite &site = stage.site;
    QAtomicInt &generation = stage.generation;
    bench::Window &window = *stage.window;

    // The first run: nothing cached yet.
    int before = site.requestCount();
    const double first = window.run();
    const bench::Bare firstBare = bench::bareFetches(site, bench::requestsSince(site, before));

    std::vector<double> full, bare, floor, own, ratio, cpuRun, cpuBare, ownCpu;
    int requests = 0, socket = 0;
    for (int i = 0; i < runs; ++i) {
        generation.ref();
        before = site.requestCount();
        full.push_back(window.run());
        const QList<bench::Request> made = bench::requestsSince(site, before);
        requests = int(made.size());
        const bench::Bare b = bench::bareFetches(site, made);
        socket = b.socketRequests;
        bare.push_back(b.seconds);
        floor.push_back(b.floor);
        // Paired, so that a slow moment of the machine falls on both.
        own.push_back(full.back() - b.seconds);
        ratio.push_back(full.back() / b.seconds);
        cpuRun.push_back(window.lastCpu());
        cpuBare.push_back(b.cpu);
        ownCpu.push_back(window.lastCpu() - b.cpu);
    }
    const bench::Figures f = bench::figures(full), b = bench::figures(bare), fl = bench::figures(floor),
                         r = bench::figures(ratio), o = bench::figures(own);
    Result res;
    res.stocks = int(symbols.size());
    res.firstRatio = first / firstBare.seconds;
    res.ratioMin = f.min / b.min; // the quietest of each
    res.ratioMedian = r.median;
    res.floorRatio = f.median / fl.median;
    res.ownUs = o.median / qMax(1, requests) * 1e6;
    const bench::Figures cr = bench::figures(cpuRun), cb = bench::figures(cpuBare), oc = bench::figures(ownCpu);
    res.cpuRatio = cr.min / qMax(1e-9, cb.min);
    res.ownCpuUs = oc.min / qMax(1, requests) * 1e6;
    std::printf("%3d stocks, %d requests (%d by the socket client), a 100-trade portfolio, quotes changing, %d runs:\n"
                "  first run (empty cache) %.3f s, its bare fetches %.3f s: %.2f x\n"
                "  full run          min %.3f s  median %.3f s\n"
                "  bare, same transports min %.3f s  median %.3f s\n"
                "  floor (plain HTTP/1.0 loop) min %.3f s  median %.3f s\n"
                "  run / bare        min/min %.2f    median of pairs %.2f\n"
                "  run / floor       median %.2f\n"
                "  program's own time per request: %.0f us (median; min %.0f us)\n"
                "  main thread's processor time: run min %.3f s median %.3f s, bare min %.3f s median %.3f s: "
                "%.2f x (min/min), own %.0f us per request (min)\n",
                res.stocks, requests, socket, runs, first, firstBare.seconds, res.firstRatio, f.min, f.median, b.min,
                b.median, fl.min, fl.median, res.ratioMin, r.median, res.floorRatio, res.ownUs,
                o.min / qMax(1, requests) * 1e6, cr.min, cr.median, cb.min, cb.median, res.cpuRatio, res.ownCpuUs);
    std::fflush(stdout);
    return res;
}

// The run and the plain client in turn over the same addresses, the site
// answering each request delayMs late.
struct Delayed
{
    int stocks = 0, requests = 0;
    bench::Figures run, client, ratio;
};

Delayed measureDelayed(const QString &root, const QStringList &symbols, int runs, int delayMs)
{
    Stage stage(root, symbols);
    if (!stage.window)
        return {};
    stage.window->run(); // the first run, the cache empty, undelayed
    FixtureSite::Behaviour late;
    late.delayMs = delayMs;
    FixtureSite &site = stage.site;
    site.setBehaviourForAll(late);
    std::vector<double> run, client, ratio;
    Delayed d;
    d.stocks = int(symbols.size());
    for (int i = 0; i < runs; ++i) {
        stage.generation.ref();
        const int before = site.requestCount();
        run.push_back(stage.window->run());
        const QList<bench::Request> made = bench::requestsSince(site, before);
        d.requests = int(made.size());
        bool failed = false;
        client.push_back(bench::plainFetches(site, made, &failed));
        if (failed)
            std::fprintf(stderr, "update_run: the plain client could not fetch every address\n");
        ratio.push_back(run.back() / client.back());
        std::printf("  %3d stocks, alternation %d: run %.2f s, client %.2f s, %.3f x\n", d.stocks, i + 1, run.back(),
                    client.back(), ratio.back());
        std::fflush(stdout);
    }
    d.run = bench::figures(run);
    d.client = bench::figures(client);
    d.ratio = bench::figures(ratio);
    return d;
}

int delayedMain(const QString &root, const QStringList &all, const QList<int> &sizes, int runs, int delayMs)
{
    QList<Delayed> results;
    for (const int n : sizes)
        results << measureDelayed(root, all.mid(0, n), runs, delayMs);
    std::printf("update run, the site answering every request %d ms late, against a plain one-request-at-a-time client "
                "over the same addresses, on %s, %d alternations (min / median / max):\n",
                delayMs, qPrintable(bench::platformName()), runs);
    for (const Delayed &d : results)
        std::printf("  %3d stocks, %d requests: run %.2f / %.2f / %.2f s, client %.2f / %.2f / %.2f s, "
                    "run / client %.3f / %.3f / %.3f (goal <= 1.02)\n",
                    d.stocks, d.requests, d.run.min, d.run.median, d.run.max, d.client.min, d.client.median,
                    d.client.max, d.ratio.min, d.ratio.median, d.ratio.max);
    std::printf("SUMMARY update_run_delayed platform=%s delay_ms=%d", qPrintable(bench::platformName()), delayMs);
    for (const Delayed &d : results) {
        std::printf(" s%d_ratio_first=%.3f", d.stocks, d.ratio.first);
        std::printf(" s%d_ratio_min=%.3f s%d_ratio_median=%.3f s%d_ratio_max=%.3f s%d_run_median=%.2f s%d_client_median=%.2f",
                    d.stocks, d.ratio.min, d.stocks, d.ratio.median, d.stocks, d.ratio.max, d.stocks, d.run.median,
                    d.stocks, d.client.median);
    }
    std::printf(" goal_ratio=1.02\n");
    return 0;
}

// The area of the price sheet's grid painted during a run, in rows, each
// paint put to the quotes since the paint before it (those before the
// run's first quote apart): to the quotes that scrolled the view where one
// of them did, else to those that did not.
class Repaints : public QObject
{
public:
    explicit Repaints(FlexGridView *view) : m_view(view)
    {
        m_view->viewport()->installEventFilter(this);
        connect(&stockSet(), &StockSet::quoted, this, [this] { quoted(); });
        m_top = m_view->verticalScrollBar()->value();
        const FlexGrid *grid = m_view->grid();
        m_rowPx = qMax(1, Twips::toPixelsY(grid->RowHeight(qMin(grid->Rows() - 1, 2)), m_view));
    }

    struct Counts
    {
        int quotes = 0, paints = 0;
        double rows = 0; // the area painted, in rows
        double perQuote() const { return quotes ? rows / quotes : 0.0; }
    };
    Counts scrolled, still; // the quotes that scrolled the view, and the others
    Counts before;          // the paints before the first quote

    // The whole views painted a paint that followed a scroll.
    double viewsAScroll() const
    {
        const double view = double(m_view->viewport()->height()) / m_rowPx;
        return scrolled.paints ? scrolled.rows / (view * scrolled.paints) : 0.0;
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_view->viewport() && e->type() == QEvent::Paint) {
            qint64 area = 0;
            for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                area += qint64(r.width()) * r.height();
            Counts &to = m_quotes == 0 && still.quotes + scrolled.quotes == 0 ? before : endFrame();
            to.rows += double(area) / (double(m_view->viewport()->width()) * m_rowPx);
            ++to.paints;
        }
        return false;
    }

    // The quotes since the last paint (the run has ended).
    void finish() { endFrame(); }

private:
    void quoted()
    {
        const int top = m_view->verticalScrollBar()->value();
        m_scrolled = m_scrolled || top != m_top;
        m_top = top;
        ++m_quotes;
    }

    // The quotes since the last paint, counted where they belong.
    Counts &endFrame()
    {
        Counts &to = m_scrolled ? scrolled : still;
        to.quotes += m_quotes;
        m_quotes = 0;
        m_scrolled = false;
        return to;
    }

    FlexGridView *m_view;
    int m_top = 0;
    int m_rowPx = 1;
    int m_quotes = 0;        // since the last paint
    bool m_scrolled = false; // and whether one of them scrolled the view
};

struct RepaintFigures
{
    int stocks = 0, quotes = 0, scrolledQuotes = 0;
    bench::Figures still, views, paints;
};

RepaintFigures measureRepaints(const QString &root, const QStringList &symbols, int runs, int delayMs)
{
    Stage stage(root, symbols);
    if (!stage.window)
        return {};
    stage.window->run(); // the first run, the cache empty
    FixtureSite::Behaviour late;
    late.delayMs = delayMs;
    stage.site.setBehaviourForAll(late);
    RepaintFigures f;
    f.stocks = int(symbols.size());
    std::vector<double> still, views, paints;
    for (int i = 0; i < runs; ++i) {
        stage.generation.ref();
        Repaints count(parts(stage.window->window()).FG());
        stage.window->run();
        count.finish();
        const Repaints::Counts &s = count.scrolled, &n = count.still;
        const int quotes = s.quotes + n.quotes;
        if (quotes < f.stocks) {
            std::fprintf(stderr, "update_run: %d quotes for %d stocks: the run did not quote its set\n", quotes,
                         f.stocks);
            return {};
        }
        f.quotes = quotes;
        f.scrolledQuotes = s.quotes;
        still.push_back(n.perQuote());
        views.push_back(count.viewsAScroll());
        paints.push_back(double(s.paints + n.paints) / quotes);
        std::printf("  %3d stocks, run %d: %d quotes, %d of them in a frame with a scroll of the view: rows painted a "
                    "quote %.2f without a scroll; whole views a paint after a scroll %.2f (%d paints); %.2f rows before "
                    "the first quote; %.2f paints of the grid a quote\n",
                    f.stocks, i + 1, quotes, s.quotes, still.back(), views.back(), s.paints, count.before.rows,
                    paints.back());
        std::fflush(stdout);
    }
    f.still = bench::figures(still);
    f.views = bench::figures(views);
    f.paints = bench::figures(paints);
    return f;
}

int repaintsMain(const QString &root, const QStringList &all, const QList<int> &sizes, int runs, int delayMs)
{
    QList<RepaintFigures> results;
    for (const int n : sizes) {
        results << measureRepaints(root, all.mid(0, n), runs, delayMs);
        if (results.last().quotes == 0)
            return 1;
    }
    std::printf("the price sheet's grid painted a quote during an Update, in rows (its view's width by a row's height), "
                "the site answering every request %d ms late, on %s, %d runs (first / median / worst):\n",
                delayMs, qPrintable(bench::platformName()), runs);
    for (const RepaintFigures &f : results)
        std::printf("  %3d stocks, %d quotes: without a scroll %.2f / %.2f / %.2f rows a quote (goal <= 1.20); %d quotes "
                    "in frames with a scroll, whole views a paint there %.2f / %.2f / %.2f; paints of the grid a quote "
                    "%.2f / %.2f / %.2f\n",
                    f.stocks, f.quotes, f.still.first, f.still.median, f.still.max, f.scrolledQuotes, f.views.first,
                    f.views.median, f.views.max, f.paints.first, f.paints.median, f.paints.max);
    std::printf("SUMMARY update_repaints platform=%s delay_ms=%d", qPrintable(bench::platformName()), delayMs);
    for (const RepaintFigures &f : results)
        std::printf(" s%d_quotes=%d s%d_rows_first=%.2f s%d_rows_median=%.2f s%d_rows_worst=%.2f s%d_scrolled_quotes=%d"
                    " s%d_scroll_views_median=%.2f s%d_paints_median=%.2f",
                    f.stocks, f.quotes, f.stocks, f.still.first, f.stocks, f.still.median, f.stocks, f.still.max,
                    f.stocks, f.scrolledQuotes, f.stocks, f.views.median, f.stocks, f.paints.median);
    std::printf(" goal_rows=1.20\n");
    return 0;
}

// One run after the first, for a profiler told to count inside measuredRun.
int instructionsMain(const QString &root, const QStringList &symbols)
{
    Stage stage(root, symbols);
    if (!stage.window)
        return 1;
    stage.window->run();
    stage.generation.ref();
    const int before = stage.site.requestCount();
    stage.window->measuredRun();
    std::printf("MEASURED stocks=%lld requests=%d\n", qint64(symbols.size()), stage.site.requestCount() - before);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    keepMemoryForReuse(); // as the program does
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int delayMs = 0;
    bool instructions = false, repaints = false;
    if (!args.isEmpty() && args[0] == QLatin1String("--repaints")) {
        repaints = true;
        args = args.mid(1);
        delayMs = 120;
        if (args.size() >= 2 && args[0] == QLatin1String("--delay")) {
            delayMs = qMax(1, args[1].toInt());
            args = args.mid(2);
        }
    } else if (args.size() >= 2 && args[0] == QLatin1String("--delay")) {
        delayMs = qMax(1, args[1].toInt());
        args = args.mid(2);
    } else if (!args.isEmpty() && args[0] == QLatin1String("--instructions")) {
        instructions = true;
        args = args.mid(1);
        args.prepend(QStringLiteral("1"));
    }
    const int runs = !args.isEmpty() ? qMax(1, args[0].toInt()) : 5;
    QTemporaryDir root;
    const QStringList all = bench::symbols(SetSize);
    const int pages = bench::makeSite(root.path(), all);
    std::printf("update_run on %s: the fixture pages and %d pages for each of %lld stocks\n",
                qPrintable(bench::platformName()), pages, qint64(all.size()));
    QList<int> sizes;
    for (int i = 1; i < args.size(); ++i)
        sizes << qBound(1, args[i].toInt(), int(SetSize));
    if (sizes.isEmpty())
        sizes = {50, int(SetSize)};
    if (instructions)
        return instructionsMain(root.path(), all.mid(0, sizes.front()));
    if (repaints)
        return repaintsMain(root.path(), all, sizes, runs, delayMs);
    if (delayMs > 0)
        return delayedMain(root.path(), all, sizes, runs, delayMs);
    QList<Result> results;
    for (const int n : sizes)
        results << measure(root.path(), all.mid(0, n), runs);
    double growth = 0;
    if (results.size() >= 2 && results.front().ownUs > 0) {
        growth = results.back().ownUs / results.front().ownUs;
        std::printf("own time per request at %d stocks / at %d: %.2f (its goal is counted by benchmarks/instructions.sh)\n", results.back().stocks,
                    results.front().stocks, growth);
    }
    std::printf("SUMMARY update_run platform=%s", qPrintable(bench::platformName()));
    for (const Result &r : results)
        std::printf(" s%d_ratio_min=%.3f s%d_ratio_median=%.3f s%d_first_ratio=%.3f s%d_floor_ratio=%.3f s%d_own_us=%.0f"
                    " s%d_cpu_ratio=%.3f s%d_own_cpu_us=%.0f",
                    r.stocks, r.ratioMin, r.stocks, r.ratioMedian, r.stocks, r.firstRatio, r.stocks, r.floorRatio,
                    r.stocks, r.ownUs, r.stocks, r.cpuRatio, r.stocks, r.ownCpuUs);
    std::printf(" own_growth=%.3f\n", growth);
    return 0;
}
