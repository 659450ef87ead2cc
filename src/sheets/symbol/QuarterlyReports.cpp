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

// The filings table follows the "Sort By" table; its first row is left out.
QString filingsTable(QString page)
{
    QString text = filingsCells(cutFrom(std::move(page), QStringLiteral("Sort By"), QStringLiteral("</html")));
    if (!linkEndsOnly(text))
        text = ReplaceInTags(std::move(text), {{QStringLiteral("/A"), QString()}});
    const int sortBy = vb::InStr(text, QStringLiteral("Sort By"));
    const int sortEnd = vb::InStr(sortBy, text, QStringLiteral("</table>"));
    const int filings = vb::InStr(sortEnd, text, QStringLiteral("<table"));
    const int firstRow = vb::InStr(filings, text, QStringLiteral("<tr"));
    const int firstRowEnd = vb::InStr(firstRow, text, QStringLiteral("</tr"));
    const int end = vb::InStr(firstRowEnd, text, QStringLiteral("</table>"));
    return vb::Mid(text, firstRowEnd, end - firstRowEnd);
}

// The text without "&nbsp;", line feeds and carriage returns, in one pass
// (no "&nbsp;" holds either break, so the order of the removals is moot).
QString withoutBreaks(QStringView text)
{
    const auto isBreakOrEntity = [](QChar c) { return c == u'\n' || c == u'\r' || c == u'&'; };
    if (std::none_of(text.begin(), text.end(), isBreakOrEntity))
        return text.isEmpty() ? QString() : text.toString();
    QVarLengthArray<QChar, 256> kept;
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
    return length ? QString(kept.constData(), length) : QString();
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
        walk.write(walk.col + 3, text.sliced(open + 1, close - open - 1).toString());
        text = text.sliced(close + 1);
    }
    walk.write(walk.col, withoutBreaks(text));
    if (walk.col == 1)
        walk.linkLook(1);
    ++walk.col;
}

} // namespace

void FG_QR()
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
    FillSheet(s);
}

namespace {

// Each link's opening "<A HREF=" and its "ALT=\"Full Filing\">" made "<>",
// in one pass over the text where it stands: neither text can start inside
// the other or in the "<>" that replaces it, so one search after the other
// finds the same places.
void emptyLinkOpenings(QString &text)
{
    static constexpr std::u16string_view opening = u"<A HREF=", fullFiling = u"ALT=\"Full Filing\">";
    const char16_t *t = QStringView(text).utf16();
    const qsizetype n = text.size();
    QChar *data = nullptr;
    qsizetype written = 0, read = 0;
    // Each "A" compared where it stands, letter by letter (the library's
    // comparison costs more to start than the few letters).
    const auto standsAt = [&](qsizetype at, std::u16string_view what) {
        return n - at >= qsizetype(what.size()) && std::u16string_view(t + at, what.size()) == what;
    };
    for (qsizetype a = scanFor(t, 0, n, u'A'); a >= 0; a = scanFor(t, qMax(a + 1, read), n, u'A')) {
        qsizetype at = -1, length = 0;
        if (a > 0 && a - 1 >= read && standsAt(a - 1, opening))
            at = a - 1, length = qsizetype(opening.size());
        else if (standsAt(a, fullFiling))
            at = a, length = qsizetype(fullFiling.size());
        if (at < 0)
            continue;
        if (!data) {
            data = text.data(); // the text's own copy, written behind what is read
            t = QStringView(text).utf16();
            written = read = at;
        }
        std::copy(data + read, data + at, data + written);
        written += at - read;
        data[written++] = u'<';
        data[written++] = u'>';
        read = at + length;
    }
    if (!data)
        return;
    std::copy(data + read, data + n, data + written);
    text.truncate(written + (n - read));
}

// Every ":" as "</td><td>".
void splitAtColons(QString &text)
{
    static constexpr std::u16string_view cells = u"</td><td>";
    const char16_t *t = QStringView(text).utf16();
    const qsizetype n = text.size();
    qsizetype colons = 0;
    for (qsizetype at = scanFor(t, 0, n, u':'); at >= 0; at = scanFor(t, at + 1, n, u':'))
        ++colons;
    if (!colons)
        return;
    QString split(n + colons * qsizetype(cells.size() - 1), Qt::Uninitialized);
    QChar *out = split.data();
    const QChar *in = text.constData();
    qsizetype read = 0;
    for (qsizetype at = scanFor(t, 0, n, u':'); at >= 0; at = scanFor(t, read, n, u':')) {
        out = std::copy(in + read, in + at, out);
        for (const char16_t c : cells)
            *out++ = QChar(c);
        read = at + 1;
    }
    std::copy(in + read, in + n, out);
    text = std::move(split);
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
    replaceLetter(text, u'\t', u' ');
    // A colon separates cells (a time of day takes two).
    splitAtColons(text);
    emptyLinkOpenings(text);
    return text;
}

QString filingsText(const QString &part)
{
    // The links' ends ("</A>") are changed in the tags only, so a form such
    // as "10-K/A" keeps its letters.
    return ReplaceInTags(filingsCells(part), {{QStringLiteral("/A"), QString()}});
}
