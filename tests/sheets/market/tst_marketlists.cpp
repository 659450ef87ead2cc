// The market lists: one golden dump per sheet shape from the fixture
// site's pages, the chooser over every index, and pages that go wrong.
#include "core/SharedState.h"
#include "core/Sites.h"
#include "sheets/GridLinks.h"
#include "platform/UrlOpener.h"
#include "sheets/market/AnalystActions.h"
#include "sheets/market/BigMovers.h"
#include "sheets/market/MarketLists.h"
#include "sheets/market/MarketMovers.h"
#include "support/CachePages.h"
#include "support/GridDump.h"
#include "support/SheetBench.h"

#include <QFile>
#include <QUrl>
#include <QtTest>

namespace {

// Builds a page path under the fixture site from its two numbers, e.g. bigMoversPage(1, 7) gives
// "reports/bigmovers.asp/date=19990721&data=1&start=1&report=7.html", the most-active page most
// tests below edit.
QString bigMoversPage(int data, int report)
{
    return QStringLiteral("reports/bigmovers.asp/date=19990721&data=%1&start=1&report=%2.html").arg(data).arg(report);
}

// Writes the four cache pages that the winners, surprises and analyst sheets read. The chooser
// test needs them so that its indexes 1 to 13 find a page.
void cacheAll()
{
    writeCachePage(QStringLiteral("mwwinners.Sh"), sitePage(QStringLiteral("dljd/mwwinners.htm")));
    writeCachePage(QStringLiteral("mwlosers.Sh"), sitePage(QStringLiteral("dljd/mwlosers.htm")));
    writeCachePage(QStringLiteral("25_surp.Sh"), sitePage(QStringLiteral("cgi-bin/25_surp")));
    writeCachePage(QStringLiteral("UpDown.Sh"), sitePage(QStringLiteral("c/u.html")));
}

} // namespace

// Each test fills bench->grid through the sheet functions and checks it cell by cell or against a
// golden dump.
class TestMarketLists : public QObject
{
    Q_OBJECT

    SheetBench *bench = nullptr;

private slots:
    // Qt Test runs init before each test function and cleanup after it, so every test and data row
    // starts with a new SheetBench and grid.
    void init() { bench = new SheetBench; }
    void cleanup() { delete bench; }

    // One list of each header set; the cache names differ in letter case
    // from the chooser's and name the same files.
    void bigMovers_data()
    {
        // The page is read from the fixture site and written under the cache name. The golden
        // names the expected dump.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QString>("golden");
        QTest::newRow("price") << bigMoversPage(2, 1) << "BrPG_Q.Sh" << "bigmovers_price.txt";
        QTest::newRow("volume") << bigMoversPage(1, 3) << "BrVG_N.Sh" << "bigmovers_volume.txt";
        QTest::newRow("52-week") << bigMoversPage(1, 5) << "Br52-WPH_N.Sh" << "bigmovers_52week.txt";
        QTest::newRow("most active") << bigMoversPage(1, 7) << "BrMAS_N.Sh" << "bigmovers_active.txt";
        QTest::newRow("money movers") << bigMoversPage(2, 8) << "BrLMM_Q.Sh" << "bigmovers_money.txt";
    }
    void bigMovers()
    {
        QFETCH(QString, page);
        QFETCH(QString, cache);
        QFETCH(QString, golden);
        writeCachePage(cache, sitePage(page));
        // Only the first letter changes, e.g. "BrPG_Q.Sh" becomes "brPG_Q.Sh", so the chooser gets
        // another spelling of the file just written. The money-movers row passes its cache name
        // unchanged.
        QString chooserName = cache;
        if (!cache.startsWith(QLatin1String("BrLMM")))
            chooserName[0] = QLatin1Char('b');
        ShowBigMovers(chooserName);
        // Every list of this test, whatever its header set, leaves the sheet type "BR".
        QCOMPARE(CurType, QStringLiteral("BR"));
        QCOMPARE_GOLDEN(dumpGrid(bench->grid), qPrintable(golden));
    }

    // A list closed with "</TR></TABLE>" loses that row's end tag to the
    // clean-up: the walk ends there and the rows before it are drawn. Only a
    // cell without its end tag makes the page one without data.
    void rankingRowWithoutItsEndTag()
    {
        // The heading holds the "<BR>Ratio" text that rankingOddPages edits as its marker.
        const QByteArray head = "<html><TABLE><TR><TD>Rank</TD><TD>Company</TD><TD>Symbol</TD><TD>P/E<BR>Ratio</TD></TR>\r\n";
        QByteArray rows;
        // Four data rows, all ranked 1. Each symbol also appears in its company name as "Co AAA"
        // and so on.
        for (const char *symbol : {"AAA", "BBB", "CCC", "DDD"})
            rows += QByteArray("<TR><TD>1</TD><TD>Co ") + symbol + "</TD><TD>" + symbol + "</TD><TD>+1.5%</TD></TR>\r\n";
        // The spacer row ends in "</TR></TABLE>". The expected 2 + 4 rows are two top rows, with
        // the title in row 1, column 1, and the four data rows from row 2.
        writeCachePage(QStringLiteral("brPG_A.Sh"), head + rows + "<TR><TD COLSPAN=8>&nbsp;</TD></TR></TABLE>\r\nShow next 25</html>");
        ShowBigMovers(QStringLiteral("brPG_A.Sh"));
        FlexGrid &g = bench->grid;
        QCOMPARE(g.Rows(), 2 + 4);
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("AAA"));
        QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("BBB"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("Largest % Gain in Price (AMEX)"));

        // Only CCC's last cell loses its "</TD>"; the row keeps its "</TR>".
        rows.replace("CCC</TD><TD>+1.5%</TD>", "CCC</TD><TD>+1.5%");
        // Without the spacer row, the one cell without its end tag alone must turn the whole sheet
        // into a single notice row naming the list.
        writeCachePage(QStringLiteral("brPG_A.Sh"), head + rows + "</TABLE>\r\nShow next 25</html>");
        ShowBigMovers(QStringLiteral("brPG_A.Sh"));
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("No data for: Largest % Gain in Price (AMEX)"));
    }

    // A company cell opens the address its row keeps.
    void bigMoverCompanyLink()
    {
        // Written with a capital "B" and shown with a small one, as in the chooser.
        writeCachePage(QStringLiteral("BrMAS_N.Sh"), sitePage(bigMoversPage(1, 7)));
        ShowBigMovers(QStringLiteral("brMAS_N.Sh"));
        QStringList opened;
        // Records every address instead of opening it. It is cleared before `opened` goes out of
        // scope because the lambda holds it by reference.
        setUrlOpenerHandler([&](const QUrl &u) {
            opened << u.toString();
            return true;
        });
        // Row 2, column 1 is the first data row's company cell, Acme Widgets, whose row keeps the
        // ACME quote address.
        bench->grid.setRow(2);
        bench->grid.setCol(1);
        clickGridLink(CurType, bench->grid);
        setUrlOpenerHandler({});
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened.first().endsWith(QLatin1String("/q?s=ACME")), qPrintable(opened.first()));
    }

    // Company names keep their letters: only the tags' "TABLE", "TR", "TD"
    // and "TH" are read as table tags, in every spelling the cells' text has.
    void rankingNamesKeepTheirLetters()
    {
        // Each name holds "TR", "TH", "TD" or "TABLE" inside words and in mixed case.
        const QString names[] = {QStringLiteral("TRANSOCEAN OFFSHORE"), QStringLiteral("THERMO Tdk Trust"),
                                 QStringLiteral("STABLE TABLE Table TD Th")};
        for (const QString &name : names) {
            QByteArray page = sitePage(bigMoversPage(1, 7));
            // Only the first company is renamed. Row 3 checks that the row after it is still read
            // whole.
            page.replace("Acme Widgets Inc", name.toLatin1());
            writeCachePage(QStringLiteral("BrMAS_N.Sh"), page);
            ShowBigMovers(QStringLiteral("brMAS_N.Sh"));
            QCOMPARE(bench->grid.TextMatrix(2, 1), name);
            QCOMPARE(bench->grid.TextMatrix(3, 1), QStringLiteral("Bolt Electric Corp"));
        }
    }

    // Pages with what the clean-up of the whole page turns into other
    // text: tabs, "&#187;", table words in any writing, nested tables, the
    // spacer row, "&amp;" and "&nbsp;". Each shows its data rows (cells by
    // "|", the address column last) as that clean-up reads them.
    void rankingOddPages_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("rows");
        const QByteArray acme = "<TD>ACME</TD>";
        // Each data row has ten cells: the ninth is empty and the address is last, with the chart
        // host written as "host".
        const QString a = "1|Acme Widgets Inc|ACME|241,000|180,000|27 1/2|+1 1/4|14.7||http://host/q?s=ACME\n";
        const QString b = "2|Bolt Electric Corp|BOLT|361,500|270,000|28 1/2|+2 1/4|15.7||http://host/q?s=BOLT\n";
        const QString c = "3|Crown Foods Co|CRWN|482,000|360,000|29 1/2|+3 1/4|16.7||http://host/q?s=CRWN\n";
        // The blank rows have no final newline because rows are joined with "\n".
        const QString blank = "|||||||||\n|||||||||"; // the two closing rows
        QTest::newRow("tab in the marker") << QByteArray("<BR>Ratio") << QByteArray("<BR>\tRatio") << a + b + c + blank;
        QTest::newRow("marker made before the list") << QByteArray("<h3>") << QByteArray("<h3><BR>&#187;Ratio")
                                                 << "Rank|Company Name|Symbol|Volume|50-Day Avg. Vol.|Closing Price|Price "
                                                    "Change|P/ERatio||\n" + a + b + c + blank;
        // Both the tab and "&#187;" are removed, so the name still reads "Acme Widgets Inc".
        QTest::newRow("tab and &#187; in a name") << QByteArray("Acme Widgets") << QByteArray("Ac\tme &#187;Widgets")
                                                 << a + b + c + blank;
        // A tab alone leaves the part to the whole clean-up, which takes it out.
        QTest::newRow("tab in a name") << QByteArray("Acme Widgets") << QByteArray("Ac\tme Widgets\t") << a + b + c + blank;
        QTest::newRow("tab in a cell tag") << acme << QByteArray("<T\tD>ACME</TD>") << a + b + c + blank;
        // A "Show" inside Bolt's name ends the list there. Only Acme's row is drawn, without the
        // closing rows; chopped(1) drops its newline.
        QTest::newRow("Show in a name") << QByteArray("Bolt Electric") << QByteArray("Bolt Showcase") << a.chopped(1);
        // "&#187;" is removed as in the row above, so "Sh&#187;owcase" ends the list just as
        // "Showcase" does.
        QTest::newRow("Show made in a name") << QByteArray("Bolt Electric") << QByteArray("Bolt Sh&#187;owcase") << a.chopped(1);
        // NYSE becomes an extra cell after ACME and the empty ninth cell goes. "14.7||http"
        // becomes "14.7|http", so the row keeps ten cells.
        QTest::newRow("nested table") << acme
                                      << QByteArray("<TD><TABLE cellpadding=0 cellspacing=0 border=0><TR><TD>ACME</TD>"
                                                    "<Th>NYSE</TH></TR></TABLE></TD>")
                                      << QString(a).replace("ACME|", "ACME|NYSE|").replace("||", "|") + b + c + blank;
        // The spacer row inserted before Bolt's row takes that row with it: only Acme and Crown
        // are shown.
        QTest::newRow("spacer row") << QByteArray("<TR><TD>2</TD>")
                                    << QByteArray("<TR WIDTH=\"100%\"><TD COLSPAN=\"9\" BGCOLOR=\"#FFFFFF\"><IMG "
                                                  "SRC=\"/images/trans.gif\" WIDTH=1 HEIGHT=1></TD></TR><tR><TD>2</TD>")
                                    << a + c + blank;
        // "<Th>3</tD><td>x</Td>" reads as one first cell "3x". c.mid(1) drops Crown's own "3", so
        // the row is "3x|Crown Foods Co|...".
        QTest::newRow("table words in any writing") << QByteArray("<TR><TD>3</TD><TD>")
                                                    << QByteArray("<Tr><Th>3</tD><td>x</Td><TD>")
                                                    << a + b + "3x" + c.mid(1) + blank;
        // The address cell shows "TR" as "tr", "Table" as "table" and "&amp;" as "&", with the
        // blanks gone: "/q?s=trN&table".
        QTest::newRow("link words and blanks") << QByteArray("/q?s=ACME\"") << QByteArray(" /q?s=TRN&amp;Table \"")
                                               << QString(a).replace("ACME\n", "trN&table\n") + b + c + blank;
        QTest::newRow("link words") << QByteArray("/q?s=ACME\"") << QByteArray("/q?s=TRN\"")
                                    << QString(a).replace("ACME\n", "trN\n") + b + c + blank;
        // The cell holding only "&nbsp;" adds no column, and "&amp;nbsp;AC&nbsp;ME " still reads
        // "ACME", so the expected rows are unchanged.
        QTest::newRow("&nbsp; cells") << acme << QByteArray("<TD>&nbsp;</TD><TD>&amp;nbsp;AC&nbsp;ME </TD>")
                                      << a + b + c + blank;
    }
    void rankingOddPages()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, rows);
        QByteArray page = sitePage(bigMoversPage(1, 7));
        // The edit must find its text, or the case would check the unedited page.
        QVERIFY(page.contains(from));
        writeCachePage(QStringLiteral("BrMAS_N.Sh"), page.replace(from, to));
        ShowBigMovers(QStringLiteral("brMAS_N.Sh"));
        const FlexGrid &g = bench->grid;
        QStringList shown;
        // Rows start at 2, after the two top rows. The chart site's host is replaced so the
        // expected text does not depend on the fixture's host.
        for (int r = 2; r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g.Cols(); ++c)
                cells << g.TextMatrix(r, c);
            shown << cells.join(QLatin1Char('|')).replace(siteHost(Site::ChartSite), QLatin1String("host"));
        }
        QCOMPARE(shown.join(QLatin1Char('\n')), rows);
    }

    void winnersSurprisesAndAnalysts()
    {
        // The surprises and analyst sheets read their pages through cacheAll. The three analyst
        // sheets share "UpDown.Sh".
        cacheAll();
        FG_WinLos(QStringLiteral("mwwinners.Sh"));
        QCOMPARE_GOLDEN(dumpGrid(bench->grid), "winners.txt");
        FG_Surp(FillTarget::MainGrid);
        QCOMPARE_GOLDEN(dumpGrid(bench->grid), "surprises.txt");
        // The short row keeps its own grid row.
        QCOMPARE(bench->grid.TextMatrix(4, 0), QStringLiteral("CRWN"));
        QCOMPARE(bench->grid.TextMatrix(5, 0), QStringLiteral("DYNX"));
        FG_Upgrades(FillTarget::MainGrid);
        QCOMPARE_GOLDEN(dumpGrid(bench->grid), "upgrades.txt");
        FG_Downgrades(FillTarget::MainGrid);
        QCOMPARE_GOLDEN(dumpGrid(bench->grid), "downgrades.txt");
        FG_Coverage(FillTarget::MainGrid);
        QCOMPARE_GOLDEN(dumpGrid(bench->grid), "coverage.txt");
    }

    // A winner's name as the page's source breaks it: its tabs dropped, then
    // each CR LF, CR or LF one blank (a CR and an LF with tabs between them
    // too); table words in a name keep their letters.
    void winnerNamesAcrossSourceLines_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << QByteArray("Grove\r\nPharma") << "Grove Pharma";
        QTest::newRow("tab between CR and LF") << QByteArray("Grove\r\t\nPharma") << "Grove Pharma";
        // "\r\r\n" is a CR followed by a CR LF, so two blanks. "\n\r" in the next row is an LF
        // then a CR, again two.
        QTest::newRow("CR CR LF") << QByteArray("Grove\r\r\nPharma") << "Grove  Pharma";
        QTest::newRow("LF CR") << QByteArray("Grove\n\rPharma") << "Grove  Pharma";
        QTest::newRow("tabs") << QByteArray("\tGrove\tPharma\t") << "GrovePharma";
        QTest::newRow("CR at the end") << QByteArray("Grove Pharma\r") << "Grove Pharma";
        QTest::newRow("table words") << QByteArray("STABLE TABLE Table") << "STABLE TABLE Table";
    }
    void winnerNamesAcrossSourceLines()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QByteArray page = sitePage(QStringLiteral("dljd/mwwinners.htm"));
        // The fixture already breaks this name across source lines with CR LF; each row puts its
        // own break in its place.
        page.replace("Grove\r\nPharma", name);
        page.replace("</table>\n<Table", "</TABLE>\n<Table");
        writeCachePage(QStringLiteral("mwwinners.Sh"), page);
        FG_WinLos(QStringLiteral("mwwinners.Sh"));
        const FlexGrid &g = bench->grid;
        // Rows are found by the symbol GRVE in column 1, not a fixed number. The next row must
        // still be Harbor Bancorp, so no break split the row.
        int row = 0;
        while (row < g.Rows() && g.TextMatrix(row, 1) != QLatin1String("GRVE"))
            ++row;
        QVERIFY(row < g.Rows());
        QCOMPARE(g.TextMatrix(row, 3), shown);
        QCOMPARE(g.TextMatrix(row + 1, 3), QStringLiteral("Harbor Bancorp"));
    }

    // Names keep their letters: only the tags' "TH", "TR" and "TD" are read
    // as table tags.
    void analystNamesKeepTheirLetters()
    {
        QByteArray page = sitePage(QStringLiteral("c/u.html"));
        page.replace("Acme Widgets Inc", "NORTHERN TRUST & TDK");
        page.replace("Smith Barney", "THOMAS WEISEL");
        writeCachePage(QStringLiteral("UpDown.Sh"), page);
        FG_Upgrades(FillTarget::MainGrid);
        // Row 2 is the first upgrade. Column 2 holds the company and column 3 the firm.
        QCOMPARE(bench->grid.TextMatrix(2, 2), QStringLiteral("NORTHERN TRUST & TDK"));
        QCOMPARE(bench->grid.TextMatrix(2, 3), QStringLiteral("THOMAS WEISEL"));
    }

    void missingMarkersAndPages()
    {
        QByteArray page = sitePage(QStringLiteral("c/u.html"));
        // The section heading no longer matches, so the coverage sheet shows its notice instead of
        // rows.
        page.replace("<big><b>Coverage Initiated</b></big>", "<big><b>Coverage</b></big>");
        writeCachePage(QStringLiteral("UpDown.Sh"), page);
        FG_Coverage(FillTarget::MainGrid);
        QCOMPARE(bench->grid.TextMatrix(0, 0),
                 QStringLiteral("Brindlewick do not have additional information for Coverage Initiated"));
        // This test writes no losers page.
        FG_WinLos(QStringLiteral("mwlosers.Sh"));
        QCOMPARE(bench->grid.TextMatrix(0, 0), QStringLiteral("No Data were found"));
        // No page was written under this name. The notice still takes its title from the name:
        // "VL" with "_A" reads "Largest % Loss in Volume (AMEX)".
        ShowBigMovers(QStringLiteral("brVL_A.Sh"));
        QCOMPARE(bench->grid.TextMatrix(0, 0), QStringLiteral("No data for: Largest % Loss in Volume (AMEX)"));
        // A name the titles do not know gives an empty title after "No data for: ".
        writeCachePage(QStringLiteral("Unknown.Sh"), "<html>no table</html>");
        ShowBigMovers(QStringLiteral("Unknown.Sh"));
        QCOMPARE(bench->grid.TextMatrix(0, 0), QStringLiteral("No data for: "));
    }

    // Every index: the list it keeps as shown (the menu's check mark) and
    // the sheet it shows.
    void chooserOverEveryIndex()
    {
        cacheAll();
        // The range runs one index past each end. ConsultationShown keeps even -1 and 31, while
        // CurType stays empty for them.
        for (short i = -1; i <= 31; ++i) {
            // Reset before each index, so the empty CurType expected for -1 and 31 cannot be left
            // over from the index before.
            selection().showSheet(QString());
            ShowConsultation(i);
            QCOMPARE(ConsultationShown, i);
            // E.g. indexes 2 and 3 give "WINLOS", 11 to 13 the analyst sheets, and 4 to 10 and 14
            // to 30 "BR".
            const QString expected = i < 0 || i > 30 ? QString()
                                   : i == 0          ? QStringLiteral("Current")
                                   : i == 1          ? QStringLiteral("SUP")
                                   : i <= 3          ? QStringLiteral("WINLOS")
                                   : i == 11         ? QStringLiteral("Upgrade")
                                   : i == 12         ? QStringLiteral("Downgrade")
                                   : i == 13         ? QStringLiteral("Coverage")
                                                     : QStringLiteral("BR");
            QCOMPARE(CurType, expected);
        }
        // The title lookup ignores the first letter's case. The money-movers title has two blanks
        // before the market.
        QCOMPARE(bigMoversTitle(QStringLiteral("brMAS_Q.Sh")), QStringLiteral("Most Active Stocks (NASDAQ)"));
        QCOMPARE(bigMoversTitle(QStringLiteral("BrLMM_A.Sh")), QStringLiteral("Largest Money Movers  (AMEX)"));
    }
};

// QTEST_MAIN builds the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestMarketLists)
#include "tst_marketlists.moc"
