#include "core/DataDir.h"
#include "platform/PathResolver.h"
#include "sheets/symbol/RecentNews.h"
#include "support/RecordingMainWindow.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Every `lines` row and the append test write their page here and parse it from here.
QString pagePath()
{
    return DataDir + QStringLiteral("/Cache/News/Temp.htm");
}

// Parent folders are made first, so a fresh profile needs no setup. A failed open returns from
// this helper through QVERIFY and marks the running test failed.
void writeFile(const QString &name, const QByteArray &bytes)
{
    // Both this helper and fileBytes pass paths through resolvePath, so the file written and the
    // file compared are the same one.
    const QString path = resolvePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The file's bytes; "<none>" when it does not exist.
QByteArray fileBytes(const QString &path)
{
    QFile f(resolvePath(path));
    // The marker lets a data row expect "no file" in the same column as real output.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A quote page whose recent-news table holds the rows given.
QByteArray newsPage(const QByteArray &rows)
{
    // A one-row quote table comes before the marker. The news rows sit in a table nested in
    // another table's cell, which is the shape the parser needs (see "marker with only one table
    // under it").
    return "<html><body><table><tr><td>ACME</td><td>45 3/8</td></tr></table>\r\n"
           "<b>Recent News</b><table><tr><td><table>" + rows + "</table></td></tr></table>\r\n</body></html>\r\n";
}

} // namespace

class TestRecentNews : public QObject
{
    Q_OBJECT

private slots:
    // The fixture quote page gives these lines, byte for byte.
    void fixturePage()
    {
        TempProfile profile;
        const QString page = qEnvironmentVariable("BW_SOURCE_DIR") + QStringLiteral("/tests/fixtures/site/q/s=ACME.html");
        const QString news = headlineFilePath(QStringLiteral("ACME"));
        // The parse appends into this folder, so the test makes the folder beforehand.
        QDir().mkpath(DataDir + QStringLiteral("/Cache/News"));
        ParseRecentNews(QStringLiteral("ACME"), page, news);
        // Each line is a double quote, then a blank before each cell's text, then "#link#" for the
        // fifth cell's link, then a semicolon, a double quote and CRLF. The third row has no link,
        // so it has no #...# part.
        QCOMPARE(fileBytes(news),
                 QByteArray("\" Fri Dec 3 4:12PM ACME  #http://news.example.com/s/991203/acme1.html#"
                            " Acme wins Navy contract for deck cranes Business Wire;\"\r\n"
                            "\" Fri Dec 3 9:30AM ACME  #http://news.example.com/s/991203/acme2.html#"
                            " Acme & Bolt to share \"smart\" crane patents Reuters;\"\r\n"
                            "\" Thu Dec 2 5:45PM ACME  Acme Widgets declares quarterly dividend;\"\r\n"
                            "\" Wed Dec 1 11:05AM ACME  #http://news.example.com/s/991201/acme3.html#"
                            " Acme Widgets to present at machinery conference;\"\r\n"));
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("lines");

        QTest::newRow("link in the fifth cell")
            << newsPage("<tr><td>a</td><td>b</td><td>c</td><td>d</td><td><a href=\"http://n/1.html\">e</a></td></tr>")
            << QByteArray("\" a b c d #http://n/1.html# e;\"\r\n");
        QTest::newRow("fifth cell without a link")
            << newsPage("<tr><td>a</td><td>b</td><td>c</td><td>d</td><td>e</td></tr>")
            << QByteArray("\" a b c d e;\"\r\n");
        // Only the fifth cell's href is written. The links in the first and sixth cells are
        // dropped, but their text stays.
        QTest::newRow("links in other cells are not taken")
            << newsPage("<tr><td><a href=\"http://n/0\">a</a></td><td>b</td><td>c</td><td>d</td><td>e</td>"
                        "<td><a href=\"http://n/5\">f</a></td></tr>")
            << QByteArray("\" a b c d e f;\"\r\n");
        // "a - <i>Wire</i>" splits into two cells, "a" and "Wire". The linked "d" therefore
        // becomes the fifth cell, and its link is taken.
        QTest::newRow("headline - source in italics is two cells")
            << newsPage("<tr><td>a - <i>Wire</i></td><td>b</td><td>c</td><td><a href=\"http://n/2\">d</a></td></tr>")
            << QByteArray("\" a Wire b c #http://n/2# d;\"\r\n");
        // The first cell trims to empty but still gets its leading blank. That blank and the
        // second cell's blank give the two blanks before "Smith".
        QTest::newRow("&#187; removed, &amp; decoded, blanks trimmed")
            << newsPage("<TR><TD> &#187; </TD><TD> Smith &amp; Sons </TD></TR>")
            << QByteArray("\"  Smith & Sons;\"\r\n");
        // A row with no cells still writes a line: quote, semicolon, quote.
        QTest::newRow("a row without cells")
            << newsPage("<tr></tr><tr><td>x</td></tr>") << QByteArray("\";\"\r\n\" x;\"\r\n");
        // Lower-case th is not read as a cell, so the second row gives an empty line.
        QTest::newRow("TH and Th are cells, th is not")
            << newsPage("<TR><TH>a</TH><Th>b</Th></TR><tr><th>c</th></tr>")
            << QByteArray("\" a b;\"\r\n\";\"\r\n");
        QTest::newRow("a double quote is written as it is")
            << newsPage("<tr><td>say \"hi\"</td></tr>") << QByteArray("\" say \"hi\";\"\r\n");
        // The CRLFs are removed without adding a blank, while the blank before "three" is kept.
        QTest::newRow("a headline broken over lines is joined")
            << newsPage("<tr><td>one\r\ntwo\r\n three</td></tr>") << QByteArray("\" onetwo three;\"\r\n");
        // Text keeps its letter case; only tag names are made lower case.
        QTest::newRow("words in capitals are not tags")
            << newsPage("<TR><TD>Thu: TRADE TALKS AT THE TD BANK</TD></TR>")
            << QByteArray("\" Thu: TRADE TALKS AT THE TD BANK;\"\r\n");
        // Two blanks are one blank, not none.
        QTest::newRow("runs of blanks collapse to one")
            << newsPage("<tr><td>two  blanks,\tthree   blanks</td></tr>")
            << QByteArray("\" two blanks,three blanks;\"\r\n");
        // Tabs, line feeds and blanks go before the tag names are made
        // lower case, "&#187;" after; a line's CR as it is read.
        QTest::newRow("a tab, a line feed or a CR inside a table tag joins it")
            << newsPage("<t\tr><T\nD>a</t\td><t\rd>b</T\r\nD></T\tR>")
            << QByteArray("\" a b;\"\r\n");
        // The entity is removed after tag names are lower-cased. "<t&#187;d>" becomes "<td>" and
        // is a cell, but "<T&#187;D>" becomes "<TD>" too late and is not, so b is lost.
        QTest::newRow("&#187; inside a tag joins a lower-case one only")
            << newsPage("<tr><t&#187;d>a</td><T&#187;D>b</TD><td>c</t&#187;d></tr>")
            << QByteArray("\" a c;\"\r\n");
        // "<td  class=x>" still opens a cell once its blanks collapse. "<t  d>" becomes "<t d>",
        // which is no cell, so b is lost.
        QTest::newRow("a blank inside a tag name breaks it, blanks in a tag are one")
            << newsPage("<tr><td  class=x>a</td><t  d>b</td><td>c</td ></td></tr>")
            << QByteArray("\" a c;\"\r\n");
        // Collapsed blanks, a removed tab and a removed "&#187;" each leave the text as "x - <i>",
        // which splits into two cells. Three such cells therefore give six.
        QTest::newRow("headline - source made by the clean-up")
            << newsPage("<tr><td>a  -  <i>W</i></td><td>b -\t <i>X</i></td><td>c - &#187;<i>Y</i></td></tr>")
            << QByteArray("\" a W b X c Y;\"\r\n");
        // A td opened inside a cell gives one cell "a". "<tdx>" starts a cell, while "<TDx>" does
        // not.
        QTest::newRow("a nested cell, a longer tag name")
            << newsPage("<tr><td><b><td>a</b></td><tdx>b</td><TDx>c</td></tr>")
            << QByteArray("\" a b;\"\r\n");
        // Removing "&#187;" and collapsing the two blanks leaves "Recent News", so the marker is
        // found.
        QTest::newRow("the marker joined by the clean-up")
            << QByteArray("<html>Recent&#187;  News<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table></html>")
            << QByteArray("\" x;\"\r\n");
        // Parsing stops at the row with no "</tr>". Rows already read are still written.
        QTest::newRow("an unclosed row ends the file")
            << newsPage("<tr><td>a</td></tr><tr><td>b</td>") << QByteArray("\" a;\"\r\n");
        // A cell left open at "</tr>" stops the parse at that row. The complete row after it is
        // not read either.
        QTest::newRow("an unclosed cell ends the file before its row")
            << newsPage("<tr><td>a</td></tr><tr><td>b</td><td>c</tr><tr><td>d</td></tr>")
            << QByteArray("\" a;\"\r\n");
        // The html tags are matched in upper and mixed case.
        QTest::newRow("HTML and Html tags")
            << QByteArray("<HTML>Recent News<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table></Html>")
            << QByteArray("\" x;\"\r\n");

        // Pages that give no headline file at all.
        QTest::newRow("no <html>") << QByteArray("Recent News<table><table><tr><td>x</td></tr></table></html>")
                                   << QByteArray("<none>");
        QTest::newRow("no </html>") << QByteArray("<html>Recent News<table><table><tr><td>x</td></tr></table>")
                                    << QByteArray("<none>");
        // Without its marker a page has no recent news; another table is not taken.
        QTest::newRow("no Recent News marker")
            << QByteArray("<html><table><tr><td>q</td></tr></table><table><tr><td>x</td></tr></table></html>")
            << QByteArray("<none>");
        // The marker must be followed by a table. The one before it is not used.
        QTest::newRow("marker without a table under it")
            << QByteArray("<html><table><tr><td>q</td></tr></table>Recent News <p>none</p></html>")
            << QByteArray("<none>");
        // One table under the marker is not enough, because the rows must be in a nested table.
        QTest::newRow("marker with only one table under it")
            << QByteArray("<html><table><tr><td>q</td></tr></table>Recent News<table><tr><td>x</td></tr></table></html>")
            << QByteArray("<none>");
        QTest::newRow("table not closed")
            << QByteArray("<html>Recent News<table><tr><td><table><tr><td>x</td></tr></html>") << QByteArray("<none>");
        // A news table with no rows makes no file at all, not an empty one.
        QTest::newRow("table without rows") << newsPage("") << QByteArray("<none>");
        // The tab is removed, not turned into a blank, leaving "RecentNews". The marker is then
        // not found.
        QTest::newRow("the marker broken by a tab")
            << QByteArray("<html>Recent\tNews<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table></html>")
            << QByteArray("<none>");
    }
    // Each row starts from a fresh profile, so no headline file exists before the parse.
    void lines()
    {
        TempProfile profile;
        QFETCH(QByteArray, page);
        writeFile(pagePath(), page);
        const QString news = headlineFilePath(QStringLiteral("ACME"));
        ParseRecentNews(QStringLiteral("ACME"), pagePath(), news);
        // QTEST compares against the "lines" column of the current data row.
        QTEST(fileBytes(news), "lines");
    }

    // Lines are appended to what the file holds; a missing page adds nothing.
    void appendsToTheFile()
    {
        TempProfile profile;
        const QString news = headlineFilePath(QStringLiteral("ACME"));
        writeFile(news, "\" old;\"\r\n");
        writeFile(pagePath(), newsPage("<tr><td>new</td></tr>"));
        ParseRecentNews(QStringLiteral("ACME"), pagePath(), news);
        // A page that does not exist must neither add lines nor clear the file.
        ParseRecentNews(QStringLiteral("ACME"), DataDir + QStringLiteral("/Cache/News/missing.htm"), news);
        QCOMPARE(fileBytes(news), QByteArray("\" old;\"\r\n\" new;\"\r\n"));
    }

    void historicalData()
    {
        TempProfile profile;
        RecordingMainWindow window;
        // The grid starts with five rows, so ending with three shows that the fill sets the row
        // count itself.
        window.grid.setRows(5);
        writeFile(DataDir + QStringLiteral("/Cache/DataSheet/giltf historical data.htm"),
                  "<html><XMP>Date Close\r\n1 Dec 99 101.2\r\n</XMP></html>\r\n");
        FG_HistoricalData();
        QCOMPARE(window.grid.Rows(), 3);
        // The XMP block's text lands in one cell as it stands, CRLFs included.
        QCOMPARE(window.grid.TextMatrix(2, 0), QStringLiteral("Date Close\r\n1 Dec 99 101.2\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestRecentNews)
#include "tst_recentnews.moc"
