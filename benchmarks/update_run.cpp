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
//   update_run --instructions [stocks]
//     One run after the first, through bench::Window::measuredRun, for
//     callgrind to count (benchmarks/instructions.sh); prints the requests.
//
// Default: 5 runs of 50 and of 201 stocks. Run under QT_QPA_PLATFORM=offscreen,
// or under Xvfb (benchmarks/xvfb.sh).
#include "BenchSite.h"

#include "core/Registry.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "platform/Heap.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QApplication>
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
    for (const Delayed &d : results)
        std::printf(" s%d_ratio_min=%.3f s%d_ratio_median=%.3f s%d_ratio_max=%.3f s%d_run_median=%.2f s%d_client_median=%.2f",
                    d.stocks, d.ratio.min, d.stocks, d.ratio.median, d.stocks, d.ratio.max, d.stocks, d.run.median,
                    d.stocks, d.client.median);
    std::printf(" goal_ratio=1.02\n");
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
    bool instructions = false;
    if (args.size() >= 2 && args[0] == QLatin1String("--delay")) {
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
