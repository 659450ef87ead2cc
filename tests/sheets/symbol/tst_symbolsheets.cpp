// The per-stock statements, option chains and earnings sheets from the
// fixture site's pages: one golden dump each, and the pages that go wrong.
#include "core/SharedState.h"
#include "sheets/symbol/EarningsSheets.h"
#include "sheets/symbol/OptionChains.h"
#include "sheets/symbol/Statements.h"
#include "support/CachePages.h"
#include "support/GridDump.h"
#include "support/SheetBench.h"

#include <QFile>
#include <QtTest>

namespace {

// The option chain as the socket stores it: the reply's head in front.
QByteArray chainReply()
{
    // The chain sheets are given the page with an HTTP status line and headers in front, as it
    // sits in the cache.
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + sitePage(QStringLiteral("QuoteTable.dat/TICKER=ACME.html"));
}

// The text expected in cell (0,0) when a statement or earnings page is missing.
const QString NoData = QStringLiteral("Brindlewick do not have additional information for Acme Widgets Inc");

} // namespace

class TestSymbolSheets : public QObject
{
    Q_OBJECT

    SheetBench *bench = nullptr;

    // Runs the fill, then compares a text dump of the bench grid with the named golden file. `why`
    // carries the first difference into the failure message.
    void compare(const std::function<void()> &fill, const char *golden)
    {
        fill();
        QString why;
        QVERIFY2(matchesGolden(dumpGrid(bench->grid), QLatin1String(golden), &why), qPrintable(why));
    }

private slots:
    // Each test gets a fresh bench with ACME chosen, and cleanup deletes it.
    void init()
    {
        bench = new SheetBench;
        bench->chooseAcme();
    }
    void cleanup() { delete bench; }

    void golden()
    {
        // Cache names are the symbol followed by a sheet suffix. The balance sheet reads the
        // hist=2 report and the income statement reads the hist=1 report.
        writeCachePage(QStringLiteral("ACME_ABS.Sh"), sitePage(QStringLiteral("cgi-bin/JMFR/FreeReport/ref=DEF&ticker=ACME&hist=2.html")));
        writeCachePage(QStringLiteral("ACME_AIS.Sh"), sitePage(QStringLiteral("cgi-bin/JMFR/FreeReport/ref=DEF&ticker=ACME&hist=1.html")));
        writeCachePage(QStringLiteral("ACME_op.Sh"), chainReply());
        writeCachePage(QStringLiteral("ACME_ee.Sh"), sitePage(QStringLiteral("z/a/a/ACME.html")));
        compare(inMainGrid(FG_ABS), "balance_sheet.txt");
        compare(inMainGrid(FG_AIS), "income_statement.txt");
        compare(inMainGrid(FG_Calls), "calls.txt");
        compare(inMainGrid(FG_Puts), "puts.txt");
        compare(inMainGrid(FG_Options), "options.txt");
        compare(FG_EG, "earnings_growth.txt");
        compare(FG_EH, "earnings_history.txt");
        compare(FG_ER, "earnings_estimates.txt");
        compare(FG_EC, "eps_trend.txt");
    }

    void missingPages()
    {
        // Nothing is cached here, so each statement and earnings sheet must write the NoData text
        // into cell (0,0).
        for (const std::function<void()> &fill : {inMainGrid(FG_ABS), inMainGrid(FG_AIS), std::function<void()>(FG_EG),
                                                   std::function<void()>(FG_EH), std::function<void()>(FG_ER),
                                                   std::function<void()>(FG_EC)}) {
            fill();
            QCOMPARE(bench->grid.TextMatrix(0, 0), NoData);
        }
        // The chain sheets report a missing page differently, asking for an update.
        for (void (*fill)(FillTarget) : {FG_Calls, FG_Puts, FG_Options}) {
            fill(FillTarget::MainGrid);
            QCOMPARE(bench->grid.TextMatrix(0, 0), QStringLiteral("Data is not available, connect to Internet, and update again ."));
        }
        // A cached page with no statement in it gives the "data is bad" text instead of NoData.
        writeCachePage(QStringLiteral("ACME_AIS.Sh"), "<html>no statement</html>");
        FG_AIS(FillTarget::MainGrid);
        QCOMPARE(bench->grid.TextMatrix(0, 0), QStringLiteral("The Acme Widgets Inc\" annual income statement data is bad, connect to the Internet, and update again ."));
    }

    // A long page, a short row and rows written "<Tr": every row keeps its
    // place.
    void oddStatementPages()
    {
        QByteArray page = sitePage(QStringLiteral("cgi-bin/JMFR/FreeReport/ref=DEF&ticker=ACME&hist=2.html"));
        // A 40000-byte comment before the heading makes the page long.
        page.replace("<h2>", "<!-- " + QByteArray(40000, 'x') + " --><h2>");
        // A two-cell row opened with "<Tr" goes just before "Receivables".
        page.replace("<tr><td>Receivables</td>", "<Tr><td>Odd</td><td>1</td></tr>\n<Tr><td>Receivables</td>");
        writeCachePage(QStringLiteral("ACME_ABS.Sh"), page);
        FG_ABS(FillTarget::MainGrid);
        FlexGrid &g = bench->grid;
        int odd = 0;
        for (int r = 0; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 0) == QLatin1String("Odd"))
                odd = r;
        QVERIFY(odd > 0);
        // Receivables directly follows the inserted row and keeps its value, so no row was lost or
        // shifted.
        QCOMPARE(g.TextMatrix(odd + 1, 0), QStringLiteral("Receivables"));
        QCOMPARE(g.TextMatrix(odd + 1, 1), QStringLiteral("310.5"));
    }

    // A chain line of fourteen fields closed by its line end is read too.
    void chainLineWithoutTrailingComma()
    {
        QByteArray reply = chainReply();
        // The last chain line loses its trailing comma and ends at its CRLF.
        reply.replace("1260,\r\n", "1260\r\n");
        writeCachePage(QStringLiteral("ACME_op.Sh"), reply);
        FG_Options(FillTarget::MainGrid);
        int last = 0;
        // The search starts at row 3 and looks in column 14, where the last field of a chain line
        // lands.
        for (int r = 3; r < bench->grid.Rows(); ++r)
            if (bench->grid.TextMatrix(r, 14) == QLatin1String("1260"))
                last = r;
        QVERIFY(last > 0);
    }
};

QTEST_MAIN(TestSymbolSheets)
#include "tst_symbolsheets.moc"
