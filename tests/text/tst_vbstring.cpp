/*
 * Checks the vb:: string and number primitives against fixed cases. These are the searches InStr
 * and InStrRev, the cuts Mid, Left, Right and Len, Replace, the trims, Split, Val, and the CInt
 * and CLng conversions. Each data-driven slot builds its rows in a _data method and compares one
 * call per row. Argument failures arrive as vb::Error exceptions, whose number and description the
 * tests read. One slot sweeps every start position of a sample page and requires InStr to match a
 * reference built on QString::indexOf.
 */
#include "text/VbString.h"

#include <QtTest>

// The primitives' edge rules: 1-based positions, 0 for "not found", error 5
// for invalid cuts, and the points where a plain Qt call would differ.
class TestVbString : public QObject
{
    Q_OBJECT

private slots:
    void inStr_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("expected");
        QTest::newRow("first char") << 1 << "<td>x" << "<" << 1;
        QTest::newRow("absent") << 1 << "abc" << "d" << 0;
        // A match exactly at the start position counts: from 3 in "abcabc", "c" is found at 3.
        QTest::newRow("from start, match at start") << 3 << "abcabc" << "c" << 3;
        QTest::newRow("from start skips earlier") << 4 << "abcabc" << "c" << 6;
        QTest::newRow("case-sensitive") << 1 << "<TD>" << "<td" << 0;
        // A start one past the last character returns 0 rather than raising an error.
        QTest::newRow("start past end") << 7 << "abcabc" << "c" << 0;
        // An empty find returns the start itself: 2 here.
        QTest::newRow("empty find gives start") << 2 << "abc" << "" << 2;
        // With s empty, even an empty find gives 0, since start 1 already lies past the end.
        QTest::newRow("empty s") << 1 << "" << "" << 0;
    }
    void inStr()
    {
        QFETCH(int, start);
        QFETCH(QString, s);
        QFETCH(QString, find);
        QFETCH(int, expected);
        QCOMPARE(vb::InStr(start, s, find), expected);
    }

    // Texts are found by a search of their own: at every start of a
    // markup-like page, each text (tag words, partial matches, a match at
    // the very end, a whole cell) lands where the plain search lands.
    void inStrAgreesWithThePlainSearchEverywhere()
    {
        const QString page = QStringLiteral("<tr><td>TT</td><td class=\"a\">Show 12</td></tr><TD>td>d<tRtr");
        const QStringList finds = {"<", "tr", "<td", "</td>", "Show", "TD>", "td>d", "d<tR", "rtr", "<tRtr",
                                   "Show 1", "tt", "\"a\">", "zz", "r<", "tRtrX",
                                   "<td class=\"a\">Show 12</td>"};
        for (const QString &find : finds)
            for (int start = 1; start <= page.size() + 1; ++start) {
                // indexOf is 0-based and gives -1 when absent, so adding 1 yields InStr's 1-based
                // position or 0. For example, "<" from start 1 gives indexOf 0, then 1. A start
                // past the last character is taken as not found.
                const int plain = start > page.size() ? 0 : int(page.indexOf(find, start - 1)) + 1;
                QVERIFY2(vb::InStr(start, page, find) == plain,
                         qPrintable(QStringLiteral("\"%1\" from %2").arg(find).arg(start)));
            }
    }

    void inStrRev_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // A start of -1 searches the whole text, so the last "bc" at 5 is found.
        QTest::newRow("last") << "abcabc" << "bc" << -1 << 5;
        // The match must end by position start: "bc" at 5 would end at 6, past 5, so the earlier
        // one at 2 is returned.
        QTest::newRow("must fit before start") << "abcabc" << "bc" << 5 << 2;
        // With start 6, the "bc" ending exactly at 6 fits and gives 5.
        QTest::newRow("ends at start") << "abcabc" << "bc" << 6 << 5;
        QTest::newRow("absent") << "abc" << "x" << -1 << 0;
        // A start past the length gives 0, not an error.
        QTest::newRow("start past end") << "abc" << "a" << 4 << 0;
    }
    void inStrRev()
    {
        QFETCH(QString, s);
        QFETCH(QString, find);
        QFETCH(int, start);
        QFETCH(int, expected);
        QCOMPARE(vb::InStrRev(s, find, start), expected);
    }

    void cuts()
    {
        const QString s = QStringLiteral("abcdef");
        QCOMPARE(vb::Mid(s, 1, 2), QStringLiteral("ab"));
        // A length running past the end is clipped: from 5, ten characters of "abcdef" give "ef".
        QCOMPARE(vb::Mid(s, 5, 10), QStringLiteral("ef"));
        // A start one past the end gives an empty string, not error 5.
        QCOMPARE(vb::Mid(s, 7, 1), QString());
        QCOMPARE(vb::Mid(s, 3), QStringLiteral("cdef"));
        QCOMPARE(vb::Mid(s, 3, 0), QString());
        // Left with a count beyond the length returns the whole text.
        QCOMPARE(vb::Left(s, 10), s);
        QCOMPARE(vb::Right(s, 2), QStringLiteral("ef"));
        QCOMPARE(vb::Len(s), 6);
    }

    // A search that found nothing (0) makes the next cut fail with error 5.
    void invalidCutsRaiseError5_data()
    {
        // which picks one of the seven invalid calls in the switch below, so each gets its own
        // row.
        QTest::addColumn<int>("which");
        QTest::newRow("Mid start 0") << 0;
        QTest::newRow("Mid negative length") << 1;
        QTest::newRow("Mid(start) 0") << 2;
        QTest::newRow("Left negative") << 3;
        QTest::newRow("Right negative") << 4;
        QTest::newRow("InStr start 0") << 5;
        QTest::newRow("InStrRev start 0") << 6;
    }
    void invalidCutsRaiseError5()
    {
        QFETCH(int, which);
        const QString s = QStringLiteral("abc");
        try {
            switch (which) {
            case 0: vb::Mid(s, 0, 1); break;
            case 1: vb::Mid(s, 2, -1); break;
            case 2: vb::Mid(s, 0); break;
            case 3: vb::Left(s, -1); break;
            case 4: vb::Right(s, -1); break;
            case 5: vb::InStr(0, s, QStringLiteral("a")); break;
            case 6: vb::InStrRev(s, QStringLiteral("a"), 0); break;
            }
            // This is reached only if the call returned normally, which counts as a failure.
            QFAIL("no error raised");
        } catch (const vb::Error &e) {
            // Both the number and the exact description are checked.
            QCOMPARE(e.number, 5);
            QCOMPARE(e.description, QStringLiteral("Invalid procedure call or argument"));
        }
    }

    void replaceTrimSplit()
    {
        // An empty find must not insert between characters (QString::replace would).
        QCOMPARE(vb::Replace(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
        QCOMPARE(vb::Replace(QStringLiteral("<TD><td>"), QStringLiteral("<TD"), QStringLiteral("<td")),
                 QStringLiteral("<td><td>"));
        // Matches are taken left to right without overlap, so "aaa" with "aa"→"b" gives "ba", not
        // "bb".
        QCOMPARE(vb::Replace(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("ba"));
        // Trim removes blanks only.
        QCOMPARE(vb::Trim(QStringLiteral("  \tx \n  ")), QStringLiteral("\tx \n"));
        QCOMPARE(vb::LTrim(QStringLiteral("  x ")), QStringLiteral("x "));
        QCOMPARE(vb::RTrim(QStringLiteral("  x ")), QStringLiteral("  x"));
        // An empty text splits into no pieces, not one empty piece.
        QCOMPARE(vb::Split(QString(), QStringLiteral(";")), QStringList());
        // Pieces between neighbouring delimiters, and after a trailing one, are kept as empty
        // strings: "a;;b;" splits into four pieces.
        QCOMPARE(vb::Split(QStringLiteral("a;;b;"), QStringLiteral(";")),
                 (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}));
        // An empty delimiter returns the whole text as one piece.
        QCOMPARE(vb::Split(QStringLiteral("a;b"), QString()), QStringList{QStringLiteral("a;b")});
    }

    void val_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "12.5" << 12.5;
        QTest::newRow("trailing text") << "12.5%" << 12.5;
        // Blanks between digits are skipped: " 1 615 198th" reads as 1615198, stopping at 't'.
        QTest::newRow("blanks inside") << " 1 615 198th Street" << 1615198.0;
        // Tab and line feed are skipped like blanks: "\t-3\n.5x" reads as -3.5.
        QTest::newRow("tab and line feed") << "\t-3\n.5x" << -3.5;
        // The blank is skipped and reading stops at '/', so "12 3/8" gives 123, not a fraction.
        QTest::newRow("fraction stops at slash") << "12 3/8" << 123.0;
        QTest::newRow("exponent") << "1.5E2abc" << 150.0;
        // D marks an exponent as E does: 2D3 is 2×10³ = 2000.
        QTest::newRow("D exponent") << "2D3" << 2000.0;
        // An E with no digits after it is not an exponent, so "7Every" reads as 7.
        QTest::newRow("E without digits") << "7Every" << 7.0;
        QTest::newRow("no digits") << "N/A" << 0.0;
        // A sign alone reads as 0.
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("leading point") << ".75" << 0.75;
    }
    void val()
    {
        QFETCH(QString, s);
        QFETCH(double, expected);
        QCOMPARE(vb::Val(s), expected);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("s");
        // A thrown error is stored as its negated number, so one int column holds both outcomes:
        // -13 for text that is not a number and -6 for overflow, as the row names give.
        QTest::addColumn<int>("expected"); // or -error number
        QTest::addColumn<bool>("sixteenBit");
        QTest::newRow("plain") << " 12 " << 12 << false;
        // Halves round to even: 2.5 gives 2, and 3.5 gives 4.
        QTest::newRow("half to even down") << "2.5" << 2 << false;
        QTest::newRow("half to even up") << "3.5" << 4 << false;
        QTest::newRow("negative") << "-7" << -7 << false;
        QTest::newRow("not a number") << "3a" << -13 << false;
        QTest::newRow("empty") << "" << -13 << false;
        QTest::newRow("infinity is not a number") << "inf" << -13 << false;
        // sixteenBit selects CInt, and 32768 is one past the 16-bit maximum of 32767.
        QTest::newRow("16-bit overflow") << "32768" << -6 << true;
        QTest::newRow("16-bit max") << "32767" << 32767 << true;
        // 3000000000 exceeds the 32-bit range that CLng is tested against.
        QTest::newRow("32-bit overflow") << "3000000000" << -6 << false;
    }
    void wholeNumbers()
    {
        QFETCH(QString, s);
        QFETCH(int, expected);
        QFETCH(bool, sixteenBit);
        int got = 0;
        try {
            got = sixteenBit ? vb::CInt(s) : vb::CLng(s);
        } catch (const vb::Error &e) {
            // Negating the number lets the comparison below check error rows and value rows alike.
            got = -e.number;
        }
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestVbString)
#include "tst_vbstring.moc"
