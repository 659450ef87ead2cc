/*
 * Tests for ParseQuote, which reads a cached quote page, finds the text between the start and end
 * markers, walks its table cells and copies them into the stock record whose symbol matches. Each
 * test builds a temporary profile, writes the page to the cache path, seeds the shared Sets array,
 * calls ParseQuote and checks both the returned name and the record's fields. Cell 0 is the name,
 * cell 1 the update time, and after that every second cell is a value that follows a label. Only
 * the twenty quote fields may change; Symbol, Rating and the targets are checked for staying as
 * seeded.
 */
#include "core/DataDir.h"
#include "core/Stocks.h"
#include "sheets/market/QuoteParser.h"
#include "support/Seed.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The page must hold this start marker and the end marker after it, or nothing is parsed.
const QByteArray Start = "<!-- SECTION: single stock quote -->";
const QByteArray End = "<!--END: of insert -->";

// Writes quote.Sh in the cache folder of the current DataDir, which is where ParseQuote reads the
// page from.
void writeQuotePage(const QByteArray &bytes)
{
    // The temporary profile starts without the cache folders, so the file can't be created until
    // the path exists.
    QDir().mkpath(DataDir + QStringLiteral("/Cache/DataSheet"));
    QFile f(DataDir + QStringLiteral("/Cache/DataSheet/quote.Sh"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Reads a stored site page named by symbol under BW_SOURCE_DIR, or returns an empty array if the
// file can't be opened.
QByteArray fixturePage(const QString &symbol)
{
    QFile f(qEnvironmentVariable("BW_SOURCE_DIR") +
            QStringLiteral("/tests/fixtures/site/fq/quotecom/quote/symbols=%1.html").arg(symbol));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A record with every field set, so that untouched fields show.
StockRec filledRecord()
{
    // Every text field holds "old", so a field the parser leaves alone can be told apart from one
    // it cleared.
    StockRec r;
    r.Symbol = QStringLiteral("SYM");
    r.Rating = 2.5f;
    r.LowTarget = 10;
    r.HighTarget = 20;
    for (QString *f : {&r.Name, &r.LastSale, &r.PctChange, &r.Change, &r.DayHigh, &r.DayLow, &r.Volume,
                       &r.Ask, &r.Bid, &r.LastTradeSize, &r.PERatio, &r.DivPerShare, &r.Open, &r.PrevClose,
                       &r.High52, &r.Low52, &r.EPS, &r.Exchange, &r.Industry, &r.LastUpdate})
        *f = QStringLiteral("old");
    return r;
}

// n non-empty cells "c0", "c1", ... inside the markers.
QByteArray numberedCells(int n)
{
    // Builds cells "c0" to "c(n-1)", which makes it plain which cell index landed in which field.
    QByteArray s = Start + "<table><tr>";
    for (int i = 0; i < n; ++i)
        s += "<td>c" + QByteArray::number(i) + "</td>";
    return s + "</tr></table>" + End;
}

} // namespace

class TestQuoteParser : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from reset stock records, so records seeded by an earlier test can't match.
    void init() { resetStocks(); }

    // The fixture quote page fills every quote field and nothing else.
    void fixturePageFillsTheRecord()
    {
        TempProfile profile;
        writeQuotePage(fixturePage(QStringLiteral("ACME")));
        // The record sits at index 3, so the match has to be made by symbol; Sets[2] and Sets[4]
        // are checked for staying empty.
        seedSet([&](SetRecords &s) { s[3] = filledRecord(); });
        QCOMPARE(ParseQuote(QStringLiteral("SYM")), QStringLiteral("Acme Widgets Inc"));

        const StockRec &r = Sets[3];
        // Listed in the order the page's value cells fill them, so the joined string reads as the
        // page's cells do.
        const QStringList fields = {r.Name,   r.LastUpdate, r.LastSale, r.Open,        r.Change, r.PrevClose,
                                    r.PctChange, r.High52, r.Volume,  r.Low52,       r.DayHigh, r.EPS,
                                    r.DayLow, r.PERatio,    r.Bid,      r.DivPerShare, r.Ask,     r.Exchange,
                                    r.LastTradeSize, r.Industry};
        QCOMPARE(fields.join(QLatin1Char('|')),
                 QStringLiteral("Acme Widgets Inc|Dec 3 1999 4:01PM ET|45 3/8|44 7/8|+1/2|44 7/8|+1.11%|52 1/4|"
                                "1234500|30 1/8|45 1/2|2.15|44 3/4|21.1|45 1/4|0.40|45 1/2|NYSE|300|Industrial Machinery"));
        QCOMPARE(r.Symbol, QStringLiteral("SYM"));
        QCOMPARE(r.Rating, 2.5f);
        QCOMPARE(r.HighTarget, 20.0f);
        QCOMPARE(Sets[2], StockRec());
        QCOMPARE(Sets[4], StockRec());
    }

    void cells_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lastUpdate");
        QTest::addColumn<QString>("lastSale");
        QTest::addColumn<QString>("open");

        // Six cells: name, time, then the label/value pairs "Last"/"12 3/8" and "Open"/"12".
        const QByteArray six = "<td>Acme</td><td>4:01PM</td><td>Last</td><td>12 3/8</td><td>Open</td><td>12</td>";
        QTest::newRow("name, time, label/value pairs") << Start + six + End << "Acme" << "4:01PM" << "12 3/8" << "12";
        QTest::newRow("empty and &nbsp; cells are not counted")
            << Start + "<td></td><td>Acme</td><td> &nbsp; </td><td>4:01PM</td><td><img src=x></td>"
                       "<td>Last</td><td>12 3/8</td><td>&nbsp;</td><td>Open</td><td>12</td>" + End
            << "Acme" << "4:01PM" << "12 3/8" << "12";
        // Only the tags are made lower case: "LTD" in a cell stays.
        QTest::newRow("TD and Td are cells, tD is not")
            << Start + "<TD>Acme LTD</TD><Td>4:01PM</Td><tD>skipped</tD><td>Last</td><td>9</td><td>Open</td><td>8</td>" + End
            << "Acme LTD" << "4:01PM" << "9" << "8";
        // Only four cells are counted here, so Open keeps "old".
        QTest::newRow("<SUP> becomes a blank")
            << Start + "<td>Acme</td><td>t</td><td>L</td><td>12<SUP>3/8</SUP></td>" + End
            << "Acme" << "t" << "12 3/8" << "old";
        QTest::newRow("tabs and line feeds inside cells go")
            << Start + "<td>\tAc\nme</td>\r\n<td>4:01\r\nPM</td><td>L</td><td>1\t2</td>" + End
            << "Acme" << "4:01PM" << "12" << "old";
        QTest::newRow("blanks trimmed, &amp; decoded")
            << Start + "<td class=n>  Smith &amp; Sons </td><td>t</td>" + End << "Smith & Sons" << "t" << "old" << "old";
        // The last cell has no end tag, so the walk stops and LastSale keeps "old" although "5"
        // stands on the page.
        QTest::newRow("a cell without its end tag ends the walk")
            << Start + "<td>Acme</td><td>t</td><td>L</td><td>5" + End << "Acme" << "t" << "old" << "old";
        // Tabs and line feeds go before the cell tags are made lower case
        // and looked for, a line's CR as it is read; "&nbsp;" goes from the
        // cells' texts only, and "<SUP>" becomes a blank after the cell tags
        // are made lower case.
        QTest::newRow("a tab, a line feed or a CR inside a cell tag joins it")
            << Start + "<t\td>Acme</T\nD><T\tD>4:01PM</t\r\nd><t\rd>L</td><Td>12</T\rd>" + End
            << "Acme" << "4:01PM" << "12" << "old";
        QTest::newRow("&nbsp; or <SUP> inside a cell tag breaks it")
            << Start + "<td>Acme</td><t&nbsp;d>x</td><td>t</td><td>L</td><T<SUP>D>y</td><td>9</td>" + End
            << "Acme" << "t" << "9" << "old";
        QTest::newRow("a spaced end, a nested cell, a longer tag name")
            << Start + "<td>Ac</td >me</td><td><table><tr><td>4:01PM</td></tr></table></td><TDx>L</td>"
                       "<tdx>L</td><td>7</td>" + End
            << "Acme" << "4:01PM" << "7" << "old";
        // 40000 filler bytes put the start marker past offset 32767, which must still be found.
        QTest::newRow("start marker after character 32767")
            << QByteArray(40000, 'x') + Start + six + End << "Acme" << "4:01PM" << "12 3/8" << "12";
    }
    void cells()
    {
        TempProfile profile;
        QFETCH(QByteArray, page);
        writeQuotePage(page);
        seedSet([&](SetRecords &s) { s[0] = filledRecord(); });
        // The returned name must equal what was written into Name.
        const QString result = ParseQuote(QStringLiteral("SYM"));
        QTEST(result, "name");
        QTEST(Sets[0].Name, "name");
        QTEST(Sets[0].LastUpdate, "lastUpdate");
        QTEST(Sets[0].LastSale, "lastSale");
        QTEST(Sets[0].Open, "open");
        // Fields that aren't quote fields must come through unchanged.
        QCOMPARE(Sets[0].Symbol, QStringLiteral("SYM"));
        QCOMPARE(Sets[0].Rating, 2.5f);
        QCOMPARE(Sets[0].LowTarget, 10.0f);
        QCOMPARE(Sets[0].HighTarget, 20.0f);
    }

    // A page with 20 cells fills cells 0 to 19; the later fields keep theirs.
    void shortPageKeepsLaterFields()
    {
        TempProfile profile;
        // With 20 cells the value cells are c3, c5, ... c19: LastSale c3, Open c5, Change c7,
        // PrevClose c9, PctChange c11, High52 c13, Volume c15, Low52 c17, DayHigh c19.
        writeQuotePage(numberedCells(20));
        seedSet([&](SetRecords &s) { s[0] = filledRecord(); });
        QCOMPARE(ParseQuote(QStringLiteral("SYM")), QStringLiteral("c0"));
        const StockRec &r = Sets[0];
        QCOMPARE(r.Volume, QStringLiteral("c15"));
        QCOMPARE(r.Low52, QStringLiteral("c17"));
        QCOMPARE(r.DayHigh, QStringLiteral("c19"));
        for (const QString &f : {r.EPS, r.DayLow, r.PERatio, r.Bid, r.DivPerShare, r.Ask, r.Exchange,
                                 r.LastTradeSize, r.Industry})
            QCOMPARE(f, QStringLiteral("old"));

        // Industry is the 18th value, at cell 3 + 2 * 17 = 37; the cells after it are ignored.
        writeQuotePage(numberedCells(45));
        QCOMPARE(ParseQuote(QStringLiteral("SYM")), QStringLiteral("c0"));
        QCOMPARE(Sets[0].Industry, QStringLiteral("c37"));
    }

    void pagesThatWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("writeFile");
        // No file is written for this row, so ParseQuote finds no cache page at all.
        QTest::newRow("no cache file") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("no start marker") << QByteArray("<td>Acme</td>" + End) << true;
        QTest::newRow("no end marker") << QByteArray(Start + "<td>Acme</td>") << true;
        // The end marker has to come after the start marker; one that only stands before it
        // doesn't count.
        QTest::newRow("end marker only before the start") << QByteArray(End + Start + "<td>Acme</td>") << true;
        // The markers are looked for before tabs and line feeds go.
        QTest::newRow("a tab inside the start marker")
            << QByteArray("<!-- SECTION: single\tstock quote --><td>Acme</td>" + End) << true;
        QTest::newRow("a line feed inside the end marker") << QByteArray(Start + "<td>Acme</td><!--END:\n of insert") << true;
    }
    void pagesThatWriteNothing()
    {
        TempProfile profile;
        QFETCH(QByteArray, page);
        QFETCH(bool, writeFile);
        // Rows with writeFile false leave the cache folder untouched.
        if (writeFile)
            writeQuotePage(page);
        seedSet([&](SetRecords &s) { s[0] = filledRecord(); });
        QCOMPARE(ParseQuote(QStringLiteral("SYM")), QString());
        // The whole record is compared, so a failed parse must not clear any field.
        QCOMPARE(Sets[0], filledRecord());
    }

    // A stock the set does not hold gets nothing, but the name is still
    // given; one in the last record gets its quote.
    void stockNotInTheSet()
    {
        TempProfile profile;
        writeQuotePage(fixturePage(QStringLiteral("BOLT")));
        // Only record 200 holds a symbol; every other record stays default.
        seedSet([](SetRecords &s) { s[200].Symbol = QStringLiteral("BOLT"); });
        // A copy of all records, for proving that a parse for an unknown symbol changes none of
        // them.
        const SetRecords before = Sets;
        // Set to true first, so the false that follows can only come from ParseQuote.
        bool applied = true;
        QCOMPARE(ParseQuote(QStringLiteral("CRWN"), &applied), QStringLiteral("Bolt Electric Corp"));
        QVERIFY(!applied);
        QVERIFY(Sets == before);
        // The same page parsed for the symbol that is held applies it to record 200.
        QCOMPARE(ParseQuote(QStringLiteral("BOLT"), &applied), QStringLiteral("Bolt Electric Corp"));
        QVERIFY(applied);
        QCOMPARE(Sets[200].LastSale, QStringLiteral("12 1/4"));
        // A value of "N/A" is stored as the text it is.
        QCOMPARE(Sets[200].DivPerShare, QStringLiteral("N/A"));
    }
};

QTEST_GUILESS_MAIN(TestQuoteParser)
#include "tst_quoteparser.moc"
