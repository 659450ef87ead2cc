// Names between the tags are shown as the page writes them on every sheet,
// report and summary section that puts the pages' table tags in one case:
// one walk over them all, each page given names whose letters look like tag
// words ("STRAITS TIMES", "ATX PRIME LTD", a form "10-K/A").
#include "core/DataDir.h"
#include "core/SharedState.h"
#include "platform/FlexGrid.h"
#include "platform/PathResolver.h"
#include "reports/Reports.h"
#include "reports/Summery.h"
#include "sheets/market/AnalystActions.h"
#include "sheets/market/FundPages.h"
#include "sheets/market/IpoCalendars.h"
#include "sheets/market/IpoLists.h"
#include "sheets/market/MarketMovers.h"
#include "sheets/market/SplitCalendars.h"
#include "sheets/market/WorldMarkets.h"
#include "sheets/symbol/AnalystSheets.h"
#include "sheets/symbol/EarningsSheets.h"
#include "sheets/symbol/InsiderTrades.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "sheets/symbol/Statements.h"
#include "support/CachePages.h"
#include "support/ReportBench.h"

#include <QFile>
#include <QtTest>

#include <functional>

namespace {

// A bare HTTP status line and blank line, prefixed to the pages whose cache files are stored with
// a response head in front of the HTML (the split calendar, the analyst pages and short interest).
const QByteArray Head = "HTTP/1.0 200 OK\r\n\r\n";

// One case: a page, the cache file it is written to, a marker text that the page must contain, and
// a callable that renders the cache and returns the visible text.
struct Shown
{
    const char *what;
    const char *cache; // the cached page's file
    // The untouched page bytes. Each round copies them, so every name is substituted into the
    // original page and never into an earlier name.
    QByteArray page;
    const char *name; // a text of the page, replaced by each name in turn
    std::function<QString()> show; // draws or writes, and gives what the user reads
};

// Flattens the grid row by row, with cells joined by '|'. A name is then found with a plain
// contains wherever it lands, but a name split across two cells shows a '|' and counts as mangled.
QString sheetText(const FlexGrid &grid)
{
    QStringList cells;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
    return cells.join(QLatin1Char('|'));
}

// Reads a file under DataDir/Cache/Reports as Latin-1. A missing or unreadable file yields an
// empty string, so that case fails as mangled rather than aborting the run.
QString reportText(const QString &relative)
{
    QFile f(resolvePath(DataDir + QStringLiteral("/Cache/Reports/") + relative));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The summary with one section ticked (by its place among the options).
QString summaryText(int section)
{
    // Nineteen flags, one per GanarateHTML argument, all zero except the chosen one. For example,
    // summary(3) ticks only f[3], the fourth argument.
    QList<quint8> f(19, 0);
    f[section] = 1;
    Summery(CurSymbol).GanarateHTML(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14],
                           f[15], f[16], f[17], f[18]);
    // Every section is written into the same Summary/ACME.htm, so the file is read back straight
    // after each generation.
    return reportText(QStringLiteral("Summary/ACME.htm"));
}

QByteArray analyst(const char *what)
{
    // The quote page for one Whattoget value, e.g. "splits" or "upgrades", with the response head
    // in front.
    return Head + sitePage(QStringLiteral("quote.asp/Symbol=acme&Whattoget=%1.html").arg(QLatin1String(what)));
}

} // namespace

class TestTagCleanup : public QObject
{
    Q_OBJECT

private slots:
    void namesKeepTheirLetters()
    {
        // The bench owns the grid that every sheet fill draws into. The show lambdas hold a
        // reference to it, so the bench must outlive the loop below.
        ReportBench bench;
        const FlexGrid &grid = bench.grid;
        // Turns a fill routine into a show callable: run the fill, then dump whatever the shared
        // grid now holds.
        const auto sheet = [&grid](std::function<void()> fill) { return [&grid, fill] { fill(); return sheetText(grid); }; };
        // Turns a Reports member pointer into a show callable: a fresh Reports writes the ACME
        // report, then the named file is read back.
        const auto report = [](void (Reports::*write)(const QString &), const char *file) {
            return [write, file] {
                (Reports().*write)(QStringLiteral("ACME"));
                return reportText(QLatin1String(file));
            };
        };
        const auto summary = [](int section) { return [section] { return summaryText(section); }; };
        // Pages are loaded once and shared by the sheet, report and summary cases that read the
        // same cache file.
        const QByteArray statement = sitePage(QStringLiteral("cgi-bin/JMFR/FreeReport/ref=DEF&ticker=ACME&hist=2.html"));
        const QByteArray income = sitePage(QStringLiteral("cgi-bin/JMFR/FreeReport/ref=DEF&ticker=ACME&hist=1.html"));
        const QByteArray earnings = sitePage(QStringLiteral("z/a/a/ACME.html"));
        const QByteArray filings = fixturePage(QStringLiteral("IBM_qr.Sh"));
        const QByteArray insiders = fixturePage(QStringLiteral("IBM_it.Sh"));
        const QByteArray shortInterest =
            Head + sitePage(QStringLiteral("asp/quotes_full.asp/kind=shortint&symbol=ACME_60&selected=ACME_60.html"));
        // Several cases share one cache file, but each case rewrites that file just before it
        // shows it, so their order does not matter.
        const QList<Shown> all = {
            // The sheets.
            {"world markets", "Market.Sh", sitePage(QStringLiteral("m2/u.html")), "Hang Seng", sheet(inMainGrid(FG_WMarket))},
            {"split calendar", "FMS_Week.Sh", Head + sitePage(QStringLiteral("splits.asp")), "Acme Widgets",
             [&grid] { FG_SplitCal(1); return sheetText(grid); }},
            {"filings", "ACME_qr.Sh", filings, "Annual report", sheet(inMainGrid(FG_QR))},
            {"earnings growth", "ACME_ee.Sh", earnings, "Last 5 Years", sheet(FG_EG)},
            {"earnings history", "ACME_ee.Sh", earnings, "Sep 98", sheet(FG_EH)},
            {"earnings estimates", "ACME_ee.Sh", earnings, "Next Qtr", sheet(FG_ER)},
            {"EPS trend", "ACME_ee.Sh", earnings, "Next Qtr", sheet(FG_EC)},
            {"balance sheet", "ACME_Abs.Sh", statement, "Receivables", sheet(inMainGrid(FG_ABS))},
            {"income statement", "ACME_Ais.Sh", income, "Gross Profit", sheet(inMainGrid(FG_AIS))},
            {"insider trades", "ACME_it.Sh", insiders, "YORK JEROME B", sheet(inMainGrid(FG_IT))},
            {"splits history", "ACME_sp.Sh", analyst("splits"), "Dividend", sheet(inMainGrid(FG_Splits))},
            {"upgrades history", "ACME_uph.Sh", analyst("upgrades"), "Smith Barney", sheet(inMainGrid(FG_UpgradeHistory))},
            {"downgrades history", "ACME_dnh.Sh", analyst("downgrades"), "Merrill Lynch", sheet(FG_DowngradeHistory)},
            {"momentum", "ACME_mr.Sh", analyst("momentum"), "Number of analysts", sheet(inMainGrid(FG_Momentum))},
            {"broker reports", "ACME_brp.Sh", analyst("reports"), "Smith Barney", sheet(inMainGrid(FG_BrokerReports))},
            {"short interest", "ACME_SI.Sh", shortInterest, "Nov 15, 1999", sheet(inMainGrid(FG_SI))},
            {"winners", "mwwinners.Sh", sitePage(QStringLiteral("dljd/mwwinners.htm")), "Acme Widgets Inc",
             [&grid] { FG_WinLos(QStringLiteral("mwwinners.Sh")); return sheetText(grid); }},
            {"earnings surprises", "25_surp.Sh", sitePage(QStringLiteral("cgi-bin/25_surp")), "Acme Widgets Inc", sheet(inMainGrid(FG_Surp))},
            {"upgrades", "UpDown.Sh", sitePage(QStringLiteral("c/u.html")), "Smith Barney", sheet(inMainGrid(FG_Upgrades))},
            {"fund list", "F_Conv.Sh", sitePage(QStringLiteral("cgi-bin/htx.exe/dbcfiles/convbndt.html/SOURCE=blq_ASK.html")),
             "Largest Convertible Bond Funds Fund A", [&grid] { FG_Funds(QStringLiteral("F_Conv"), FillTarget::MainGrid); return sheetText(grid); }},
            {"IPO pricings", "IPO_Prc.sh", sitePage(QStringLiteral("ipo/prc_cal.html")), "Acme Widgets, Inc.", sheet(inMainGrid(FG_IPO_Price))},
            {"IPO news", "IPO_News.sh", sitePage(QStringLiteral("reports/ipo.html")), "Acme Widgets prices offering at midpoint",
             sheet(inMainGrid(FG_IPO_News))},
            // The reports.
            {"balance sheet report", "ACME_ABS.Sh", statement, "Receivables", report(&Reports::H_ABS, "Annual Balance Sheet/ACME.htm")},
            {"income statement report", "ACME_AIS.Sh", income, "Gross Profit",
             report(&Reports::H_AIS, "Annual Income statement/ACME.htm")},
            {"insider report", "ACME_it.Sh", insiders, "YORK JEROME B", report(&Reports::H_IT, "Insiders Traders/ACME.htm")},
            {"filings report", "ACME_qr.Sh", filings, "Annual report",
             report(&Reports::H_QR, "Quarterly Reports/ACME Quarterly Reports.htm")},
            {"short interest report", "ACME_SI.Sh", shortInterest, "Nov 15, 1999",
             report(&Reports::H_SI, "Misc/ACME Short Interest.Htm")},
            {"EPS trend report", "ACME_ee.Sh", earnings, "Next Qtr", report(&Reports::H_EC, "Earnings/ACME Consensus EPS Trend.Htm")},
            {"estimates report", "ACME_ee.Sh", earnings, "Next Qtr", report(&Reports::H_ER, "Earnings/ACMEEarnings Estimates.htm")},
            {"history report", "ACME_ee.Sh", earnings, "Sep 98", report(&Reports::H_EH, "Earnings/ACME Earnings History.Htm")},
            {"growth report", "ACME_ee.Sh", earnings, "Last 5 Years", report(&Reports::H_EG, "Earnings/ACME Earnings Growth.Htm")},
            // The summary's sections.
            {"summary balance sheet", "ACME_ABS.Sh", statement, "Receivables", summary(3)},
            {"summary income statement", "ACME_AIS.Sh", income, "Gross Profit", summary(4)},
            {"summary growth", "ACME_ee.Sh", earnings, "Last 5 Years", summary(5)},
            {"summary history", "ACME_ee.Sh", earnings, "Sep 98", summary(6)},
            {"summary estimates", "ACME_ee.Sh", earnings, "Next Qtr", summary(7)},
            {"summary EPS trend", "ACME_ee.Sh", earnings, "Next Qtr", summary(8)},
            {"summary insiders", "ACME_it.Sh", insiders, "YORK JEROME B", summary(9)},
            {"summary splits", "ACME_sp.Sh", analyst("splits"), "Dividend", summary(10)},
            {"summary upgrades", "ACME_uph.Sh", analyst("upgrades"), "Smith Barney", summary(11)},
            {"summary broker reports", "ACME_brp.Sh", analyst("reports"), "Smith Barney", summary(14)},
            {"summary filings", "ACME_qr.Sh", filings, "Annual report", summary(17)},
            {"summary short interest", "ACME_SI.Sh", shortInterest, "Nov 15, 1999", summary(18)},
        };
        // The short-interest sheet drops every blank of its page: names are
        // compared without their blanks.
        const auto bare = [](QString text) { return text.remove(QLatin1Char(' ')); };
        QStringList mangled;
        // Each name goes through every case, giving three times the number of cases in all. The
        // names are upper case and contain words, a hyphen and a slash.
        for (const char *name : {"STRAITS TIMES", "ATX PRIME LTD", "10-K/A THE TRUST"}) {
            for (const Shown &s : all) {
                QByteArray page = s.page;
                // Guards the fixture: if the marker were absent, replace would change nothing and
                // the case would pass without testing anything.
                QVERIFY2(page.contains(s.name), s.what);
                // QByteArray::replace substitutes every occurrence of the marker, so all places
                // the page repeats it carry the name.
                writeCachePage(QLatin1String(s.cache), page.replace(s.name, name));
                // Compares with blanks removed, e.g. "STRAITS TIMES" becomes "STRAITSTIMES". The
                // check is case-sensitive, so a name whose letters change case is reported as
                // mangled.
                if (!bare(s.show()).contains(bare(QLatin1String(name))))
                    mangled << QLatin1String(s.what) + QStringLiteral(": ") + QLatin1String(name);
            }
        }
        // Failures are gathered rather than stopping at the first, so one run lists every case and
        // name that lost its letters, one per line.
        QVERIFY2(mangled.isEmpty(), qPrintable(mangled.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestTagCleanup)
#include "tst_tagcleanup.moc"
