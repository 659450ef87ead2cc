/*
 * Draws the four earnings sheets (growth, history, estimates and consensus EPS trend) from the
 * stock's cached page "<symbol>_ee.Sh" into the main grid. Each FG_ function fills an Earnings
 * record and passes it to fill. fill records the stock and its name at the start, then runs draw
 * through runSheetFill. draw lower-cases the table words in the page's tags and cuts out the
 * header row, an optional label table and one data row. It then writes the headings along row 0,
 * the labels down column 0 and the values column by column; a missing page or a failed cut ends in
 * a message instead of the grid.
 */
#include "sheets/symbol/EarningsSheets.h"

#include "core/DataDir.h"
#include "core/GridMessage.h"
#include "core/MainWindow.h"
#include "core/SharedState.h"
#include "core/SheetFill.h"
#include "core/Stocks.h"
#include "core/Utilities.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "platform/ScreenPointer.h"
#include "sheets/DataSheet.h"
#include "text/TableText.h"
#include "text/TableWalk.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <QFileInfo>

namespace {

// How one sheet is found in the page and laid out in the grid; each FG_ function below passes a
// complete one.
struct Earnings
{
    // The sheet's key for showSheet; "ER" and "EC" also pick special cases in draw.
    const char *key;
    const char *marker;     // the header row follows it
    const char *labelsAfter; // "" : the labels are the first values
    int rows, cols;
    int perColumn;           // values per column
    // The grid column the first value goes to: 0 when the labels are among the values, 1 when they
    // come from their own table into column 0.
    int firstColumn;
    // Each "(" in the headings starts a new line in its heading cell.
    bool parenthesesOnNewLine;
    double rowHeight;        // set in the value loop (0: none)
    int alignUpTo;           // value cells aligned right in columns 1 to this
    // Column widths, first to last, passed to SetColWidths at the end of the draw.
    QList<Variant> widths;
    const char *title;
    bool replaceTr;          // "Tr" lower-cased too
};

// Where what first stands in text at or after from, in vb::InStr's 1-based positions, as the calls
// starting from 1 show.
int inStr(int from, const QString &text, const QString &what)
{
    return vb::InStr(from, text, what);
}

// The text from position from up to, not including, the first end at or after it.
QString cut(const QString &text, int from, const QString &end)
{
    const int stop = vb::InStr(from, text, end);
    return vb::Mid(text, from, stop - from);
}

// Calls f with the text of each cell of text (from "<td", or "<th" for
// heading cells, up to the first end tag after it), its blanks kept; then
// fails the page where a cell had no end tag.
void eachCellText(const QString &text, TableWords cells, const std::function<void(const QString &)> &f)
{
    TableWalk walk(text, cells, TableWalk::Scope::OneRow);
    walk.nextRow();
    for (qsizetype i = 0; i < walk.cellCount(); ++i)
        f(walk.untrimmedCellText(i).toString());
    // Checked only after every cell has been passed on, so f has already seen the cells before the
    // failure.
    if (walk.unclosedCell())
        vb::raise(vb::InvalidCall);
}

// The sheet of symbol's cached page drawn into grid; name is the stock's
// name for the message of a page without the sheet's data.
void draw(const Earnings &e, const QString &symbol, const QString &name, FlexGrid *grid)
{
    // This one cache file serves all four sheets; each cuts its own part of it.
    const QString path = DataDir + QStringLiteral("\\Cache\\DataSheet\\") + symbol + QStringLiteral("_ee.Sh");
    try {
        // A missing page raises InvalidCall, which the catch below turns into the no-data message
        // for name.
        if (!QFileInfo::exists(resolvePath(path)))
            vb::raise(vb::InvalidCall);
        QString page = ReadFile(path);
        fillYield();
        // Tabs and line ends become blanks, so the markers and end texts below are matched across
        // the page's source lines.
        replaceLetter(page, u'\t', u' ');
        replaceLetter(page, u'\n', u' ');
        // The tag words in the tags only: the estimates' names keep their letters.
        QList<std::pair<QString, QString>> tags = {{QStringLiteral("TR"), QStringLiteral("tr")}};
        if (e.replaceTr)
            tags.append({QStringLiteral("Tr"), QStringLiteral("tr")});
        tags.append({{QStringLiteral("TD"), QStringLiteral("td")}, {QStringLiteral("Td"), QStringLiteral("td")},
                     {QStringLiteral("TH"), QStringLiteral("th")}, {QStringLiteral("Th"), QStringLiteral("th")}});
        page = ReplaceInTags(std::move(page), tags);

        // The first "<tr>" after the marker's first place starts the header row.
        const int marker = inStr(1, page, QLatin1String(e.marker));
        const int headerStart = inStr(marker, page, QStringLiteral("<tr>"));
        QString header;
        QString labels;
        QString data;
        // With a label table, the header runs to the next "<table". The labels are the table after
        // labelsAfter's first place. The data is the rest of that row from the first "</td>" after
        // the label table's end.
        if (*e.labelsAfter) {
            header = cut(page, headerStart, QStringLiteral("<table"));
            const int labelAt = inStr(inStr(1, page, QLatin1String(e.labelsAfter)), page, QStringLiteral("<table"));
            labels = cut(page, labelAt, QStringLiteral("</table>"));
            const int dataAt = inStr(inStr(labelAt, page, QStringLiteral("</table>")), page, QStringLiteral("</td>"));
            data = cut(page, dataAt, QStringLiteral("</tr>"));
        } else {
            // Without a label table, the header is the first row after the marker and the data is
            // the row that follows it.
            header = cut(page, headerStart, QStringLiteral("</tr>"));
            const int dataAt = inStr(inStr(headerStart, page, QStringLiteral("</tr>")), page, QStringLiteral("<tr>"));
            data = cut(page, dataAt, QStringLiteral("</tr>"));
        }
        // A heading's parenthesised part goes to a second line of its cell, which the double
        // height of row 0 leaves room for.
        if (e.parenthesesOnNewLine)
            header.replace(QStringLiteral("("), QStringLiteral("\r\n("));
        // Each "<br>" in a value cell splits it into two cells with an empty one between; the
        // value loop skips the empty one, so each line becomes a value of its own.
        data.replace(QStringLiteral("<br>"), QStringLiteral("</td><td></td><td>"));

        // Drawing stays off while the grid is rebuilt; both the end of the draw and the catch turn
        // it on again.
        grid->setRedraw(false);
        grid->Clear();
        grid->setRows(e.rows);
        grid->setCols(e.cols);
        grid->setBackColor(0xFFFFFF);
        grid->setGridLines(1);
        const auto put = [&](int row, int col, const QString &text) {
            // A failed write raises error 381, which is not InvalidCall, so the catch shows an
            // empty message rather than the no-data one.
            if (!grid->setTextMatrix(row, col, text))
                vb::raise(381);
        };
        int col = 1;
        // Empty heading cells take no column: the non-empty ones go to row 0 from column 1, in
        // order.
        eachCellText(header, TableWords::Headings, [&](const QString &text) {
            if (!text.isEmpty())
                put(0, col++, text);
        });
        if (*e.labelsAfter) {
            // A row's label is the text of the whole row, its cells run together.
            int row = 1;
            TableWalk rows(labels, TableWords::AsWritten);
            while (rows.nextRow())
                if (const QString text = untrimmedCellText(rows.rowHtml()); !text.isEmpty())
                    put(row++, 0, text);
            if (rows.unclosedRow())
                vb::raise(vb::InvalidCall);
        }
        // Values run down a column, rows 1 to perColumn, then on to the next column. For FG_EH
        // (perColumn 4, firstColumn 0), values 1 to 4 fill rows 1 to 4 of column 0, the labels,
        // and value 5 goes to row 1 of column 1.
        int c = e.firstColumn;
        int r = 1;
        eachCellText(data, TableWords::AsWritten, [&](const QString &text) {
            if (text.isEmpty())
                return;
            grid->setCol(c);
            if (r <= e.perColumn)
                put(r, c, text);
            // After a column's last row, r wraps to 0 and the ++r below makes it 1 for the next
            // column.
            if (r == e.perColumn) {
                ++c;
                r = 0;
            }
            ++r;
            grid->setRow(r);
            // With a row height, each row reached gets it as a multiple of BaseRowHeight: 2 in
            // FG_EG gives rows twice the base height.
            if (e.rowHeight > 0)
                grid->setRowHeight(r, qRound(e.rowHeight * BaseRowHeight));
            if (grid->Col() >= 1 && grid->Col() <= e.alignUpTo)
                grid->setCellAlignment(7);
            else if (grid->Col() == 0 && e.rowHeight > 0)
                grid->setCellAlignment(0);
            // Events run after each value except on the ER sheet and on EC, whose row height is 0.
            if (e.rowHeight > 0 && std::string_view(e.key) != "ER")
                fillYield();
        });
        // Row 0 is always double height for the two-line headings and the two-line title.
        grid->setRowHeight(0, qRound(2.0 * BaseRowHeight));
        // EC alone keeps row 1 at the base height and sets column 0 to alignment 0.
        if (std::string_view(e.key) == "EC") {
            grid->setRowHeight(1, BaseRowHeight);
            grid->setColAlignment(0, 0);
        }
        grid->setRow(0);
        for (int k = 0; k < e.cols; ++k) {
            grid->setCol(k);
            grid->setCellAlignment(3);
        }
        grid->setCol(0);
        grid->setCellFontBold(true);
        grid->setCellTextStyle(3);
        // Cell (0,0) holds the symbol over the sheet's title.
        grid->setTextMatrix(0, 0, symbol + QStringLiteral("\r\n") + QLatin1String(e.title));
        grid->setRedraw(true);
        SetColWidths(grid, e.widths);
    } catch (const vb::Error &err) {
        grid->setRedraw(true);
        FG_Message(err.number == vb::InvalidCall
                       ? QStringLiteral("Brindlewick do not have additional information for ") + name
                       : QString());
    }
}

// Shows the sheet's key, then draws into the main window's grid; without a window or grid nothing
// is drawn.
void fill(const Earnings &e)
{
    HourglassPointer hourglass;
    selection().showSheet(QLatin1String(e.key));
    MainWindow *window = mainWindow();
    FlexGrid *grid = window ? window->mainGrid() : nullptr;
    if (!grid)
        return;
    // The stock as the fill starts: another may be chosen while it yields.
    const QString symbol = CurSymbol;
    const QString name = GetDisplayName();
    runSheetFill(*grid, [&] { draw(e, symbol, name, grid); });
}

} // namespace

void FG_EG()
{
    // The labels are the first values, three to a column, so column 0 takes them and columns 1 to
    // 6 take the figures.
    fill({"EG", "Earnings Growth", "", 4, 7, 3, 0, true, 2, 7, {20, 15, 15, 12, 12, 12, 12}, "Earnings Growth", true});
}

void FG_EH()
{
    fill({"EH", "Earnings History", "", 5, 6, 4, 0, false, 1, 6, {22, 15, 15, 15, 15, 15}, "Earnings History", true});
}

void FG_ER()
{
    // The labels come from the table after "Earnings Estimates<br>" into column 0; the values
    // follow, six to a column, from column 1.
    fill({"ER", "Earnings Estimates &amp;", "Earnings Estimates<br>", 7, 5, 6, 1, true, 1, 7, {28, 17, 17, 17, 17},
          "Earnings Estimates", true});
}

void FG_EC()
{
    // Same marker as ER, with labels after "Consensus EPS Trend". Its row height is 0, so rows
    // keep their height and no events run per value.
    fill({"EC", "Earnings Estimates &amp;", "Consensus EPS Trend", 6, 5, 5, 1, true, 0, 4, {28, 17, 17, 17, 17},
          "Consensus EPS Trend", false});
}
