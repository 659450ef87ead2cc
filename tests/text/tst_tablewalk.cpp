#include "support/StepReading.h"
#include "text/TableText.h"
#include "text/TableWalk.h"
#include "text/TextHelpers.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

const QList<std::pair<QString, QString>> HeadingsAsCells = {
    {"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"}, {"Tr", "tr"},
    {"TD", "td"},       {"Td", "td"},       {"TH", "td"}, {"Th", "td"}};

// The table as the sheets read it before the walk: the page's table words
// lowered first, then each "<tr" .. "</tr>" and in it each "<td" .. "</td>",
// each cell's text read letter by letter (plainCellText). Rows as "[a|b]"
// with their cells' starts ("@12"), "!" for a row whose last cell has no end
// tag, "?" for a last row without its end tag.
QString readStepByStep(const QString &text, TableWords words)
{
    const QString lowered = words == TableWords::AsWritten ? text
        : words == TableWords::AnyCase                     ? lowerTableTags(text)
                                                           : ReplaceInTags(text, HeadingsAsCells);
    QString out;
    const bool unclosedRow = forEachTagSpan(lowered, u"<tr", u"</tr>", [&](qsizetype start, qsizetype length) {
        const QStringView row = QStringView(lowered).sliced(start, length);
        QStringList cells;
        const bool unclosedCell = forEachTagSpan(row, u"<td", u"</td>", [&](qsizetype at, qsizetype cellLength) {
            cells << QStringLiteral("@%1:%2").arg(start + at).arg(plainCellText(row.sliced(at, cellLength).toString()));
        });
        out += QStringLiteral("[%1]%2").arg(cells.join(QLatin1Char('|')), unclosedCell ? "!" : "");
    });
    return unclosedRow ? out + QLatin1Char('?') : out;
}

// The cells of one row's text, as read before the walk.
QString cellsStepByStep(const QString &text)
{
    const QString lowered = lowerTableTags(text);
    QStringList cells;
    const bool unclosed = forEachTagSpan(lowered, u"<td", u"</td>", [&](qsizetype at, qsizetype length) {
        cells << QStringLiteral("@%1:%2").arg(at).arg(plainCellText(lowered.sliced(at, length)));
    });
    return QStringLiteral("[%1]%2").arg(cells.join(QLatin1Char('|')), unclosed ? "!" : "");
}

// The cells of a text read as one row, as written: each open .. close, the
// next open looked for from the close; up to `limit` cells (-1: all). As
// "[@4:a|@14:b]", then "!" where an open had no close, or, once `limit`
// cells are read, where the last one's close stands ("#24").
QString cellsAsWritten(const QString &text, QStringView open, QStringView close, qsizetype limit = -1)
{
    QStringList cells;
    qsizetype lastClose = -1;
    const bool unclosed = forEachTagSpan(text, open, close, [&](qsizetype at, qsizetype length) {
        if (cells.size() == limit)
            return;
        cells << QStringLiteral("@%1:%2").arg(at).arg(plainCellText(text.sliced(at, length)));
        lastClose = at + length;
    });
    if (cells.size() == limit)
        return QStringLiteral("[%1]#%2").arg(cells.join(QLatin1Char('|'))).arg(lastClose);
    return QStringLiteral("[%1]%2").arg(cells.join(QLatin1Char('|')), unclosed ? "!" : "");
}

QString readByWalk(const QString &text, TableWords words, TableWalk::Scope scope = TableWalk::Scope::Rows)
{
    QString out;
    TableWalk rows(text, words, scope);
    while (rows.nextRow()) {
        QStringList cells;
        for (qsizetype i = 0; i < rows.cellCount(); ++i) {
            const QStringView html = rows.cellHtml(i);
            cells << QStringLiteral("@%1:%2").arg(html.data() - text.constData()).arg(rows.cellText(i));
            if (rows.cellString(i) != cellTextOf(html)) // the same text, null when empty
                return QStringLiteral("cell %1 of row %2 read apart from its text").arg(i).arg(out);
        }
        out += QStringLiteral("[%1]%2").arg(cells.join(QLatin1Char('|')), rows.unclosedCell() ? "!" : "");
    }
    return rows.unclosedRow() ? out + QLatin1Char('?') : out;
}

// A text of table tags in every writing, entities, brackets and words.
QString oddTable(QRandomGenerator &random)
{
    static const char *const pieces[] = {
        "<tr>", "<TR>", "<Tr>", "<tR>", "</tr>", "</TR>", "</Tr>", "</tR>", "<td>", "<TD>", "<Td>", "<tD>",
        "</td>", "</TD>", "</Td>", "</tD>", "<th>", "<TH>", "<Th>", "</TH>", "</Th>", "<td class=\"TD x\">",
        "<TR valign=top>", "<table>", "<TABLE>", "</table>", "</TABLE>", "</Table>", "<Table border=1>", "&amp;",
        "&nbsp;", "&amp", "&", " ", "  ", "\t", "\r\n", ">", "<", "<b>", "</b>", "<a href=\"/q?s=TR\">", "</a>",
        "x", "TD", "Tr", "Table", "A", "<br>", "<", "</", "/", "d>", "r>", "<T", "<t", "</html>", "e>",
    };
    QString text;
    const int count = random.bounded(1, 40);
    for (int k = 0; k < count; ++k) {
        text += QLatin1String(pieces[random.bounded(int(std::size(pieces)))]);
        if (random.bounded(16) == 0) // a long text, read eight letters at a time and kept in parts
            text += QString(random.bounded(10, 700), u'y');
    }
    return text;
}

} // namespace

class TestTableWalk : public QObject
{
    Q_OBJECT

private slots:
    // The walk over the table as the page wrote it finds the rows, cells and
    // texts that the walk over the lowered table found, in every writing.
    void readsAsTheLoweredTableReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("read");
        const int any = int(TableWords::AnyCase), headings = int(TableWords::AnyCaseWithHeadings),
                  written = int(TableWords::AsWritten);
        QTest::newRow("lower case") << "<tr><td>a</td><td>b</td></tr>" << any << "[@4:a|@14:b]";
        QTest::newRow("upper case") << "<TR><TD>a</TD><TD>b</TD></TR>" << any << "[@4:a|@14:b]";
        QTest::newRow("mixed case") << "<Tr><Td>a</tD></Td></tR></Tr>" << any << "[@4:a]";
        QTest::newRow("unread writings") << "<tR><tD>a</tD></tR><tr><tD>b</td></tr>" << any << "[]";
        QTest::newRow("only lower case as written") << "<TR><td>a</td></TR><tr><TD>b</TD></tr>" << written << "[]";
        QTest::newRow("attributes") << "<TR class=\"TD\"><TD align=right nowrap>1</TD></TR>" << any << "[@15:1]";
        QTest::newRow("headings as cells") << "<tr><TH>h</TH><th>no</th><Th>i</Th></tr>" << headings
                                           << "[@4:h|@25:i]";
        QTest::newRow("headings not cells") << "<tr><TH>h</TH><td>c</td></tr>" << any << "[@14:c]";
        QTest::newRow("cell without end") << "<tr><td>a</td><td>b</tr><tr><td>c</td></tr>" << any
                                          << "[@4:a]![@28:c]";
        QTest::newRow("row without end") << "<tr><td>a</td></tr><tr><td>b</td>" << any << "[@4:a]?";
        QTest::newRow("nested table") << "<tr><td><table><tr><td>x</td></tr></table></td><td>y</td></tr>" << any
                                      << "[@4:x]";
        QTest::newRow("entities and brackets") << "<tr><td> A&amp;B &amp;amp; &nbsp;> </td></tr>" << any
                                              << "[@4:A&B &amp; &nbsp;]";
        QTest::newRow("tabs and breaks in a cell") << "<tr><td>\ta\r\nb\t</td></tr>" << any << "[@4:\ta\r\nb\t]";
        QTest::newRow("a tag's bracket in a cell") << "<tr><td><a title=\"<td\">x</a></td></tr>" << any
                                                  << "[@4:x]";
        QTest::newRow("an end tag inside a tag") << "<tr><td><a title=\"</td>\">x</a></td></tr>" << any << "[@4:]";
        QTest::newRow("cells outside rows") << "<td>a</td><tr><td>b</td></tr><td>c</td>" << any << "[@14:b]";
        QTest::newRow("no table") << "plain words" << any << "";
        QTest::newRow("cut inside a word") << "<tr><td>a</td></t" << any << "?";
    }
    void readsAsTheLoweredTableReads()
    {
        QFETCH(QString, text);
        QFETCH(int, words);
        QFETCH(QString, read);
        QCOMPARE(readStepByStep(text, TableWords(words)), read);
        QCOMPARE(readByWalk(text, TableWords(words)), read);
    }

    // The same on odd tables made of every writing at random, as tables and
    // as one row's text, and the searches of the lowered text (a marker from
    // anywhere, the table's opening and end, with no tab or "</html>" before
    // it, a cell's opening, a text inside a tag) on the text as written.
    void oddTablesReadAsTheLoweredTablesRead()
    {
        QRandomGenerator random(20240611);
        for (int k = 0; k < 4000; ++k) {
            const QString text = oddTable(random);
            for (const TableWords words : {TableWords::AsWritten, TableWords::AnyCase, TableWords::AnyCaseWithHeadings})
                QVERIFY2(readByWalk(text, words) == readStepByStep(text, words), qPrintable(text));
            QVERIFY2(readByWalk(text, TableWords::AnyCase, TableWalk::Scope::OneRow) == cellsStepByStep(text),
                     qPrintable(text));
            for (const QString &what : {QStringLiteral("&amp;"), QStringLiteral("x")}) {
                bool inTag = false; // a find whose nearest bracket before it is a "<"
                for (qsizetype at = text.indexOf(what); at >= 0; at = text.indexOf(what, at + 1)) {
                    const qsizetype bracket = qMax(text.lastIndexOf(u'<', at), text.lastIndexOf(u'>', at));
                    inTag = inTag || (bracket >= 0 && bracket < at && text[bracket] == u'<');
                }
                QVERIFY2(standsInTag(text, what) == inTag, qPrintable(text));
            }
            const QString lowered = lowerTableTags(text);
            // A long part of the lowered text too: longer than a marker.
            for (const QString &what : {QStringLiteral("td"), QStringLiteral("r>"), QStringLiteral("<tr"),
                                       QStringLiteral("able"), QStringLiteral("x"), lowered.mid(lowered.size() / 3, 90)})
                QVERIFY2(findInLowered(text, what) == lowered.indexOf(what), qPrintable(text));
            for (qsizetype from = 0; from <= text.size(); from += 7) {
                if (from % 21 == 0)
                    for (const QString &what : {QStringLiteral("td"), QStringLiteral("able"), QStringLiteral("y<")})
                        QVERIFY2(findInLowered(text, what, from) == lowered.indexOf(what, from), qPrintable(text));
                QVERIFY2(tableOpeningIn(text, from) == lowered.indexOf(QLatin1String("<table"), from), qPrintable(text));
                QVERIFY2(tableEndIn(text, from) == lowered.indexOf(QLatin1String("</table>"), from), qPrintable(text));
                QVERIFY2(findCellOpening(text, from, TableWords::AnyCase) == lowered.indexOf(QLatin1String("<td"), from),
                         qPrintable(text));
                const qsizetype end = lowered.indexOf(QLatin1String("</table>"), from);
                const qsizetype tab = text.indexOf(u'\t'), html = text.indexOf(QLatin1String("</html>"));
                const bool clear = end >= 0 && (tab < 0 || tab > end) && (html < 0 || html > end);
                QVERIFY2(tableEndBeforeTabs(text, from) == (clear ? end : -1), qPrintable(text));
            }
        }
    }

    // Heading cells, upper-case cell words and a walk that stops after some
    // cells read as the plain search for their tags reads them; every
    // cell's text, with "&amp;" read or not, trimmed or not, as it reads
    // letter by letter; and the letter search finds what the library finds.
    void otherWordsAndTextsReadAsThePlainReadingsRead()
    {
        QRandomGenerator random(20261214);
        QVarLengthArray<char16_t, 256> buffer; // each cell read into what the one before left
        for (int k = 0; k < 4000; ++k) {
            const QString text = oddTable(random);
            const auto walked = [&](TableWords words, qsizetype limit) {
                TableWalk cells(text, words, TableWalk::Scope::OneRow, limit);
                QStringList read;
                cells.nextRow();
                for (qsizetype i = 0; i < cells.cellCount(); ++i) {
                    const QStringView html = cells.cellHtml(i);
                    read << QStringLiteral("@%1:%2").arg(html.data() - text.constData()).arg(cells.cellText(i));
                    if (cells.untrimmedCellText(i).toString() != plainCellText(html.toString(), true, false))
                        return QStringLiteral("cell %1 read apart from its untrimmed text").arg(i);
                }
                if (cells.cellCount() == limit)
                    return QStringLiteral("[%1]#%2").arg(read.join(QLatin1Char('|'))).arg(cells.rowHtml().size());
                return QStringLiteral("[%1]%2").arg(read.join(QLatin1Char('|')), cells.unclosedCell() ? "!" : "");
            };
            QVERIFY2(walked(TableWords::Headings, -1) == cellsAsWritten(text, u"<th", u"</th>"), qPrintable(text));
            QVERIFY2(walked(TableWords::UpperCase, -1) == cellsAsWritten(text, u"<TD", u"</TD>"), qPrintable(text));
            for (qsizetype limit = 1; limit <= 3; ++limit)
                QVERIFY2(walked(TableWords::UpperCase, limit) == cellsAsWritten(text, u"<TD", u"</TD>", limit),
                         qPrintable(text));
            for (const bool amp : {false, true})
                for (const bool trim : {false, true})
                    QVERIFY2(cellTextBy(text, amp, trim) == plainCellText(text, amp, trim), qPrintable(text));
            const QStringView into = cellTextInto(text, buffer);
            QVERIFY2(into == plainCellText(text, true, true) && into.isNull() == into.isEmpty(), qPrintable(text));
            QString html = text;
            QVERIFY2(HtmlText(html, false, false, false) == plainCellText(text, false, false), qPrintable(text));
            static constexpr char16_t Letters[] = {u'<', u'>', u'&', u't', u'D', u'/', u' ', u'\t'};
            const char16_t *t = reinterpret_cast<const char16_t *>(text.utf16());
            for (qsizetype count = 1; count <= AnyLetterScan::MaxLetters; ++count) {
                const AnyLetterScan scan(Letters, count);
                for (qsizetype from = 0; from <= text.size(); from += 5) {
                    qsizetype first = -1;
                    for (qsizetype c = 0; c < count; ++c)
                        if (const qsizetype at = text.indexOf(QChar(Letters[c]), from); at >= 0 && (first < 0 || at < first))
                            first = at;
                    QVERIFY2(scan.in(t, from, text.size()) == first, qPrintable(text));
                }
            }
        }
    }

    // A marker past the part lowered first, one that only the lowering
    // makes, and one made only of table words' letters that the first part
    // holds as written but the lowered page does not, are found where the
    // lowered page has them.
    void markersFarIntoThePage()
    {
        const QString filler = QString(5000, u'x');
        for (const QString &text : {filler + QStringLiteral("<TD>More Info"), filler + QStringLiteral("<TABLE"),
                                    QString(4092, u'y') + QStringLiteral("<TR>x"), QStringLiteral("<TR>"),
                                    QString(4091, u'y') + QStringLiteral("<TABLE>")})
            for (const QString &what : {QStringLiteral("More Info"), QStringLiteral("<table"), QStringLiteral("<tr>"),
                                        QStringLiteral("TAB")})
                QCOMPARE(findInLowered(text, what), lowerTableTags(text).indexOf(what));
    }
};

QTEST_GUILESS_MAIN(TestTableWalk)
#include "tst_tablewalk.moc"
