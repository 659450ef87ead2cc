// The insider-trades, filings and short-interest reports, and the members
// of the report family that write nothing.
#include "core/DataDir.h"
#include "core/Stocks.h"
#include "core/ValueHelpers.h"
#include "text/TextHelpers.h"
#include "platform/Latin1File.h"
#include "platform/ScreenPointer.h"
#include "platform/Sleep.h"
#include "reports/ReportFrame.h"
#include "sheets/symbol/InsiderTrades.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "reports/Reports.h"

using namespace report;

namespace {

// Joins heading cells, each followed by a line break, for use between a caller's "<TR>" and
// "</TR>".
QString headings(const QStringList &cells)
{
    QString out;
    for (const QString &cell : cells)
        out += cell + LB;
    return out;
}

// Returns border, spacing and padding in that order, with a 100% width last.
const QStringList frame100(const char *border, const char *spacing, const char *padding)
{
    return {QLatin1String(border), QLatin1String(spacing), QLatin1String(padding), QStringLiteral("100%")};
}

} // namespace

void Reports::H_IT(const QString &Symbol)
{
    SymbolPage run(Symbol, QStringLiteral("_it.Sh"));
    // When run.skip is set, the method returns before writing anything.
    if (run.skip)
        return;
    const QString page = run.page;
    const QString table = insiderTradesTable(partOrWhole(page, QStringLiteral("Insider Trades"), QStringLiteral("</html")));
    // Writes the heading row, then an opened "<TR>" that the first data row uses. Every later row
    // opens its own "<tr>", which the first flag below controls.
    QString out = head(QString(), GetDisplayName(), QStringLiteral("Insiders Traders"), frame100("1", "0", "0")) +
                  QStringLiteral("<TR>") + headings(insiderHeadings()) + QStringLiteral("</TR>") + LB + QStringLiteral("<TR>");
    bool first = true;
    forEachRow(table, [&](const TableWalk &row) {
        if (!first)
            out += QStringLiteral("<tr>") + LB;
        first = false;
        // Columns are taken by position, counting from 0. Column 1 is kept in path and written
        // only with column 2 through insiderNameCell, so it must come first. Columns 4, 6 and 7
        // are right-aligned, 5 is centred, and 8 on are dropped.
        int column = 0;
        QString path;
        forEachCell(row, [&](const QString &value) {
            const QString close = QStringLiteral("</Font></td>") + LB;
            switch (column++) {
            case 0:
                out += QStringLiteral("<TD ALIGN=\"CENTER\" Height =30><FONT size=-1 color=#151515>") + value + close;
                break;
            case 1:
                path = value;
                break;
            case 2:
                out += insiderNameCell(path, value) + LB;
                break;
            case 3:
                out += QStringLiteral("<TD ALIGN=\"LEFT\"><FONT size=-1 color=#151515>") + value + close;
                break;
            case 5:
                out += QStringLiteral("<TD ALIGN=\"CENTER\"><FONT size=-1 color=#151515>") + value + close;
                break;
            case 4:
            case 6:
            case 7:
                out += QStringLiteral("<TD ALIGN=\"RIGHT\"><FONT size=-1 color=#151515>") + value + close;
                break;
            default:
                break;
            }
        });
        out += QStringLiteral("</tr>") + LB;
    });
    // Written under the "Insiders Traders" folder as <Symbol>.htm and closed by the common footer.
    publish(reportPath(QStringLiteral("Insiders Traders\\") + Symbol + QStringLiteral(".htm")), out + footer());
}

void Reports::H_QR(const QString &Symbol)
{
    SymbolPage run(Symbol, QStringLiteral("_qr.Sh"));
    if (run.skip)
        return;
    const QString page = run.page;
    // After this a linked text reads as its quoted target and its text; a
    // colon splits a cell.
    const QString part = filingsText(partOrWhole(page, QStringLiteral("Sort By"), QStringLiteral("</html")));
    // The table after the one holding "Sort By", without its first row.
    QString table;
    // find gives 0 when its text is absent, and each later step then stays 0. A missing marker
    // leaves table empty, so the report is still published with only its headings; the summary's
    // S_QR shows nothing in that case.
    const qsizetype sortBy = find(part, QStringLiteral("Sort By"));
    const qsizetype endFirst = sortBy ? find(part, QStringLiteral("</table>"), sortBy) : 0;
    const qsizetype open = endFirst ? find(part, QStringLiteral("<table"), endFirst) : 0;
    const qsizetype row = open ? find(part, QStringLiteral("<tr"), open) : 0;
    const qsizetype rowEnd = row ? find(part, QStringLiteral("</tr"), row) : 0;
    const qsizetype close = rowEnd ? find(part, QStringLiteral("</table>"), rowEnd) : 0;
    if (close)
        table = piece(part, rowEnd, close);

    QString out = head(QStringLiteral("#FFFEEA"), GetDisplayName(), QStringLiteral("Quarterly Reports "), frame100("0", "1", "0")) +
                  QStringLiteral("<TR>") +
                  headings({QStringLiteral("<TH ALIGN=\"LEFT\" WIDTH=\"15%\" HEIGHT=\"26\">Date<HR></th>"),
                            QStringLiteral("<TH ALIGN=\"LEFT\" WIDTH=\"15%\">Filings<HR></th>"),
                            QStringLiteral("<TH ALIGN=\"LEFT\" WIDTH=\"70%\">More Info<HR></th>")}) +
                  QStringLiteral("</TR>") + LB + QStringLiteral("<TR>");
    bool first = true;
    forEachRow(table, [&](const TableWalk &rowCells) {
        if (!first)
            out += QStringLiteral("<tr>") + LB;
        first = false;
        int count = 0;
        forEachCell(rowCells, [&](const QString &text) {
            const QString value = filingLink(text);
            if (value.isEmpty())
                return;
            // Empty filing texts are skipped without counting. Of the rest, every fourth (count 3,
            // 7, 11 and so on) is dropped, so of seven cells only the 4th is left out.
            if (count % 4 != 3)
                out += QStringLiteral("<TD><FONT color=#484848 size=-1>") + value + QStringLiteral("</FONT></td>") + LB;
            ++count;
        });
        out += QStringLiteral("</tr>") + LB;
    });
    publish(reportPath(QStringLiteral("Quarterly Reports\\") + Symbol + QStringLiteral(" Quarterly Reports.htm")),
            out + footer());
}

void Reports::H_SI(const QString &Symbol)
{
    // The page of the symbol asked for, whichever stock is selected.
    SymbolPage run(Symbol, QStringLiteral("_SI.Sh"));
    if (run.skip)
        return;
    const QString page = shortInterestText(run.page);
    // As in H_QR, a missing "Cover" or table end leaves table empty, and the report carries
    // headings only.
    const qsizetype cover = find(page, QStringLiteral("Cover"));
    const qsizetype end = cover ? find(page, QStringLiteral("</table>"), cover) : 0;
    const QString table = end ? piece(page, cover, end) : QString();
    QString out = head(QStringLiteral("#FFFEEA"), GetDisplayName(), QStringLiteral("Short Interest"), frame100("0", "4", "1")) +
                  QStringLiteral("<TR>") +
                  headings({QStringLiteral("<TH ALIGN=\"CENTER\"  nowrap>Settlement Date<HR></th>"),
                            QStringLiteral("<TH ALIGN=\"CENTER\"  nowrap>Short Interest<HR></th>"),
                            QStringLiteral("<TH ALIGN=\"CENTER\"  nowrap>Avg Daily Share Volume<HR></th>"),
                            QStringLiteral("<TH ALIGN=\"CENTER\"  nowrap>Days to Cover<HR></th>")}) +
                  QStringLiteral("<tr>");
    forEachRow(table, [&](const TableWalk &row) {
        int column = 0;
        forEachCell(row, [&](const QString &value) {
            // The first cell is left-aligned and dark and the rest right-aligned and grey, with no
            // cap on the number of cells.
            out += (column++ == 0 ? QStringLiteral("<TD ALIGN=\"left\"><FONT size=-1 color=#151515>")
                                  : QStringLiteral("<TD ALIGN=\"right\"><FONT size=-1 color=#484848>")) +
                   value + QStringLiteral("</Font></td>") + LB;
        });
        // Each row closes with "</TR>" and opens the next, so the "</TR>" added before the footer
        // closes the last opening.
        out += QStringLiteral("</TR>") + LB + QStringLiteral("<TR>");
    });
    publish(reportPath(QStringLiteral("Misc\\") + Symbol + QStringLiteral(" Short Interest.Htm")),
            out + QStringLiteral("</TR>") + footer());
}

// Reads the cached downgrades table; it keeps nothing and writes nothing.
void Reports::H_Downgrade()
{
    // Reads the shared up/down page under Cache/DataSheet rather than a per-symbol cached page.
    QString page = ReadFile(DataDir + QStringLiteral("/Cache/DataSheet/UpDown.Sh"));
    DoEvents();
    // Heading tags become td inside tags, and the "&#187;" entity and tabs are stripped from the
    // whole page.
    page = replaced(ReplaceInTags(page, {{QStringLiteral("TH"), QStringLiteral("td")}, {QStringLiteral("Th"), QStringLiteral("td")}}),
                    {{QStringLiteral("&#187;"), QString()}, {QStringLiteral("\t"), QString()}});
    ReplaceFromArray(page, {Variant(QStringLiteral("TABLE")), Variant(QStringLiteral("Table")), Variant(QStringLiteral("TR")),
                            Variant(QStringLiteral("Tr")), Variant(QStringLiteral("TD")), Variant(QStringLiteral("Td"))});
    // Takes the table that follows the big bold "Downgrades" heading.
    const QString table = tableAfter(page, QStringLiteral("<big><b>Downgrades</b></big>"));
    forEachRow(table, [](const TableWalk &row) { forEachCell(row, [](const QString &) {}); });
}

void Reports::H_Los() {}

// The top earnings surprises have no report of their own.
void Reports::H_SP() {}
