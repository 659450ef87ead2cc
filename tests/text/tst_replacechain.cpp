#include "text/CharScan.h"
#include "text/ReplaceChain.h"
#include "text/TextHelpers.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

using Steps = QList<std::pair<QString, QString>>;

QString oneByOne(QString text, const Steps &steps)
{
    for (const auto &[from, to] : steps)
        if (!from.isEmpty())
            text.replace(from, to, Qt::CaseSensitive);
    return text;
}

QString randomText(QRandomGenerator &random, const QString &letters, int maxLength)
{
    QString text;
    const int length = random.bounded(maxLength + 1);
    for (int i = 0; i < length; ++i)
        text += letters.at(random.bounded(int(letters.size())));
    return text;
}

} // namespace

class TestReplaceChain : public QObject
{
    Q_OBJECT

private slots:
    // The chain gives what its steps give one by one, whichever steps it
    // does in one pass: the sheets' own chains on texts that provoke their
    // order, then random chains over few letters on random texts.
    void sameAsStepByStep()
    {
        const Steps tags = {{"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"},  {"Tr", "tr"},
                            {"TD", "td"},       {"Td", "td"},       {"TH", "td"},  {"Th", "td"},
                            {"&#187;", ""},     {"</tr></table>", ""},
                            {"<table x><tr>", "</td>"},
                            {"<tr WIDtd=1><td>x</td></tr>", ""}};
        const Steps filings = {{"\t", " "}, {"TABLE", "table"}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"Tr", "tr"},
                               {":", "</td><td>"}, {"<A HREF=", "<>"}, {"ALT=\"F\">", "<>"}, {"/A", ""}};
        const QStringList pages = {
            "<TR WIDTH=1><TD>x</TD></TR><TABLE x><TR>WIDTH TTHH &#187&#187;; </TR></TABLE>",
            "<TABLE x><Tr WIDTh=1><Td>x</Td></Tr></Table>a:b<A HREF=\"x\"ALT=\"F\">/A/A:/A TRANSOCEAN\tTHE",
            "<tr WIDTH=1><td>x</td></tr><tr WIDTH=1><TH>x</Th></TR></tr></TABLE>",
        };
        // A deletion after a step whose output holds its letters, and
        // whose deletions make the other step's text.
        const Steps fonts = {{"</font></font>", "</font>"}, {"ii", ""}, {"Xi", "X"}};
        const QStringList fontPages = {"</font></font></font>iii</fo</font>ii</font>nt>Xii</fo</font>i",
                                       "</fiont></font></font></font>iXi", "ii</font></font>ii"};
        for (const Steps &steps : {tags, filings, fonts})
            for (const QString &page : pages + fontPages)
                QCOMPARE(ReplaceChain(steps).apply(page), oneByOne(page, steps));

        QRandomGenerator random(20261210);
        const QString letters = QStringLiteral("abAB<>\x0101");
        for (int round = 0; round < 20000; ++round) {
            Steps steps;
            const int count = 1 + random.bounded(5);
            for (int s = 0; s < count; ++s)
                steps << std::pair{randomText(random, letters, 3), randomText(random, letters, 3)};
            const QString text = randomText(random, letters, 24);
            const QString expected = oneByOne(text, steps);
            const ReplaceChain chain(steps);
            if (chain.apply(text) != expected) {
                QString said;
                for (const auto &[from, to] : steps)
                    said += QStringLiteral("[%1->%2]").arg(from, to);
                QFAIL(qPrintable(QStringLiteral("%1 on \"%2\"").arg(said, text)));
            }
            QString appended = QStringLiteral("x");
            chain.appendTo(appended, text);
            QCOMPARE(appended, QStringLiteral("x") + expected);
        }
        // Longer texts, where a pass's steps are found many times each.
        for (int round = 0; round < 3000; ++round) {
            Steps steps;
            for (int s = 2 + random.bounded(2); s > 0; --s)
                steps << std::pair{randomText(random, letters, 4), randomText(random, letters, 2)};
            const QString text = randomText(random, letters, 160);
            QCOMPARE(ReplaceChain(steps).apply(text), oneByOne(text, steps));
        }
    }

    // Inside the tags only, each tag through the whole chain; an unclosed
    // tag runs to the end.
    void replaceInTags()
    {
        const QList<std::pair<QString, QString>> steps = {{"TD", "td"}, {"TH", "th"}, {"<td", "<cell"}};
        QCOMPARE(ReplaceInTags("<TD>THOMPSON TD</TD><TH x", steps), QStringLiteral("<cell>THOMPSON TD</td><th x"));
        QCOMPARE(ReplaceInTags("no tags, TD", steps), QStringLiteral("no tags, TD"));
        QCOMPARE(ReplaceInTags("a>TD<TD", steps), QStringLiteral("a>TD<cell"));
        const QList<std::pair<QString, QString>> letters = {{"TD", "td"}, {"TH", "th"}};
        QCOMPARE(ReplaceInTags("<TD>THOMPSON TD</TD><TH x", letters), QStringLiteral("<td>THOMPSON TD</td><th x"));

        // Random texts and chains against each tag cut out and changed on its own;
        // every fourth chain without brackets, over more first letters than
        // the tags' search looks for at once or fewer, on longer texts; and
        // every fourth without brackets writing no more than it finds, over
        // letters whose removal joins others (rewritten over the text).
        QRandomGenerator random(1210);
        for (int round = 0; round < 8000; ++round) {
            const bool wide = round % 4 == 0, shrinking = round % 4 == 1;
            const QString finds = wide ? QStringLiteral("abcdeT") : shrinking ? QStringLiteral("abT") : QStringLiteral("ab<>");
            Steps chain;
            const int count = 1 + random.bounded(wide ? 7 : 4);
            for (int s = 0; s < count; ++s) {
                const QString from = randomText(random, finds, 3);
                chain << std::pair{from, shrinking ? randomText(random, QStringLiteral("aT"), int(from.size()))
                                         : round % 2 ? randomText(random, QStringLiteral("ab<>"), 3)
                                                     : randomText(random, QStringLiteral("AB"), int(from.size()))};
                if (round % 2 == 0)
                    chain.last().second = chain.last().second.leftJustified(from.size(), u'A', true);
            }
            const QString text = randomText(random, finds + QStringLiteral("<>"), wide ? 90 : 30);
            QString expected;
            qsizetype copied = 0;
            for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', copied)) {
                const qsizetype close = text.indexOf(u'>', open);
                const qsizetype end = close < 0 ? text.size() : close + 1;
                expected += text.mid(copied, open - copied) + oneByOne(text.mid(open, end - open), chain);
                copied = end;
            }
            expected += text.mid(copied);
            QCOMPARE(ReplaceInTags(text, chain), expected);
        }
    }

    // The letter and text scans against the library's search, from every
    // start, over texts long enough for the scans' eight-at-a-time reads
    // and their ends.
    void scansFindWhatTheLibraryFinds()
    {
        QRandomGenerator random(1213);
        for (int round = 0; round < 3000; ++round) {
            const QString text = randomText(random, QStringLiteral("<td/>"), 40);
            QString needle = randomText(random, QStringLiteral("<td/>"), 5);
            const auto *t = reinterpret_cast<const char16_t *>(text.utf16());
            for (qsizetype from = 0; from <= text.size(); ++from) {
                QCOMPARE(scanForText(t, from, text.size(), reinterpret_cast<const char16_t *>(needle.utf16()),
                                     needle.size()),
                         needle.isEmpty() ? from : text.indexOf(needle, from));
                QCOMPARE(scanFor(t, from, text.size(), u'/'), text.indexOf(u'/', from));
                const QStringView letters = QStringView(u"d/>").first(1 + round % 3);
                qsizetype any = -1;
                for (QChar c : letters)
                    if (const qsizetype at = text.indexOf(c, from); at >= 0 && (any < 0 || at < any))
                        any = at;
                QCOMPARE(AnyLetterScan(letters.utf16(), letters.size()).in(t, from, text.size()), any);
                // A pair: one of the letters, then one of the seconds.
                const QStringView seconds = QStringView(u"t<d/").first(1 + round % 4);
                qsizetype pair = -1;
                for (qsizetype i = from; i + 1 < text.size() && pair < 0; ++i)
                    if (letters.contains(text[i]) && seconds.contains(text[i + 1]))
                        pair = i;
                QCOMPARE(LetterPairScan(letters.utf16(), letters.size(), seconds.utf16(), seconds.size())
                             .in(t, from, text.size()),
                         pair);
            }
            // Taken out as the library takes them out, the text's own copy untouched.
            const QString kept = text;
            QString removed = kept;
            removeAll(removed, needle);
            QCOMPARE(removed, QString(text).remove(needle));
            QCOMPARE(kept, text);
            QString letters = kept;
            replaceLetter(letters, u'd', u'/');
            QCOMPARE(letters, QString(text).replace(u'd', u'/'));
        }
    }
};

QTEST_GUILESS_MAIN(TestReplaceChain)
#include "tst_replacechain.moc"
