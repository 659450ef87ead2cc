/*
 * Fetch routines for the batch run's market-wide pages. Each routine returns at once when the run
 * is stopped. Otherwise it downloads one page to a fixed name under the DataSheet cache, with a
 * status text built from the run's caption. The losers and upgrades/downgrades routines then apply
 * the 2500-byte rule, so a short error page is deleted. bigMoversReportOfBox turns a batch box
 * number into the arguments UpdateBigMovers takes.
 */
#include "retrieval/MarketFetch.h"

#include "core/Sites.h"
#include "retrieval/FetchHelpers.h"
#include "transport/UpdateRun.h"
#include "transport/TransferFetch.h"

namespace {

// Error pages of these lists are shorter than this.
constexpr qint64 MinListBytes = 2500;

// The address as the transfer control takes it without a scheme: the
// server followed directly by the path.
QString addressWithoutScheme(Site site, const QString &path)
{
    // No separator is inserted, so the path must start with "/".
    return siteHost(site) + path;
}

} // namespace

void UpdateBigMovers(UpdateRun &run, short Report, const QString &Code, short Exchange, const QString &Title)
{
    if (run.stopped())
        return;
    // The code fills the middle of the name: code "PG_Q" gives "BrPG_Q.Sh".
    const QString file = dataSheetPath(QStringLiteral("Br") + Code + QStringLiteral(".Sh"));
    // The date in the query is a fixed text, whatever the day.
    const QString url = siteUrl(Site::ChartSite, QStringLiteral("/reports/bigmovers.asp?date=19990721&data=%1&start=1&report=%2")
                                                     .arg(Exchange)
                                                     .arg(Report));
    // The caption goes to the main window, and the status text, with different spacing, goes to
    // the fetch.
    showCaption(run.caption() + QStringLiteral("   Updating ") + Title);
    GetUrlToFile(run, file, url, run.caption() + QStringLiteral("    Updating ") + Title);
}

void UpdateSurp(UpdateRun &run)
{
    if (run.stopped())
        return;
    GetUrlToFile(run, dataSheetPath(QStringLiteral("25_surp.Sh")), siteUrl(Site::ResearchSite, QStringLiteral("/cgi-bin/25_surp")),
                 run.caption() + QStringLiteral("    Updating Top 25 Daily Earnings Surprises"));
}

void UpdateWinners(UpdateRun &run)
{
    if (run.stopped())
        return;
    GetUrlToFile(run, dataSheetPath(QStringLiteral("mwwinners.Sh")),
                 addressWithoutScheme(Site::BrokerSite, QStringLiteral("/dljd/mwwinners.htm")),
                 run.caption() + QStringLiteral("    Updating Top Winners"));
}

void UpdateLosers(UpdateRun &run)
{
    if (run.stopped())
        return;
    const QString file = dataSheetPath(QStringLiteral("mwlosers.Sh"));
    GetUrlToFile(run, file, addressWithoutScheme(Site::BrokerSite, QStringLiteral("/dljd/mwlosers.htm")),
                 run.caption() + QStringLiteral("   Updating Lossers"));
    // The size check runs after the fetch whatever its result, so an earlier short file is deleted
    // too.
    deleteWhenShorter(file, MinListBytes);
}

void UpdateUpDown(UpdateRun &run)
{
    if (run.stopped())
        return;
    const QString file = dataSheetPath(QStringLiteral("UpDown.Sh"));
    GetUrlToFile(run, file, addressWithoutScheme(Site::FinancePortal, QStringLiteral("/c/u.html")),
                 run.caption() + QStringLiteral("    Getting Upgrades/Downgrades"));
    deleteWhenShorter(file, MinListBytes);
}

BigMoversReport bigMoversReportOfBox(int box)
{
    if (box < FirstBigMoversBox || box > LastBigMoversBox)
        return {};
    // Row report-1 gives the code stem and the title stem, in the order of reports 1 to 8.
    static const char *const stems[8][2] = {
        {"PG", "Price-Gain"},
        {"PL", "Price-Loss"},
        {"VG", "Volume-Gain"},
        {"VL", "Volume-Loss"},
        {"52-WPH", "52-Week Price Highs"},
        {"52-WPL", "52-Week Price Lows"},
        {"MAS", "Most-Active Stocks"},
        {"LMM", "Largest Money Movers"},
    };
    struct Column
    {
        short exchange;
        const char *code;
        const char *title;
    };
    static const Column columns[3] = {{2, "_Q", " (NASDAQ)"}, {1, "_N", " (NYSE)"}, {3, "_A", " (AMEX)"}};
    // Three consecutive boxes share a report. Box 20 gives report 1, column 0: "PG_Q", exchange 2,
    // "Price-Gain (NASDAQ)". Box 35 gives (15/3)+1 = 6, column 0: "52-WPL_Q". Box 43 gives report
    // 8, column 2: "LMM_A", exchange 3.
    const int report = (box - FirstBigMoversBox) / 3 + 1;
    const Column &c = columns[(box - FirstBigMoversBox) % 3];
    return {short(report), QLatin1String(stems[report - 1][0]) + QLatin1String(c.code), c.exchange,
            QLatin1String(stems[report - 1][1]) + QLatin1String(c.title)};
}
