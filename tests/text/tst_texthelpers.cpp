/*
 * Tests the HTML text helpers and the cache-file reader. HtmlText takes either the text after the
 * first '>', with tags removed, or a double-quoted href target. GetTableOf and GetTable cut the
 * n-th table out of a page, and ReadFile reads a cache file as one character per byte. HtmlText
 * and GetTable can change the string they are given, so the data-driven tests check both the
 * returned value and what the argument holds afterwards. ReadFile is exercised inside a
 * TempProfile.
 */
#include "core/DataDir.h"
#include "platform/Latin1File.h"
#include "support/TempProfile.h"
#include "text/TextHelpers.h"

#include <QFile>
#include <QtTest>

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void htmlText_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<bool>("br");
        QTest::addColumn<bool>("amp");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("sAfter");
        // The text starts after the first '>'; the unclosed "</td" at the end is dropped as a tag,
        // so ">abc</td" gives "abc".
        QTest::newRow("cell rest") << ">abc</td" << false << false << false << "abc" << ">abc</td";
        // With no '>' there is no text to take, so the result is empty and s is untouched.
        QTest::newRow("no > seen") << "abc" << false << false << false << "" << "abc";
        // Tags such as <b> vanish, but "&nbsp;" stays as written, because only the amp flag
        // decodes an entity.
        QTest::newRow("tags stripped, nbsp kept")
            << " align=right>&nbsp;1<b>2</b></td" << false << false << false << "&nbsp;12"
            << " align=right>&nbsp;1<b>2</b></td";
        // With br set, only lower-case "<br>" becomes CRLF, and that change is written back into
        // s. "<BR>" stays in s and is stripped from the result as an ordinary tag.
        QTest::newRow("lower-case br only") << ">a<br>b<BR>c" << true << false << false << "a\r\nbc"
                                            << ">a\r\nb<BR>c";
        QTest::newRow("br kept when not asked") << ">a<br>b" << false << false << false << "ab" << ">a<br>b";
        // The amp flag decodes "&amp;" alone, not "&lt;", and the decoded form is also written
        // back into s.
        QTest::newRow("amp") << ">A &amp; B &lt;" << false << true << false << "A & B &lt;" << ">A & B &lt;";
        // With link set, the result is the href target instead of the page text.
        QTest::newRow("link lower case") << "<a href=\"http://x.test/a.html\">News</a>" << false << false << true
                                         << "http://x.test/a.html" << "<a href=\"http://x.test/a.html\">News</a>";
        QTest::newRow("link upper case") << "x<A HREF=\"/q?s=AB\">AB</A>" << false << false << true << "/q?s=AB"
                                         << "x<A HREF=\"/q?s=AB\">AB</A>";
        QTest::newRow("link mixed case") << "<A Href=\"t\">" << false << false << true << "t" << "<A Href=\"t\">";
        QTest::newRow("link with amp") << "<a href=\"/p?a=1&amp;b=2\">" << false << true << true << "/p?a=1&b=2"
                                       << "<a href=\"/p?a=1&b=2\">";
        // Only double-quoted targets are read, so a single-quoted one gives an empty result.
        QTest::newRow("single-quoted link") << "<a href='x'>y</a>" << false << false << true << ""
                                            << "<a href='x'>y</a>";
        QTest::newRow("no link, no stripping") << ">plain" << false << false << true << "" << ">plain";
        QTest::newRow("empty target cut") << "<a href=\">x" << false << false << true << "" << "<a href=\">x";
        QTest::newRow("empty quoted target") << "<a href=\"\">x" << false << false << true << ""
                                             << "<a href=\"\">x";
        // "<a HREF" is not one of the writings read, and the unquoted href=y is skipped, so the
        // first target taken is "z".
        QTest::newRow("link after an unread writing") << "<a HREF=\"x\"><A href=y><a href=\"z\">" << false << false
                                                      << true << "z" << "<a HREF=\"x\"><A href=y><a href=\"z\">";
        // Inside the returned target, "a href" and "A Href" both come back as "A href", while s
        // itself stays as it was.
        QTest::newRow("link target holding a writing") << "<A HREF=\"/p?a href=A Href\">" << false << false << true
                                                       << "/p?A href=A href" << "<A HREF=\"/p?a href=A Href\">";
        // A quote never closed before the end yields no target.
        QTest::newRow("link cut at the page's end") << "<a href=\"/p" << false << false << true << ""
                                                    << "<a href=\"/p";
    }
    void htmlText()
    {
        QFETCH(QString, s);
        QFETCH(bool, br);
        QFETCH(bool, amp);
        QFETCH(bool, link);
        QFETCH(QString, result);
        QFETCH(QString, sAfter);
        // The result and the argument's later state are checked separately, because a correct
        // result can still come with an unexpected rewrite of s.
        QCOMPARE(HtmlText(s, br, amp, link), result);
        QCOMPARE(s, sAfter);
    }

    void getTable_data()
    {
        // The page nests table 2 inside table 1, with openings in three letter cases, so counting
        // and cutting can be told apart.
        const QString page = QStringLiteral("<p><Table 1><tr><td><TABLE 2>x</table></td></tr></table>"
                                            "<table 3>y</table></p>");
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // Table 1 is cut at the first "</table>", which closes the inner table, and its openings
        // come back lower-cased.
        QTest::newRow("first, cut at inner close") << page << 1 << "<table 1><tr><td><table 2>x";
        // Table 2 lies inside table 1 and is not counted, so the second table is the one opened by
        // "<table 3>".
        QTest::newRow("second is after first close") << page << 2 << "<table 3>y";
        // Asking for a third table on a page that yields only two gives an empty string, as zero
        // and negative counts do.
        QTest::newRow("too few tables") << page << 3 << "";
        QTest::newRow("zero") << page << 0 << "";
        QTest::newRow("negative") << page << -1 << "";
        // Closing tags are matched in lower case only, so "</TABLE>" leaves the table unfound.
        QTest::newRow("upper-case close not found") << "<TABLE>a</TABLE>" << 1 << "";
        QTest::newRow("no table") << "<p>none</p>" << 1 << "";
        // Only "<TABLE" and "<Table" are lowered; "<TaBLE" keeps its letters.
        QTest::newRow("openings inside the table, other cases kept")
            << "<TABLE a><Table b><TaBLE c><table d>x</table>" << 1 << "<table a><table b><TaBLE c><table d>x";
        // A partial "<TABL" after the table's end does not disturb the cut.
        QTest::newRow("an opening cut at the page's end")
            << "<TABLE a>x</table><p>and more words after it<TABL" << 1 << "<table a>x";
    }
    void getTable()
    {
        QFETCH(QString, html);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QString before = html;
        // Read from a page left as it is, the same table.
        QCOMPARE(GetTableOf(html, short(n)), expected);
        QCOMPARE(html, before);
        // Cut out of a page the caller hands over, the same table.
        QCOMPARE(GetTableOf(QString(html), short(n)), expected);
        QCOMPARE(GetTable(html, short(n)), expected);
        // The caller's page has its opening tags rewritten, nothing else.
        before.replace(QStringLiteral("<TABLE"), QStringLiteral("<table"));
        before.replace(QStringLiteral("<Table"), QStringLiteral("<table"));
        QCOMPARE(html, before);
    }

    void readFile()
    {
        TempProfile profile;
        // A missing cache file gives a null QString rather than an error.
        QCOMPARE(ReadFile(DataDir + QStringLiteral("\\Cache\\DataSheet\\missing.Sh")), QString());

        // Every byte value, Ctrl-Z included, reads as one character.
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
        // The file is written with a forward slash and "page.Sh"…
        QFile f(DataDir + QStringLiteral("/page.Sh"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // …and read back with backslashes and "PAGE.sh", so ReadFile must resolve both the
        // separators and the letter case.
        const QString text = ReadFile(DataDir + QStringLiteral("\\PAGE.sh"));
        // 256 bytes must give 256 characters, byte b reading as code unit b, so no byte is
        // dropped, merged or treated as an end of file.
        QCOMPARE(text.size(), 256);
        for (int b = 0; b < 256; ++b)
            QCOMPARE(text.at(b).unicode(), char16_t(b));
    }
};

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
