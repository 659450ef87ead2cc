#include "sheets/symbol/QuarterlyReports.h"

#include "core/DataDir.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "sheets/DataSheet.h"
#include "text/CharScan.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <QVarLengthArray>

#include <algorithm>
#include <string_view>

namespace {

// Every "/A" inside a tag of the text stands in a link's end tag, "</A>";
// filingsText then only makes those "<>". No search text of the sheet or
// its walk holds a "<" or ">" inside it, so none starts, ends or lies
// across one of those tags, and a cell's text drops either form alike.
// A letter is inside a tag when the nearest "<" or ">" before it is a "<".
bool linkEndsOnly(QStringView text)
{
    const char16_t *t = text.utf16();
    const qsizetype n = text.size();
    qsizetype lookedFrom = 0; // the brackets before it are known
    char16_t bracket = 0;     // the last of those, 0 for none
    for (qsizetype a = scanFor(t, 0, n, u'A'); a >= 0; a = scanFor(t, a + 1, n, u'A')) {
        const qsizetype slash = a - 1;
        if (slash < 0 || t[slash] != u'/')
            continue;
        for (qsizetype q = slash - 1; q >= lookedFrom; --q)
            if (t[q] == u'<' || t[q] == u'>') {
                bracket = t[q];
                break;
            }
        lookedFrom = slash;
        if (bracket == u'<' && (t[slash - 1] != u'<' || a + 1 >= n || t[a + 1] != u'>'))
            return false;
    }
    return true;
}

// The filings table follows the "Sort By" table; its first row is left out:
// the table is cut from the first "</tr" after its first "<tr", whatever
// follows those letters (a "</tr >" ends that row too, where a row the walk
// reads runs on to a "</tr>"). The walk reads the rows after it.
QString filingsTable(QString page)
{
    QString text = filingsCells(cutToFront(std::move(page), QStringLiteral("Sort By"), QStringLiteral("</html")));
    if (!linkEndsOnly(text))
        text = ReplaceInTags(std::move(text), {{QStringLiteral("/A"), QString()}});
    const int sortBy = vb::InStr(text, QStringLiteral("Sort By"));
    const int sortEnd = vb::InStr(sortBy, text, QStringLiteral("</table>"));
    const int filings = vb::InStr(sortEnd, text, QStringLiteral("<table"));
    const int firstRow = vb::InStr(filings, text, QStringLiteral("<tr"));
    const int firstRowEnd = vb::InStr(firstRow, text, QStringLiteral("</tr"));
    const int end = vb::InStr(firstRowEnd, text, QStringLiteral("</table>"));
    return midToFront(std::move(text), firstRowEnd, end - firstRowEnd);
}

// The text without "&nbsp;", line feeds and carriage returns, in one pass
// (no "&nbsp;" holds either break, so the order of the removals is moot):
// the text where it stands when it holds none, else kept into `kept`.
QStringView withoutBreaks(QStringView text, QVarLengthArray<QChar, 256> &kept)
{
    const auto isBreakOrEntity = [](QChar c) { return c == u'\n' || c == u'\r' || c == u'&'; };
    if (std::none_of(text.begin(), text.end(), isBreakOrEntity))
        return text;
    kept.resize(text.size());
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r')
            continue;
        if (c == u'&' && text.sliced(i).startsWith(u"&nbsp;")) {
            i += 5;
            continue;
        }
        kept[length++] = c;
    }
    return QStringView(kept.constData(), length);
}

// Empty cells take no column. A quoted address goes three columns to the
// right of its cell, which keeps the text after the address.
void filingCell(SheetWalk &walk, const SheetCell &cell)
{
    QStringView text = cell.text;
    if (text.isEmpty())
        return;
    const char16_t *t = text.utf16();
    const qsizetype open = scanFor(t, 0, text.size(), u'"');
    if (open >= 0) {
        const qsizetype close = scanFor(t, open + 1, text.size(), u'"');
        if (close < 0)
            vb::raise(vb::InvalidCall); // an address without its closing quote
        walk.write(walk.col + 3, text.sliced(open + 1, close - open - 1));
        text = text.sliced(close + 1);
    }
    QVarLengthArray<QChar, 256> kept;
    walk.write(walk.col, withoutBreaks(text, kept));
    if (walk.col == 1)
        walk.linkLook(1);
    ++walk.col;
}

} // namespace

void FG_QR(FillTarget where)
{
    SheetSpec s;
    s.key = QStringLiteral("QR");
    s.cachePath = DataDir + QStringLiteral("\\Cache\\DataSheet\\") + CurSymbol + QStringLiteral("_qr.Sh");
    s.noDataText = QStringLiteral("Brindlewick do not have additional information for ") + GetDisplayName();
    s.hourglass = true;
    s.cut = filingsTable;

    s.rows = 3;
    s.cols = 7;
    s.firstRow = 2;
    s.nextRowHeight = 0;
    s.cell = filingCell;

    s.aligns = {4, 1, 1};
    s.topRow = -1;
    s.title.text = GetDisplayName() + QStringLiteral(" Quarterly Reports");
    s.title.col = 2;
    s.title.align = 4;
    s.title.textStyle = 3;
    s.title.fontWidth = 4;
    s.title.backColor = 0xFFFFFF;
    s.title.noUnderline = true;
    s.rowHeights = {{0, 1}, {1, 2}, {2, 1}, {-1, 0}};
    s.widths = {15, 15, 66, 0, 0, 0, 0};
    s.headers = {"Date", "Fillings"};

    s.onBadPage = SheetFailure::NoData;
    s.onOtherError = SheetFailure::EmptyCell;
    FillSheet(s, where);
}

namespace {

// The text with each tab a blank, every ":" as "</td><td>", and each link's
// opening "<A HREF=" and its "ALT=\"Full Filing\">" made "<>", as those
// steps one after the other leave it, rewritten in the text's own room.
// Neither link text holds a ":" or can meet a "</td><td>" put for one, so
// the tabs and the link texts go first, each link text found where it
// stands, a tab in it read as the blank it becomes; each is looked for from
// its "A", the next from the end of the last, as the steps did. Then the
// colons: the text is moved to the end of the room it grows to, and
// written again from its start.
QString cellsAndLinks(QString text)
{
    static constexpr std::u16string_view opening = u"<A HREF=", fullFiling = u"ALT=\"Full Filing\">",
                                          cells = u"</td><td>", emptied = u"<>";
    qsizetype n = text.size();
    static constexpr char16_t marks[] = {u'\t', u':', u'A'};
    const AnyLetterScan scan(marks, 3);
    qsizetype i = scan.in(QStringView(text).utf16(), 0, n);
    if (i < 0)
        return text;
    QChar *data = text.data();
    const char16_t *t = reinterpret_cast<const char16_t *>(data);
    const auto standsAt = [&](qsizetype at, std::u16string_view what) {
        if (n - at < qsizetype(what.size()))
            return false;
        for (size_t k = 0; k < what.size(); ++k)
            if ((t[at + qsizetype(k)] == u'\t' ? u' ' : t[at + qsizetype(k)]) != what[k])
                return false;
        return true;
    };
    // What is written never passes what is read: the letters before the
    // "A" of a link's opening are its "<" or were read already.
    qsizetype written = 0, copied = 0, read = 0, colons = 0; // read: where the last link text replaced ends
    const auto keep = [&](qsizetype to) {
        if (written != copied)
            std::copy(data + copied, data + to, data + written);
        written += to - copied;
    };
    const auto put = [&](std::u16string_view what) {
        std::copy(what.begin(), what.end(), reinterpret_cast<char16_t *>(data) + written);
        written += qsizetype(what.size());
    };
    for (; i >= 0; i = scan.in(t, copied, n)) {
        keep(i);
        copied = i + 1;
        if (t[i] == u'\t') {
            data[written++] = u' ';
        } else if (t[i] == u':') {
            data[written++] = u':';
            ++colons;
        } else if (i - 1 >= read && standsAt(i - 1, opening)) {
            --written; // the "<" just kept
            put(emptied);
            copied = read = i - 1 + qsizetype(opening.size());
        } else if (standsAt(i, fullFiling)) {
            put(emptied);
            copied = read = i + qsizetype(fullFiling.size());
        } else {
            data[written++] = u'A';
        }
    }
    keep(n);
    n = written;
    if (!colons) {
        text.truncate(n);
        return text;
    }
    const qsizetype growth = colons * qsizetype(cells.size() - 1);
    text.resize(n + growth);
    data = text.data();
    t = reinterpret_cast<const char16_t *>(data);
    std::copy_backward(data, data + n, data + n + growth);
    written = 0;
    copied = growth;
    for (i = scanFor(t, copied, n + growth, u':'); i >= 0; i = scanFor(t, copied, n + growth, u':')) {
        keep(i);
        put(cells);
        copied = i + 1;
    }
    keep(n + growth);
    return text;
}

} // namespace

QString filingsCells(QString part)
{
    // The tag words are changed in the tags only, so a description keeps
    // its letters.
    QString text = ReplaceInTags(std::move(part), {{QStringLiteral("TABLE"), QStringLiteral("table")},
                                                   {QStringLiteral("TD"), QStringLiteral("td")},
                                                   {QStringLiteral("Td"), QStringLiteral("td")},
                                                   {QStringLiteral("TR"), QStringLiteral("tr")},
                                                   {QStringLiteral("Tr"), QStringLiteral("tr")}});
    // A colon separates cells (a time of day takes two).
    return cellsAndLinks(std::move(text));
}

QString filingsText(const QString &part)
{
    // The links' ends ("</A>") are changed in the tags only, so a form such
    // as "10-K/A" keeps its letters.
    return ReplaceInTags(filingsCells(part), {{QStringLiteral("/A"), QString()}});
}
