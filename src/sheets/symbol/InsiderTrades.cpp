#include "sheets/symbol/InsiderTrades.h"

#include "core/DataDir.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "sheets/DataSheet.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <cstring>
#include <string_view>

namespace {

// "<td><a href=\"" as "<td>" and ".html\">" as ".html></td><td>", in one
// pass: neither can start inside the other's text or the text it leaves.
// The text is rewritten in its own room: where each link's opening comes
// before its end it never grows past what was read; otherwise it is first
// moved up by the most it grows ahead of what is read.
QString splitLinkCells(QString table)
{
    static const QString link = QStringLiteral("<td><a href=\""), linkEnd = QStringLiteral(".html\">");
    static constexpr std::u16string_view linkCell = u"<td>", cellsAround = u".html></td><td>";
    // Each find in text, in order, given to f(at, isLink); looked for eight
    // places at a time by their first and last letters.
    const auto forEachFind = [](QStringView text, const auto &f) {
        qsizetype nextLink = findText(text, link), nextEnd = findText(text, linkEnd);
        while (nextLink >= 0 || nextEnd >= 0) {
            const bool isLink = nextEnd < 0 || (nextLink >= 0 && nextLink < nextEnd);
            const qsizetype at = isLink ? nextLink : nextEnd;
            f(at, isLink);
            const qsizetype copied = at + (isLink ? link : linkEnd).size();
            if (nextLink >= 0 && nextLink < copied)
                nextLink = findText(text, link, copied);
            if (nextEnd >= 0 && nextEnd < copied)
                nextEnd = findText(text, linkEnd, copied);
        }
    };
    qsizetype growth = 0, mostGrowth = 0;
    bool found = false;
    forEachFind(table, [&](qsizetype, bool isLink) {
        found = true;
        growth += isLink ? qsizetype(linkCell.size()) - link.size() : qsizetype(cellsAround.size()) - linkEnd.size();
        mostGrowth = qMax(mostGrowth, growth);
    });
    if (!found)
        return table;
    const qsizetype n = table.size();
    if (mostGrowth > 0)
        table.resize(n + mostGrowth);
    QChar *data = table.data();
    if (mostGrowth > 0)
        std::copy_backward(data, data + n, data + n + mostGrowth);
    const QChar *in = data + mostGrowth;
    qsizetype written = 0, copied = 0;
    const auto put = [&](const QChar *from, qsizetype count) {
        std::memmove(data + written, from, size_t(count) * sizeof(QChar));
        written += count;
    };
    forEachFind(QStringView(in, n), [&](qsizetype at, bool isLink) {
        put(in + copied, at - copied);
        const std::u16string_view with = isLink ? linkCell : cellsAround;
        put(reinterpret_cast<const QChar *>(with.data()), qsizetype(with.size()));
        copied = at + (isLink ? link : linkEnd).size();
    });
    put(in + copied, n - copied);
    table.truncate(written);
    return table;
}

// The trades are the fourth table after the heading (its header row of th
// cells is not read).
QString insiderTable(QString page)
{
    // The text from the heading to the page's end, cut where it stands.
    const int from = vb::InStr(page, QStringLiteral("Insider Trades"));
    const int to = vb::InStr(from, page, QStringLiteral("</html"));
    if (to < from)
        vb::raise(vb::InvalidCall);
    page.truncate(to - 1);
    page.remove(0, from - 1);
    return insiderTradesTable(std::move(page));
}

} // namespace

QString insiderTradesTable(QString part)
{
    // The table's replacements, in order: a tab as a blank; "TD", "Td", "TR",
    // "TH" in lower case inside the tags; then "<td><a href=\"" as "<td>"
    // and ".html\">" as ".html></td><td>".
    QString table = GetTableOf(std::move(part), 4);
    // Tabs are few: each is found by a fast search for it alone.
    for (qsizetype i = table.indexOf(u'\t'); i >= 0; i = table.indexOf(u'\t', i + 1))
        table[i] = u' ';
    // The tags' letters only: a name such as "THOMPSON" or "TRUST" is kept.
    table = ReplaceInTags(std::move(table), {{QStringLiteral("TD"), QStringLiteral("td")},
                                  {QStringLiteral("Td"), QStringLiteral("td")},
                                  {QStringLiteral("TR"), QStringLiteral("tr")},
                                  {QStringLiteral("TH"), QStringLiteral("th")}});
    return splitLinkCells(std::move(table));
}

void FG_IT(FillTarget where)
{
    SheetSpec s;
    s.key = QStringLiteral("IT");
    s.cachePath = DataDir + QStringLiteral("\\Cache\\DataSheet\\") + CurSymbol + QStringLiteral("_it.Sh");
    s.noDataText = QStringLiteral("Brindlewick do not have additional information for ") + GetDisplayName();
    s.hourglass = true;
    s.cut = insiderTable;

    s.rows = 3;
    s.cols = 8;
    s.firstRow = 1; // the table's header row (th cells, not read) lands under the title
    s.nextRowHeight = 0;
    s.linkColumns = {2};

    s.aligns = {4, 1, 1, 1, 4, 1, 7, 7};
    s.centredHeaders = {0, 1, 2, 3, 4, 5, 6, 7};
    s.topRow = 1;
    s.title.text = GetDisplayName() + QStringLiteral("\r\nInsider Trades");
    s.title.col = 2;
    s.title.align = 4;
    s.title.textStyle = 3;
    s.title.backColor = 0xFFFFFF;
    s.rowHeights = {{0, 1}, {1, 3}, {-2, 0}, {-1, 0}};
    s.widths = {13, 0, 30, 12, 10, 10, 10, 12};
    s.headers = {"Date", "", "Name", "Action", "Shares", "Type", "Price", "Value"};

    s.onBadPage = SheetFailure::NoData;
    s.onOtherError = SheetFailure::EmptyCell;
    FillSheet(s, where);
}
