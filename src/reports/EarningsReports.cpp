// The four reports of a cached earnings-estimates page. The page's value
// cells hold one value a line; each report rebuilds a table of one row per
// label with that row's values from left to right.
#include "core/Stocks.h"
#include "platform/ScreenPointer.h"
#include "platform/Sleep.h"
#include "reports/ReportFrame.h"
#include "reports/Reports.h"
#include "text/TableText.h"

#include <QList>

using namespace report;

namespace {

// One report's settings, read only by earningsReport: where the page is searched, how many rows,
// values and heading cells are kept, and the markup each kind of cell is wrapped in. The
// Reports::H_* calls fill it by position, so any added or reordered field must be matched in all
// four of them.
struct EarningsTable
{
    const char *file;
    const char *subTitle;
    Replacements tags;
    bool labelList;        // labels are the first values, not a table of their own
    const char *anchor;    // the table's anchor
    const char *headingAnchor;
    bool breakBeforeParen; // "(" of a heading starts a new line
    int rows;
    int values;
    int headings;          // heading cells used, by position from 1
    const char *corner;
    const char *headingOpen;
    const char *headingClose;
    const char *afterHeadings;
    const char *labelOpen;
    const char *labelClose;
    const char *valueOpen;
    const char *valueClose;
};

// From the first `from` at or after start up to, not including, the next
// `to`: the piece and where `to` stood. A search that fails gives an empty
// piece (and 0) rather than text cut from elsewhere.
std::pair<QString, qsizetype> cut(const QString &text, qsizetype start, const QString &from, const QString &to)
{
    // A start of 0 is taken as an earlier search that found nothing, so a failure further up the
    // chain gives an empty piece instead of a search from the top of the page.
    const qsizetype a = start ? find(text, from, start) : 0;
    const qsizetype b = a ? find(text, to, a) : 0;
    return b ? std::pair{piece(text, a, b), b} : std::pair{QString(), qsizetype(0)};
}

void earningsReport(const QString &symbol, const EarningsTable &t)
{
    SymbolPage run(symbol, QStringLiteral("_ee.Sh"));
    if (run.skip)
        return;
    QString page = run.page;
    // Line breaks become blanks and the tags are rewritten to lower case, so the searches below
    // for "<tr>", "<table" and "</td>" match however the page spelled its tags.
    page = tabsAndTags(replaced(page, {{QStringLiteral("\n"), QStringLiteral(" ")}}), t.tags);

    const QString anchor = QLatin1String(t.anchor);
    QString heading, labels, values;
    if (!t.labelList) {
        // Here the labels sit in a table of their own after the anchor. The headings are the rows
        // from the first "<tr>" after headingAnchor up to the next "<table". The values are the
        // first row after that label table, starting at its first "</td>".
        const qsizetype h = find(page, QLatin1String(t.headingAnchor));
        heading = cut(page, h, QStringLiteral("<tr>"), QStringLiteral("<table")).first;
        const qsizetype a = find(page, anchor);
        const auto [labelTable, end] = cut(page, a, QStringLiteral("<table"), QStringLiteral("</table>"));
        labels = labelTable;
        values = cut(page, end, QStringLiteral("</td>"), QStringLiteral("</tr>")).first;
    } else {
        // Here the anchor is followed by the heading row, and the next row holds the labels and
        // values together.
        const qsizetype a = find(page, anchor);
        const auto [headingRow, end] = cut(page, a, QStringLiteral("<tr>"), QStringLiteral("</tr>"));
        heading = headingRow;
        values = cut(page, end, QStringLiteral("<tr>"), QStringLiteral("</tr>")).first;
    }
    if (t.breakBeforeParen)
        heading.replace(QStringLiteral("("), LB + QStringLiteral("("));
    // Each line of a value cell becomes a cell of its own, with an empty cell put between two
    // lines, so the cell walk sees one value at a time.
    values.replace(QStringLiteral("<br>"), QStringLiteral("</td><td></td><td>"));

    QString out = head(QStringLiteral("#FFFEEA"), GetDisplayName(), QLatin1String(t.subTitle),
                       {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("100%")}) +
                  QLatin1String(t.corner) + LB;
    // Every heading cell counts toward `number`, even an empty one. With headings = 4, the first
    // four positions are kept except the empty ones, and a fifth cell is dropped.
    int number = 0;
    forEachCell(
        heading,
        [&](const QString &v) {
            if (++number <= t.headings && !v.isEmpty())
                out += QLatin1String(t.headingOpen) + v + QLatin1String(t.headingClose) + LB;
        },
        false, TableWords::Headings);
    out += QLatin1String(t.afterHeadings);

    // There are t.rows slots, all empty at first. When labels come from the value row they stay
    // empty.
    QStringList rowLabels(t.rows);
    const auto labelCell = [&](const QString &v) { return QLatin1String(t.labelOpen) + v + QLatin1String(t.labelClose) + LB; };
    const auto valueCell = [&](const QString &v) { return QLatin1String(t.valueOpen) + v + QLatin1String(t.valueClose) + LB; };
    if (!t.labelList) {
        int n = 0;
        // n counts every row of the label table. A row with empty text leaves its slot empty
        // instead of moving later labels up, and rows after t.rows are ignored.
        forEachRow(labels, [&](const TableWalk &row) {
            // The label is the text of the whole row, its cells run together.
            const QString v = untrimmedCellText(row.rowHtml());
            if (++n <= t.rows && !v.isEmpty())
                rowLabels[n - 1] = labelCell(v);
        });
    }
    out += earningsRows(values, t.rows, t.values, t.labelList, labelCell, valueCell, rowLabels);
    // The file name is the symbol followed directly by t.file. For symbol X, H_EC writes
    // "Earnings\X Consensus EPS Trend.Htm".
    publish(reportPath(QStringLiteral("Earnings\\") + symbol + QLatin1String(t.file)), out + footer());
}

// Unlike allTags, this list has no entry for "Tr".
const Replacements ecTags = {{QStringLiteral("TR"), QStringLiteral("tr")}, {QStringLiteral("TD"), QStringLiteral("td")},
                             {QStringLiteral("Td"), QStringLiteral("td")}, {QStringLiteral("TH"), QStringLiteral("th")},
                             {QStringLiteral("Th"), QStringLiteral("th")}};
const Replacements allTags = {{QStringLiteral("TR"), QStringLiteral("tr")}, {QStringLiteral("Tr"), QStringLiteral("tr")},
                              {QStringLiteral("TD"), QStringLiteral("td")}, {QStringLiteral("Td"), QStringLiteral("td")},
                              {QStringLiteral("TH"), QStringLiteral("th")}, {QStringLiteral("Th"), QStringLiteral("th")}};

const char *const wideCorner = "<TR><th align=\"center\" width=\"40%\" height=\"50\" nowrap>&nbsp;</th>";
const char *const estimateHeading = "<th align=\"center\" width=\"15%\" height=\"50\">";
const char *const historyHeading = "<th align=\"center\" width=\"12%\">";
const char *const greyValue = "<td align=\"center\"><FONT color=#484848>";
const char *const historyLabel = "<td align=\"left\"><b><FONT>";

} // namespace

// 5 rows of 4 values, taken from a separate label table, with 4 heading cells.
void Reports::H_EC(const QString &Symbol)
{
    earningsReport(Symbol, {" Consensus EPS Trend.Htm", "Consensus EPS Trend", ecTags, false, "Consensus EPS Trend",
                            "Earnings Estimates &amp;", true, 5, 4, 4, wideCorner, estimateHeading, "<HR></th>",
                            "</tr>\r\n", "<td align=\"Left\"><B>", "</b></td>", "<td align=\"center\">", "</td>"});
}

// 6 rows of 4 values. The anchor includes its "<br>", and labels and values are wrapped in FONT
// tags.
void Reports::H_ER(const QString &Symbol)
{
    earningsReport(Symbol, {"Earnings Estimates.htm", "Earnings Estimates", allTags, false, "Earnings Estimates<br>",
                            "Earnings Estimates &amp;", true, 6, 4, 4, wideCorner, estimateHeading, "<HR></th>",
                            "</tr>\r\n", "<td align=\"Left\"><B><FONT>", "</font></b></td>", greyValue, "</font></td>"});
}

// The labels come from the value row: 4 rows, 5 values and 6 heading cells. The headings keep
// their "(" on the same line and have nothing after them.
void Reports::H_EH(const QString &Symbol)
{
    earningsReport(Symbol, {" Earnings History.Htm", "Earnings History", allTags, true, "Earnings History",
                            "Earnings History", false, 4, 5, 6,
                            "<TR><th align=\"left\" width=\"28%\" height=\"50\" nowrap>&nbsp;</th>", historyHeading,
                            "<HR></th>", "", historyLabel, "</font></b></td>", greyValue, "</font></td>"});
}

// The labels come from the value row: 3 rows, 6 values and 7 heading cells, with each "(" starting
// a new line.
void Reports::H_EG(const QString &Symbol)
{
    earningsReport(Symbol, {" Earnings Growth.Htm", "Earnings Growth", allTags, true, "Earnings Growth",
                            "Earnings Growth", true, 3, 6, 7,
                            "<TR><th align=\"left\" width=\"16%\" height=\"50\" nowrap>&nbsp;</th>", historyHeading,
                            "<HR></th>", "", historyLabel, "</font></b></td>", greyValue, "</font></td>"});
}
