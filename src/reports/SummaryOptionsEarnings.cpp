// The summary's option, earnings and insider-trade tables.
#include "core/SharedState.h"
#include "text/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Sleep.h"
#include "reports/OutsideText.h"
#include "reports/ReportFrame.h"
#include "reports/Summery.h"
#include "sheets/symbol/InsiderTrades.h"
#include "text/TableText.h"

using namespace report;

namespace {

// The chain is plain text: its name shown as it stands, the code in
// codeText a part of the one address.
QString optionLink(const QString &name, const QString &codeText)
{
    // The anchor is left open; each caller closes it with "</a>" after its own font tags.
    return QStringLiteral("<a href=\"") + optionAddress(codeText) + QStringLiteral("\">") + plainText(name);
}

// One earnings table as the earnings builder reads it: where its heading and values sit in the
// cached page, how many rows and values it takes, and the markup wrapped around each written cell.
struct Earnings
{
    // Progress text shown while the page is read.
    const char *doing;
    bool mixedRows;     // "Tr" is a row tag as well
    const char *anchor; // what the heading row follows
    const char *labels; // the table of row captions; none: the first values
    const char *valueRow[2]; // the value row's open and close (no captions table)
    // Caption rows kept; with a captions table, rows past this count are ignored.
    int rows;
    int values;         // per row
    int columns;        // heading columns written
    // Written first: opens the heading row with its empty corner cell.
    const char *corner;
    // Opening markup of each heading cell; the builder adds "</Font><HR></th>".
    const char *heading;
    const char *captionOpen;
    const char *captionClose;
    const char *valueOpen;
    const char *valueClose;
};

// Headings take two lines. Every "(" starts a new line, e.g. "Qtr (1)" becomes "Qtr <br>(1)", and
// a heading without one gets a blank second line. Empty text stays empty so the caller can skip
// it.
QString headingText(QString text)
{
    if (text.isEmpty())
        return text;
    return text.contains(QLatin1Char('(')) ? text.replace(QStringLiteral("("), QStringLiteral("<br>(")) : text + QStringLiteral("<br>&nbsp;");
}

} // namespace

// ---- options ----

namespace {

// One table row per line of the cached chain: the call half, or the put half.
QString chain(const QString &page, bool puts, const std::function<qsizetype(const QString &, const QString &, qsizetype)> &need,
              const QStringList &headings)
{
    // The data starts at the first "Int" after the first "Puts". If either marker is missing,
    // NoMarker is thrown, and the caller's orElse turns it into an empty section.
    const qsizetype at = need(page, QStringLiteral("Int"), need(page, QStringLiteral("Puts"), 1));
    const QString data = page.mid(at);
    // Over 30000 characters the user is asked first; Cancel gives an empty section.
    if (data.size() > 30000 &&
        MsgBox(QStringLiteral("There is to many records, and it might take time.") + LB +
                   (puts ? QStringLiteral("(Up to 5 minuets)") : QStringLiteral("(Up to 5 minuets).")) + LB +
                   (puts ? QStringLiteral("Click Cancel to skip on Puts section, or OK to continue")
                         : QStringLiteral("Click Cancel to skip on Calls section, or OK to continue")),
               Msg::OKCancel + Msg::Information, QStringLiteral("To many records")) == Msg::Cancel)
        return QString();
    QString out;
    // buf starts as the heading row followed by an open "<TR>" and restarts as "<tr>" after each
    // line, so the headings are written once, ahead of the first line's cells.
    QString buf = QStringLiteral("<TR>") + headings.join(LB) + LB + QStringLiteral("</TR>") + LB + QStringLiteral("<TR>");
    const QString value = puts ? QStringLiteral(R"(<Td Align="Right" Width="12%"><Font color=#484848 size=-1>)")
                               : QStringLiteral(R"(<Td Align="Right" Width="12%"><Font color=#484848 size=-1 Face="Arial">)");
    // Lines stand between line breaks; the text before the first and after
    // the last is not a line.
    qsizetype from = data.indexOf(LB);
    while (from >= 0) {
        const qsizetype to = data.indexOf(LB, from + 2);
        if (to < 0)
            break;
        const QString line = data.mid(from + 2, to - from - 2);
        from = to;
        QStringList fields = line.split(QLatin1Char(','));
        if (line.endsWith(QLatin1Char(','))) // the last field is kept when no comma follows it
            fields.removeLast();
        // A line with no comma yields no cells but still writes an empty row below.
        if (!line.contains(QLatin1Char(',')))
            fields.clear();
        // Only fields 0 to 13 are read. Calls take 0, linked by the whole line, and 1 to 6; puts
        // take 7, linked by its own text, and 8 to 13. Each half therefore writes seven cells,
        // matching the seven headings.
        for (int k = 0; k < fields.size() && k <= 13; ++k) {
            const QString &f = fields[k];
            if (!puts && k == 0)
                buf += QStringLiteral(R"(<Td Align="Left" Width="25%"><Font color=#484848 size=-1 Face="Arial">)") +
                       optionLink(f, line) + QStringLiteral("</a></FONT></td>") + LB;
            else if (!puts && k <= 6)
                buf += value + plainText(f) + QStringLiteral("</Font></td>") + LB;
            else if (puts && k == 7)
                buf += QStringLiteral(R"(<Td Align="Left" Width="12%"><Font color=#484848 size=-1>)") + optionLink(f, f) +
                       QStringLiteral("</a></Font></td>") + LB;
            else if (puts && k > 7)
                buf += value + plainText(f) + QStringLiteral("</Font></td>") + LB;
        }
        out += buf + QStringLiteral("</tr>") + LB;
        buf = QStringLiteral("<tr>") + LB;
    }
    return out;
}

// The side's name, then six column names. rule closes each label, and heightOnAll gives the six
// the same 26 height as the first.
QStringList chainHeadings(const char *first, const char *rule, bool heightOnAll)
{
    QStringList h;
    h << QStringLiteral(R"(<TH ALIGN="CENTER" WIDTH="25%" HEIGHT="26"><Font Face="Arial" Size=-1>)") + QLatin1String(first) +
             QStringLiteral("</Font>") + QLatin1String(rule) + QStringLiteral("</th>");
    for (const char *c : {"Last Sale", "Net", "Bid", "Ask", "Vol", "Open Int"})
        h << QStringLiteral(R"(<TH ALIGN="CENTER" WIDTH="12%")") + (heightOnAll ? QStringLiteral(R"( HEIGHT="26">)") : QStringLiteral(">")) +
                 QStringLiteral(R"(<Font Face="Arial" Size=-1>)") + QLatin1String(c) + QStringLiteral("</Font>") + QLatin1String(rule) +
                 QStringLiteral("</th>");
    return h;
}

} // namespace

QString Summery::S_Calls()
{
    const QString page = cachePage(QStringLiteral("Processing Calls report, please wait.."), QStringLiteral("_op.Sh"));
    // A missing marker gives an empty section instead of an error.
    return orElse([&] { return chain(page, false, need, chainHeadings("Calls", "<hr>", true)); }, QString());
}

QString Summery::S_Puts()
{
    const QString page = cachePage(QStringLiteral("Processing Puts report, please wait.."), QStringLiteral("_op.Sh"));
    return orElse([&] { return chain(page, true, need, chainHeadings("Puts", "<HR>", false)); }, QString());
}

// ---- insider trades ----

QString Summery::S_IT()
{
    const QString page = cachePage(QStringLiteral("Processing Insider Trades report, please wait.."), QStringLiteral("_it.Sh"));
    return orElse(
        [&] {
            // The part runs from "Insider Trades" to the next "</html"; if either is missing, need
            // throws and the section comes out empty.
            const qsizetype from = need(page, QStringLiteral("Insider Trades"));
            const QString part = piece(page, from, need(page, QStringLiteral("</html"), from));
            // A linked name becomes two cells: the page's path, then the name.
            const QString table = insiderTradesTable(part);
            // headingRow closes the heading row and opens the next with "<TR>", so the first
            // trade's cells land in an open row.
            Rows rows{QString(), headingRow(insiderHeadings())};
            const QString left = QStringLiteral(R"(<TD ALIGN="LEFT"><FONT size=-1 color=#151515>)");
            const QString right = QStringLiteral(R"(<TD ALIGN="RIGHT"><FONT size=-1 color=#151515>)");
            const QString close = QStringLiteral("</Font></td>");
            forEachRow(table, [&](const TableWalk &row) {
                int n = 0;
                QString path;
                forEachCell(row, [&](const QString &text) {
                    // Cells are told apart by position only: 0 centred, 1 kept as the path for
                    // cell 2's linked name, 3 and 5 left, and 4, 6 and 7 right. The path never
                    // becomes a cell of its own, and cells past 7 are dropped.
                    switch (n++) {
                    case 0:
                        rows.cell(QStringLiteral(R"(<TD ALIGN="CENTER" Height =30><FONT size=-1 color=#151515>)"), text, close);
                        break;
                    case 1:
                        path = text;
                        break;
                    case 2:
                        rows.cell(insiderNameCell(path, text), QString(), QString());
                        break;
                    case 3:
                    case 5:
                        rows.cell(left, text, close);
                        break;
                    case 4:
                    case 6:
                    case 7:
                        rows.cell(right, text, close);
                        break;
                    default:
                        break;
                    }
                });
                rows.end();
            });
            return rows.out;
        },
        QString());
}

// ---- earnings ----

namespace {

// Builds one earnings table in either of two layouts. With labels, the captions come from a
// separate table and the values from the first row after it. Without, the heading row after the
// anchor is followed by a value row between valueRow's marks. Any missing marker throws through
// need to the caller's orElse.
template <typename Need>
QString earnings(QString page, const Earnings &e, Need need)
{
    Replacements tags = {{QStringLiteral("TR"), QStringLiteral("tr")}, {QStringLiteral("TD"), QStringLiteral("td")},
                         {QStringLiteral("Td"), QStringLiteral("td")}, {QStringLiteral("TH"), QStringLiteral("th")},
                         {QStringLiteral("Th"), QStringLiteral("th")}};
    // Pages with mixedRows also spell row tags "Tr".
    if (e.mixedRows)
        tags.append({QStringLiteral("Tr"), QStringLiteral("tr")});
    // Newlines become spaces first, so markers and cell text split over lines are still found.
    page = tabsAndTags(replaced(page, {{QStringLiteral("\n"), QStringLiteral(" ")}}), tags);

    QString heading, values;
    // One slot per caption row; a slot stays empty when its row has no text.
    QStringList captions(e.rows);
    const auto captionCell = [&](const QString &text) {
        return QLatin1String(e.captionOpen) + text + QLatin1String(e.captionClose) + LB;
    };
    if (e.labels) {
        // The heading runs from the first "<tr>" after the anchor to the next "<table".
        const qsizetype h = need(page, QStringLiteral("<tr>"), need(page, QLatin1String(e.anchor), 1));
        heading = piece(page, h, need(page, QStringLiteral("<table"), h));
        // The captions table is the first "<table" after the labels text, up to its "</table>".
        const qsizetype t = need(page, QStringLiteral("<table"), need(page, QLatin1String(e.labels), 1));
        const qsizetype tEnd = need(page, QStringLiteral("</table>"), t);
        int n = 0;
        const QString labels = piece(page, t, tEnd);
        forEachRow(labels, [&](const TableWalk &row) {
            // The caption is the text of the whole row, its cells run together.
            const QString text = cellTextOf(row.rowHtml());
            // n counts every row, blank ones too, so captions keep their places: a blank second
            // row leaves slot 1 empty, and the third row still fills slot 2.
            if (++n <= e.rows && !text.isEmpty())
                captions[n - 1] = captionCell(text);
        });
        // The values start at the first "</td>" after the captions table and run to the next
        // "</tr>".
        const qsizetype v = need(page, QStringLiteral("</td>"), tEnd);
        values = piece(page, v, need(page, QStringLiteral("</tr>"), v));
    } else {
        const qsizetype h = need(page, QStringLiteral("<tr>"), need(page, QLatin1String(e.anchor), 1));
        const qsizetype hEnd = need(page, QStringLiteral("</tr>"), h);
        heading = piece(page, h, hEnd);
        // The history table's marks are whole tags; the growth table's "<tr" and "</tr" also match
        // tags that carry attributes.
        const qsizetype v = need(page, QLatin1String(e.valueRow[0]), hEnd);
        values = piece(page, v, need(page, QLatin1String(e.valueRow[1]), v));
    }
    // Each "<br>" becomes a cell break with an empty cell between the two figures.
    values.replace(QStringLiteral("<br>"), QStringLiteral("</td><td></td><td>"));

    QString out = QLatin1String(e.corner);
    int column = 0;
    forEachCell(
        heading,
        [&](const QString &cell) {
            const QString text = headingText(cell);
            // column counts every heading cell, empty ones too. Only the first e.columns are
            // written, and empty ones are skipped; e.g. with 6 columns an empty third cell still
            // uses up place 3.
            if (++column <= e.columns && !text.isEmpty())
                out += QLatin1String(e.heading) + text + QStringLiteral("</Font><HR></th>") + LB;
        },
        false, TableWords::Headings);
    // Only the labels layout closes the heading row here.
    if (e.labels)
        out += QStringLiteral("</tr>") + LB;

    // Stacked figures, one a cell now: first the captions when the page
    // has no table of its own for them, then the values row by row.
    return out + earningsRows(values, e.rows, e.values, !e.labels, captionCell,
                              [&](const QString &text) {
                                  return QLatin1String(e.valueOpen) + text + QLatin1String(e.valueClose) + LB;
                              },
                              captions);

}

// Heading markup shared by the consensus-trend and estimates tables.
const char *const EstimateCorner = R"(<TR><th align="center" width="40%" height="50" nowrap>&nbsp;</th>)";
const char *const EstimateHeading = R"(<th align="center" width="15%" height="50" nowrap><FONT Size = -1 Face="Times New Roman">)";
// Caption markup shared by the history and growth tables.
const char *const HistoryCaption = R"(<td align="left"><b><FONT Size = -1 Face="Times New Roman">)";

} // namespace

QString Summery::S_EC()
{
    // Captions-table layout: 5 caption rows of 4 values, 4 heading columns and no "Tr" rows. All
    // four earnings tables read the same "_ee.Sh" page.
    static const Earnings e{"Processing Consensus EPS Trend report, please wait..", false, "Earnings Estimates &amp;",
                            "Consensus EPS Trend", {}, 5, 4, 4, EstimateCorner, EstimateHeading,
                            R"(<td align="Left"><B><FONT Size = -1 Face="Times New Roman">)", "</Font></b></td>",
                            R"(<td align="center"><FONT Size = -1>)", "</Font></td>"};
    const QString page = cachePage(QLatin1String(e.doing), QStringLiteral("_ee.Sh"));
    return orElse([&] { return earnings(page, e, need); }, QString());
}

QString Summery::S_EE()
{
    // Same anchor as the consensus trend, but with its own captions marker, 6 rows and "Tr" row
    // tags.
    static const Earnings e{"Processing Earnings Estimates report, please wait..", true, "Earnings Estimates &amp;",
                            "Earnings Estimates<br>", {}, 6, 4, 4, EstimateCorner, EstimateHeading,
                            R"(<td align="Left"><B><FONT Size = -1 Face="Times New Roman">)", "</font></b></td>",
                            R"(<td align="center"><Font color=#484848 Size = -1>)", "</font></td>"};
    const QString page = cachePage(QLatin1String(e.doing), QStringLiteral("_ee.Sh"));
    return orElse([&] { return earnings(page, e, need); }, QString());
}

QString Summery::S_EH()
{
    // Value-row layout: 4 rows of 5 values under 6 heading columns.
    static const Earnings e{"Processing Earnings History report, please wait..", true, "Earnings History", nullptr, {"<tr>", "</tr>"}, 4, 5, 6,
                            R"(<TR><th align="left" width="28%" height="50" nowrap>&nbsp;</th>)",
                            R"(<th align="center" width="12%" nowrap><FONT Size = -1 Face="Times New Roman">)", HistoryCaption,
                            "</font></b></td>", R"(<td align="center"><FONT Size = -1 color=#484848>)", "</font></td>"};
    const QString page = cachePage(QLatin1String(e.doing), QStringLiteral("_ee.Sh"));
    return orElse([&] { return earnings(page, e, need); }, QString());
}

QString Summery::S_EG()
{
    // 3 rows of 6 values under 7 heading columns.
    static const Earnings e{"Processing Earnings Growth report, please wait..", true, "Earnings Growth", nullptr, {"<tr", "</tr"}, 3, 6, 7,
                            R"(<TR><th align="left" width="16%" height="50" nowrap>&nbsp;</th>)",
                            R"(<th align="center" width="5%" nowrap><FONT Size = -1 Face="Times New Roman">)", HistoryCaption,
                            "</font></b></td>", R"(<td align="center"><FONT color=#484848 Size = -1>)", "</font></td>"};
    const QString page = cachePage(QLatin1String(e.doing), QStringLiteral("_ee.Sh"));
    return orElse([&] { return earnings(page, e, need); }, QString());
}
