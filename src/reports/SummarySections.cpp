// The summary's tables cut from the cached statement, split, analyst,
// broker, filings and short-interest pages.
#include "core/SharedState.h"
#include "text/TextHelpers.h"
#include "platform/ScreenPointer.h"
#include "platform/Sleep.h"
#include "reports/ReportFrame.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "reports/Summery.h"
#include "sheets/symbol/AnalystSheets.h"

#include <QSet>

using namespace report;

namespace {

// Shown in place of a section whose builder hits a missing marker. The split, upgrade, downgrade,
// momentum, broker and short-interest sections use it; the two statements and the filings list
// fall back to an empty string instead.
const QString NoData = QStringLiteral("<FONT Size=-1>No Data Available.</FONT>");
// Used as both the first buffer and the restart of the statements' Rows, so every data row opens
// with this tint. Only the first row lacks the line break that later rows get.
const QString Striped = QStringLiteral(R"(<TR BGCOLOR="#FFFEEA">)");

// Turns the two capitalised spellings of the cell tag into one lower-case form. The other lists
// here add row, heading and table tags as each page needs them.
const Replacements cellTags = {{QStringLiteral("TD"), QStringLiteral("td")}, {QStringLiteral("Td"), QStringLiteral("td")}};
const Replacements tableTags = {{QStringLiteral("TABLE"), QStringLiteral("table")},
                                {QStringLiteral("Table"), QStringLiteral("table")}};

// The analyst pages name their data vendor everywhere; the summary leaves
// it out, as the analyst sheets do.
QString withoutVendor(QString text)
{
    // QString::remove matches case exactly, so the vendor's name is removed once as spelled and
    // once in lower case; other mixes of case stay.
    const QString vendor = QLatin1String(AnalystProvider);
    return text.remove(vendor).remove(vendor.toLower());
}

// Builds a small Arial heading cell over a rule. Only the first cell of a row gets HEIGHT="26",
// which sets the row's height once. For ("LEFT", "20%", "Type", true) it gives <TH ALIGN="LEFT"
// WIDTH="20%" HEIGHT="26">, the font, "Type", then "</Font><HR></th>".
QString arialHeading(const char *align, const char *width, const char *text, bool first)
{
    return QStringLiteral(R"(<TH ALIGN=")") + QLatin1String(align) + QStringLiteral(R"(" WIDTH=")") + QLatin1String(width) +
           (first ? QStringLiteral(R"(" HEIGHT="26">)") : QStringLiteral(R"(">)")) +
           QStringLiteral(R"(<Font size=-1 Face="Arial">)") + QLatin1String(text) + QStringLiteral("</Font><HR></th>");
}

const QString GreyArial = QStringLiteral(R"(<TD><FONT color=#484848 size=-1 Face="Arial">)");
const QString FontEnd = QStringLiteral("</FONT></td>");

} // namespace

QString Summery::S_ABS()
{
    // Row, heading and cell tags are lowered on the whole page before any search, so the markers
    // below are looked for in that text. Doubled font closes are then folded to one.
    const QString page = replaced(tabsAndTags(cachePage(QStringLiteral("Processing Annual Balance Sheet report, please wait.."), QStringLiteral("_ABS.Sh")),
                                              cellTags + Replacements{{QStringLiteral("TR"), QStringLiteral("tr")},
                                                                      {QStringLiteral("TH"), QStringLiteral("th")}}),
                                  Replacements{{QStringLiteral("</font></font>"), QStringLiteral("</font>")},
                                                             // as the balance-sheet sheet and report drop it
                                                             {QStringLiteral("ii"), QString()}});
    // A marker that need cannot find throws NoMarker out of the lambda. orElse turns that into an
    // empty section rather than a failed summary.
    return orElse(
        [&] {
            // Finds the first "<table" after the "Annual Balance Sheet" heading. need starts from
            // the heading's position, so a table before the heading is never picked.
            const qsizetype open = need(page, QStringLiteral("<table"), need(page, QStringLiteral("Annual Balance Sheet")));
            const QString table = piece(page, open, need(page, QStringLiteral("</table>"), open));
            // Closes the cell and row in progress, writes a bold underlined heading across six
            // columns, then opens a new row. Because it goes in as a cell's text, the heading
            // lands where the label cell would have been.
            const auto caption = [](const QString &text) {
                return QStringLiteral(R"(</TD></TR><TR><TD HEIGHT="30" ROWSPAN="2" COLSPAN="6" VALIGN="BOTTOM"><b><u>)") + text +
                       QStringLiteral("</u></b></TD></TR><TR>");
            };
            // Value cells are right-aligned at 10%; with the 50% label and five values, a row
            // fills 100%.
            const QString wide = QStringLiteral(R"(<TD ALIGN="RIGHT" WIDTH="10%"><FONT color=#484848 size=-1>)");
            Rows rows{QString(), Striped, Striped + LB};
            forEachRow(table, [&](const TableWalk &row) {
                int n = 0;
                bool captioned = false; // a caption row drops the rest of its source row
                forEachCell(row, [&](const QString &text) {
                    if (captioned)
                        return;
                    if (text == QLatin1String("Assets") || text == QLatin1String("Shareholders' Equity")) {
                        rows.cell(wide, caption(text), QStringLiteral("</FONT></td>"));
                        captioned = true;
                    } else if (text == QLatin1String("Liabilities & Shareholder's Equity")) {
                        rows.cell(wide, caption(QStringLiteral("Liabilities &amp; Shareholder's Equity")), QStringLiteral("</FONT></td>"));
                        captioned = true;
                    } else if (n > 5) {
                        return;
                    } else if (n == 0) {
                        rows.cell(QStringLiteral(R"(<TD WIDTH="50%"><FONT color=#484848 size=-1 Face="Times New Roman">)"), text,
                                  QStringLiteral("</FONT></td>"));
                        ++n;
                    } else {
                        rows.cell(wide, text, QStringLiteral("</FONT></td>"));
                        ++n;
                    }
                });
                rows.end();
            });
            return rows.out;
        },
        QString());
}

QString Summery::S_AIS()
{
    // Besides lowering tags and dropping "ii", a cell spanning five columns becomes five cells:
    // "<td colspan=5>x</td>" turns into four empty cells and then x. That keeps the
    // label-plus-five shape that write counts on. The heading form is listed first and only loses
    // its span, since the general entry would also match it.
    const QString page = replaced(tabsAndTags(cachePage(QStringLiteral("Processing Annual Income Statement report, please wait.."), QStringLiteral("_AIS.Sh")),
                                              cellTags + Replacements{{QStringLiteral("TR"), QStringLiteral("tr")},
                                                                      {QStringLiteral("TH"), QStringLiteral("th")}}),
                                  Replacements{{QStringLiteral("ii"), QString()},
                                                             {QStringLiteral("<th colspan=5>"), QStringLiteral("<th>")},
                                                             {QStringLiteral(" colspan=5>"), QStringLiteral("></td><td></td><td></td><td></td><td>")}});
    return orElse(
        [&] {
            const qsizetype open = need(page, QStringLiteral("<table"), need(page, QStringLiteral("Annual Income Statement")));
            const QString table = piece(page, open, need(page, QStringLiteral("</table>"), open));
            // The statement's first full row is its heading; then plain and
            // bold rows in its fixed order, and nothing after the 25th.
            static const QSet<int> bold = {3, 5, 8, 13, 15, 16, 19, 20, 21, 23, 24};
            // Holds the index of the output row being written, where 0 is the heading. It rises
            // only when a row's sixth cell (n == 5) is written.
            int style = 0;
            Rows rows{QString(), Striped, Striped + LB};
            const auto write = [&](int n, const QString &text) {
                if (style > 24)
                    return;
                // The heading row is a 50% label cell 30 high, then right-aligned headings over a
                // rule; the sixth heading also carries HEIGHT="26".
                if (style == 0) {
                    if (n == 0)
                        rows.cell(QStringLiteral(R"(<TH WIDTH="50%" height="30">)"), text, QStringLiteral("&nbsp;</TH>"));
                    else if (n < 5)
                        rows.cell(QStringLiteral(R"(<TH ALIGN="RIGHT" WIDTH="10%">)"), text, QStringLiteral("<HR></TH>"));
                    else
                        rows.cell(QStringLiteral(R"(<TH ALIGN="RIGHT" WIDTH="10%" HEIGHT="26">)"), text, QStringLiteral("<HR></TH>"));
                } else if (bold.contains(style)) {
                    if (n == 0)
                        rows.cell(QStringLiteral(R"(<TD ALIGN="LEFT" nowrap><B><FONT size=-1 color=#000099 Face="Times New Roman">)"), text,
                                  QStringLiteral("</FONT></B></td>"));
                    else
                        rows.cell(QStringLiteral(R"(<TD ALIGN="RIGHT"><B><FONT size=-1 color=#484848>)"), text, QStringLiteral("</B></FONT></td>"));
                } else {
                    if (n == 0)
                        rows.cell(QStringLiteral(R"(<TD WIDTH="40%"><FONT color=#484848 size=-1 Face="Times New Roman">)"), text,
                                  QStringLiteral("</FONT></td>"));
                    else
                        rows.cell(QStringLiteral(R"(<TD ALIGN="RIGHT"><FONT color=#484848 size=-1>)"), text, QStringLiteral("</FONT></td>"));
                }
                // A row with fewer than six cells never reaches n == 5, so it takes no index. For
                // example, a label with four values leaves style as it was, and the next row gets
                // the same styling.
                if (n == 5)
                    ++style;
            };
            forEachRow(table, [&](const TableWalk &row) {
                int n = 0;
                forEachCell(row, [&](const QString &text) {
                    // Either sub-heading label ends the row at once. Its text closes the cell and
                    // row, writes an italic underlined heading across six columns and opens a
                    // fresh row. As the sixth cell it advances style, and later cells of the same
                    // source row are dropped because n is then 6.
                    if (text == QLatin1String("Depreciation Footnote") || text == QLatin1String("Earnings Per Share Data")) {
                        n = 5; // written as the row's last cell
                        write(n++, QStringLiteral(R"(</TD></TR><TR><TD ROWSPAN="2" COLSPAN="6" VALIGN="BOTTOM"><i><u>)") + text +
                                       QStringLiteral("</u></i></TD></TR><TR>"));
                    } else if (n <= 5) {
                        write(n++, text);
                    }
                });
                rows.end(QStringLiteral("</TR>"));
            });
            return rows.out;
        },
        QString());
}

QString Summery::S_SP()
{
    const QString page = cachePage(QStringLiteral("Processing stock split history report, please wait.."), QStringLiteral("_sp.Sh"));
    return orElse(
        [&] {
            // The split table starts at the "If Splits" marker; without that marker the section
            // shows NoData.
            const qsizetype from = need(page, QStringLiteral("If Splits"));
            // Tags are not yet lowered here, so the close is tried in two spellings. find gives 0
            // when the mixed-case form is absent; only then does need look for the upper-case
            // form, and it throws if that is missing too.
            qsizetype to = find(page, QStringLiteral("</Table>"), from);
            if (to == 0)
                to = need(page, QStringLiteral("</TABLE>"), from);
            // Tags are lowered only in the cut piece, which is all the walk below reads.
            const QString table = tabsAndTags(piece(page, from, to), cellTags + Replacements{{QStringLiteral("TR"), QStringLiteral("tr")},
                                                                                              {QStringLiteral("Tr"), QStringLiteral("tr")}});
            QStringList headings;
            bool first = true;
            // Six equal columns at 16.6% each; only the first heading carries HEIGHT="26".
            for (const char *h : {"Type", "Amount", "Ex-Date", "Rec-Date", "Pay-Date", "An-Date"}) {
                headings << QStringLiteral(R"(<TH ALIGN="CENTER" WIDTH="16.6%")") + (first ? QStringLiteral(R"( HEIGHT="26">)") : QStringLiteral(">")) +
                                QStringLiteral(R"(<Font Size=-1 Face="Arial">)") + QLatin1String(h) + QStringLiteral("</Font><HR></th>");
                first = false;
            }
            Rows rows{QString(), headingRow(headings)};
            int seen = 0;
            forEachRow(table, [&](const TableWalk &row) {
                // rows.end below still runs for the three skipped rows. The first flushes the
                // heading row, and the other two add empty rows.
                if (seen++ >= 3) { // the table's title and heading rows
                    int n = 0;
                    forEachCell(row, [&](const QString &text) {
                        // The first five cells are centred and the sixth is centred at 10%. Any
                        // further cell is dropped, though n still counts it.
                        if (n < 5)
                            rows.cell(QStringLiteral(R"(<TD ALIGN="CENTER"><FONT color=#484848 size=-1 Face="Arial">)"), text, FontEnd);
                        else if (n == 5)
                            rows.cell(QStringLiteral(R"(<TD ALIGN="CENTER" WIDTH="10%"><FONT color=#484848 size=-1 Face="Arial">)"),
                                      text, FontEnd);
                        ++n;
                    });
                }
                rows.end();
            });
            return rows.out;
        },
        NoData);
}

namespace {

// The upgrades and downgrades histories: type, broker and comment rows.
// (need and headingRow are the section builders' own.)
template <typename Need, typename Heading>
QString history(const QString &page, const char *from, const char *to, const char *tableEnd, Need need, Heading headingRow)
{
    // need and headingRow are private statics of Summery, which this free function cannot name, so
    // the callers pass them in. The history runs from the from marker to the to marker, and every
    // later search is inside that cut.
    const qsizetype start = need(page, QLatin1String(from), 1);
    // The tags' letters only: a broker's name keeps its capitals.
    QString block = withoutVendor(tabsAndTags(piece(page, start, need(page, QLatin1String(to), start)),
                                              tableTags + cellTags + Replacements{{QStringLiteral("TR"), QStringLiteral("tr")},
                                                                                  {QStringLiteral("Tr"), QStringLiteral("tr")}}));
    // The rows start at "Comments", the last heading, found after the "End TimeStamp" that follows
    // the first "TimeStamp". They run from there to tableEnd.
    const qsizetype stamp = need(block, QStringLiteral("End TimeStamp"), need(block, QStringLiteral("TimeStamp"), 1));
    const qsizetype comments = need(block, QStringLiteral("Comments"), stamp);
    const QString table = piece(block, comments, need(block, QLatin1String(tableEnd), comments));
    // "About" inside the cut table is the page's own no-data wording, so the section shows NoData
    // instead of rows.
    if (table.contains(QLatin1String("About")))
        return NoData;
    QString out;
    // The first row's buffer holds the three heading cells plus a "<TR>" that the first data row
    // uses.
    QString buf = headingRow({arialHeading("LEFT", "20%", "Type", true), arialHeading("LEFT", "30%", "Broker", false),
                              arialHeading("LEFT", "50%", "Comments", false)},
                             QStringLiteral("<TR>"));
    // For each source row, the type goes in bold and broker and comment in grey; cells past the
    // third are dropped. The buffer and "</tr>" go to out, and the buffer restarts with "<tr>".
    forEachRow(table, [&](const TableWalk &row) {
        int n = 0;
        forEachCell(row, [&](const QString &text) {
            if (n == 0)
                buf += QStringLiteral(R"(<TD><FONT color=#484848 size=-1 Face="Arial"><B>)") + text + QStringLiteral("</B></FONT></td>") + LB;
            else if (n <= 2)
                buf += GreyArial + text + FontEnd + LB;
            ++n;
        });
        out += buf + QStringLiteral("</tr>") + LB;
        buf = QStringLiteral("<tr>") + LB;
    });
    return out;
}

} // namespace

QString Summery::S_UP()
{
    const QString page = cachePage(QStringLiteral("Processing stock Upgrades history report, please wait.."), QStringLiteral("_uph.Sh"));
    // Upgrades stop at "</table" without the closing bracket, while downgrades stop at "</table>".
    return orElse([&] { return history(page, "If Upgrades", "End Upgrades", "</table", need, headingRow); }, NoData);
}

QString Summery::S_DOW()
{
    const QString page = cachePage(QStringLiteral("Processing stock downgrades report, please wait.."), QStringLiteral("_dnh.Sh"));
    return orElse([&] { return history(page, "If Downgrades", "End Downgrades", "</table>", need, headingRow); }, NoData);
}

QString Summery::S_MOM()
{
    const QString page = cachePage(QStringLiteral("Processing Momentum report, please wait.."), QStringLiteral("_mr.Sh"));
    return orElse(
        [&] {
            // The block starts at "MORE" after "If Momentum" and runs to "End Buy".
            const qsizetype more = need(page, QStringLiteral("MORE"), need(page, QStringLiteral("If Momentum")));
            const QString block = withoutVendor(tabsAndTags(piece(page, more, need(page, QStringLiteral("End Buy"), more)), cellTags));
            // Either text is the page's no-data wording, shown as NoData.
            if (block.contains(QLatin1String("About")) || block.contains(QLatin1String("No data")))
                return NoData;
            QStringList cells;
            // Only the first four cells of the block are kept, whatever rows they stand in.
            forEachCell(block, [&](const QString &text) {
                if (cells.size() < 4)
                    cells << text;
            });
            // Fewer than four cells is treated like a missing marker, so orElse gives NoData.
            if (cells.size() < 4)
                throw NoMarker{};
            // The output begins with "</TR>" and ends with "</TD>". Between them, the first three
            // cells each get a centred small row and the fourth a bold one.
            QString out = QStringLiteral("</TR>");
            for (int i = 0; i < 3; ++i)
                out += QStringLiteral(R"(<TR><TD ALIGN="CENTER"><FONT size=-1>)") + cells[i] + QStringLiteral("</FONT></TD></tr>") + LB;
            return out + QStringLiteral(R"(<TR><TD ALIGN="CENTER"><FONT><B>)") + cells[3] + QStringLiteral("</B></FONT></TD></tr>") + LB +
                   QStringLiteral("</TD>") + LB;
        },
        NoData);
}

QString Summery::S_BR()
{
    const QString page = cachePage(QStringLiteral("Processing Broker Reports report, please wait.."), QStringLiteral("_brp.Sh"));
    return orElse(
        [&] {
            const qsizetype start = need(page, QStringLiteral("If Broker"));
            const QString block = withoutVendor(
                tabsAndTags(piece(page, start, need(page, QStringLiteral("End Broker"), start)), cellTags + tableTags));
            const qsizetype stamp = need(block, QStringLiteral("End TimeStamp"), need(block, QStringLiteral("TimeStamp")));
            // The table is read from the end of its first row. That row is found after the first
            // "<table" that follows the timestamp markers.
            const qsizetype firstRowEnd = need(block, QStringLiteral("</tr"), need(block, QStringLiteral("<table"), stamp) + 1);
            const QString table = piece(block, firstRowEnd, need(block, QStringLiteral("</table>"), firstRowEnd));
            // The page's own no-data text stands after its table's first row.
            if (find(table, QStringLiteral("About"), firstRowEnd))
                return NoData;
            Rows rows{QString(), headingRow({arialHeading("LEFT", "10%", "Date", true), arialHeading("LEFT", "20%", "Broker", false),
                                             arialHeading("LEFT", "75%", "Comment", false)})};
            // Date, broker and comment, whatever rows they stand in; the
            // first two groups are the table's headings.
            int n = 0;
            // n counts every cell of the table across rows, and every third cell ends an output
            // row. The first six cells are not written, but their ends still run: at n = 3 the
            // heading row is flushed and at 6 an empty row follows. Cells 7 to 9 then form the
            // first data row.
            forEachCell(table, [&](const QString &text) {
                if (n >= 6)
                    rows.cell(QStringLiteral(R"(<TD ALIGN="LEFT"><FONT color=#484848 size=-1 Face="Arial">)"), text, FontEnd);
                if (++n % 3 == 0)
                    rows.end();
                DoEvents();
            });
            return rows.out;
        },
        NoData);
}

QString Summery::S_QR()
{
    // The last argument is false here, while every other section leaves the default.
    const QString page = cachePage(QStringLiteral("Processing Quarterly report, please wait.."), QStringLiteral("_qr.Sh"), false);
    return orElse(
        [&] {
            const qsizetype sortBy = need(page, QStringLiteral("Sort By"));
            // After this a linked text reads as its quoted target and its
            // text; a colon splits a cell.
            const QString part = filingsText(piece(page, sortBy, need(page, QStringLiteral("</html"), sortBy)));
            // The table after the one holding "Sort By", less its first row.
            const qsizetype open = need(part, QStringLiteral("<table"), need(part, QStringLiteral("</table>"), need(part, QStringLiteral("Sort By"))));
            // Marks the end of the first row of that table; the walk starts after it.
            const qsizetype rowEnd = need(part, QStringLiteral("</tr"), need(part, QStringLiteral("<tr"), open));
            const QString table = piece(part, rowEnd, need(part, QStringLiteral("</table>"), rowEnd));
            // The heading cells have no opening "<TR>" here, unlike the other sections.
            Rows rows{QString(), headingRow({arialHeading("LEFT", "20%", "Date", true), arialHeading("LEFT", "20%", "Filings", false),
                                             arialHeading("LEFT", "60%", "More Info", false)},
                                            QString())};
            forEachRow(table, [&](const TableWalk &row) {
                int n = 0;
                // Cells that filingLink turns into empty text are skipped and not counted. n then
                // cycles 0 to 3: positions 0 to 2 are written and 3 is dropped. Of seven non-empty
                // cells, the 1st to 3rd and 5th to 7th appear.
                forEachCell(row, [&](const QString &value) {
                    const QString text = filingLink(value);
                    if (text.isEmpty())
                        return;
                    if (n < 3)
                        rows.cell(GreyArial, text, FontEnd);
                    n = (n + 1) % 4;
                });
                rows.end();
            });
            return rows.out;
        },
        QString());
}

QString Summery::S_SI()
{
    HourglassPointer busy;
    // shortInterestText runs on the whole page before "Cover" is looked for.
    const QString page = shortInterestText(cachePage(QStringLiteral("Processing Short Interest report, please wait.."), QStringLiteral("_SI.Sh")));
    return orElse(
        [&] {
            // The table is cut from "Cover", the last heading, to the next "</table>".
            const qsizetype cover = need(page, QStringLiteral("Cover"));
            const QString table = piece(page, cover, need(page, QStringLiteral("</table>"), cover));
            QString buf = headingRow({QStringLiteral(R"(<TH ALIGN="CENTER"  nowrap>Settlement Date<HR></th>)"),
                                      QStringLiteral(R"(<TH ALIGN="CENTER"  nowrap>Short Interest<HR></th>)"),
                                      QStringLiteral(R"(<TH ALIGN="CENTER"  nowrap>Avg Daily Share Volume<HR></th>)"),
                                      QStringLiteral(R"(<TH ALIGN="CENTER"  nowrap>Days to Cover<HR></th>)")});
            // Every cell of a row is written, with no cap on columns: the first left-aligned and
            // dark, the rest right-aligned and grey. Each row closes with "</tr>" and opens the
            // next "<tr>", and the final "</TR>" closes the last one left open.
            forEachRow(table, [&](const TableWalk &row) {
                bool first = true;
                forEachCell(row, [&](const QString &text) {
                    buf += (first ? QStringLiteral(R"(<TD ALIGN="left"><FONT size=-1 color=#151515>)")
                                  : QStringLiteral(R"(<TD ALIGN="right"><FONT size=-1 color=#484848>)")) +
                           text + QStringLiteral("</Font></td>") + LB;
                    first = false;
                });
                buf += QStringLiteral("</tr>") + LB + QStringLiteral("<tr>");
            });
            return buf + QStringLiteral("</TR>");
        },
        NoData);
}
