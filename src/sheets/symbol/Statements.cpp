#include "sheets/symbol/Statements.h"

#include "core/DataDir.h"
#include "core/GridMessage.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "sheets/DataSheet.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <algorithm>

namespace {

constexpr OleColor White = 0xFFFFFF;
constexpr OleColor Pale = 15723985; // &HEFEDD1
constexpr OleColor Red = 0xFF;

int times(double n)
{
    return qRound(n * BaseRowHeight);
}

// Every `from` in text made the longer `to`, left to right as
// QString::replace does, moving the text within its own memory (grown
// where it stands when there is room after it) rather than copying it.
void replaceGrowing(QString &text, QStringView from, QStringView to)
{
    QList<qsizetype> found;
    for (qsizetype at = text.indexOf(from); at >= 0; at = text.indexOf(from, at + from.size()))
        found.append(at);
    if (found.isEmpty())
        return;
    const qsizetype read = text.size();
    text.resize(read + found.size() * (to.size() - from.size()));
    QChar *t = text.data();
    qsizetype end = read, written = text.size();
    for (qsizetype i = found.size() - 1; i >= 0; --i) {
        const qsizetype after = found[i] + from.size();
        written -= end - after;
        std::copy_backward(t + after, t + end, t + written + (end - after));
        written -= to.size();
        std::copy(to.begin(), to.end(), t + written);
        end = found[i];
    }
}

// The statement's table, cut out of the page where it stands: from the
// first "<table" after the marker up to the next "</table>". Then tabs as
// blanks, and inside the tags only the page's and the table's words in
// lower case (an item's name keeps its letters). The page's "HTML" is
// lowered after the cut: no marker or table word can hold or touch it, so
// the cut falls where it would, and the table's tags are the same tags. Then
// the sheet's own steps, those that lengthen the text last, in the text's
// own memory: the fill holds one copy of its page.
QString statementTable(QString page, const QString &marker, const TextReplacements &steps)
{
    const int at = vb::InStr(page, marker);
    const int table = vb::InStr(at, page, QStringLiteral("<table"));
    const int end = vb::InStr(table, page, QStringLiteral("</table>"));
    if (end < table)
        vb::raise(vb::InvalidCall);
    page.truncate(end - 1);
    page.remove(0, table - 1);
    QString text = std::move(page);
    replaceLetter(text, u'\t', u' ');
    text = ReplaceInTags(std::move(text), {{QStringLiteral("HTML"), QStringLiteral("html")},
                                           {QStringLiteral("Html"), QStringLiteral("html")},
                                           {QStringLiteral("TD"), QStringLiteral("td")},
                                           {QStringLiteral("Td"), QStringLiteral("td")},
                                           {QStringLiteral("TR"), QStringLiteral("tr")},
                                           {QStringLiteral("Tr"), QStringLiteral("tr")},
                                           {QStringLiteral("TH"), QStringLiteral("th")}});
    qsizetype kept = steps.size();
    while (kept > 0 && steps[kept - 1].to.size() > steps[kept - 1].from.size())
        --kept;
    text = replaceAll(std::move(text), steps.first(kept));
    for (qsizetype i = kept; i < steps.size(); ++i)
        replaceGrowing(text, steps[i].from, steps[i].to);
    return text;
}

// The statement's rows: the first page row is row 0, the title row 1, then
// one grid row per page row. A short row closes its own grid row and cells
// past the sixth are left out, so one odd row never shifts the rest. The
// stock's name heads the first column.
void statementRows(FlexGrid &grid, const SheetSpec &decl, const QString &table, const QString &name,
                   const QString &title, OleColor titleBack,
                   const std::function<void(FlexGrid &, int row, int col)> &formatCell)
{
    SheetWalk walk{decl, grid, 0, 0};
    TableWalk rows(table, TableWords::AsWritten);
    while (rows.nextRow()) {
        for (qsizetype i = 0; i < rows.cellCount(); ++i) {
            const QStringView text = rows.cellText(i);
            if (walk.row == 1) {
                walk.row = 2;
                grid.setTextMatrix(1, walk.col, title);
                grid.setRow(1);
                grid.setCol(0);
                grid.setCellAlignment(1);
                grid.setCellFontBold(true);
                grid.setCellTextStyle(3);
                grid.setRowHeight(1, times(1));
                if (titleBack)
                    grid.setCellBackColor(titleBack);
            }
            if (walk.col < decl.cols) {
                if (formatCell)
                    formatCell(grid, walk.row, walk.col);
                walk.write(walk.col, text);
            }
            ++walk.col;
        }
        if (rows.unclosedCell())
            vb::raise(vb::InvalidCall);
        if (rows.cellCount() == 0)
            continue;
        ++walk.row;
        walk.col = 0;
        grid.AddItem(QString());
    }
    if (rows.unclosedRow())
        vb::raise(vb::InvalidCall);
    grid.setTextMatrix(0, 0, name);
}

void formatRow(FlexGrid &grid, int row, int fromCol, int toCol, const std::function<void()> &format)
{
    if (row >= grid.Rows())
        return;
    grid.setRow(row);
    for (int col = fromCol; col <= toCol; ++col) {
        grid.setCol(col);
        format();
    }
}

SheetSpec statement(const char *key, const char *file)
{
    SheetSpec s;
    s.key = QLatin1String(key);
    s.cachePath = DataDir + QStringLiteral("\\Cache\\DataSheet\\") + CurSymbol + QLatin1String(file);
    s.noDataText = QStringLiteral("Brindlewick do not have additional information for ") + GetDisplayName();
    s.hourglass = true;
    s.cols = 6;
    s.aligns = {1, 7, 7, 7, 7, 7};
    s.widths = {31, 13, 13, 13, 13, 13};
    return s;
}

} // namespace

void FG_ABS(FillTarget where)
{
    SheetSpec s = statement("ABS", "_Abs.Sh");
    s.cut = [](QString page) {
        return statementTable(std::move(page), QStringLiteral("Annual Balance Sheet"),
                              {{QStringLiteral("</font></font>"), QStringLiteral("</font>")},
                               {QStringLiteral("ii"), QString()}});
    };
    s.rows = 3;
    s.walk = [name = GetDisplayName()](FlexGrid &grid, const SheetSpec &decl, const QString &table) {
        grid.setRowHeight(0, times(1));
        statementRows(grid, decl, table, name, QStringLiteral("Annual Balance Sheet"), 0, {});
        for (int row : {2, 16, 33})
            formatRow(grid, row, 0, 0, [&] {
                grid.setCellAlignment(2);
                grid.setCellForeColor(0);
                grid.setCellFontWidth(4);
                grid.setCellTextStyle(4);
                grid.setCellFontBold(true);
                grid.setRowHeight(row, times(2));
                grid.setCellBackColor(White);
            });
        for (int row : {8, 24, 41})
            formatRow(grid, row, 0, 5, [&] { grid.setCellFontBold(true); });
        for (int row : {15, 32})
            formatRow(grid, row, 0, 5, [&] {
                grid.setCellFontBold(true);
                grid.setCellBackColor(Pale);
                grid.setCellForeColor(Red);
            });
    };
    s.rowHeights = {{-1, 0}, {-2, 0}};
    s.onBadPage = SheetFailure::NoData;
    FillSheet(s, where);
}

void FG_AIS(FillTarget where)
{
    SheetSpec s = statement("AIS", "_Ais.Sh");
    s.cut = [](QString page) {
        return statementTable(std::move(page), QStringLiteral("Annual Income Statement"),
                              {{QStringLiteral("ii"), QString()},
                               {QStringLiteral("<th colspan=5>"), QStringLiteral("<th>")},
                               {QStringLiteral(" colspan=5>"), QStringLiteral("></td><td></td><td></td><td></td><td>")}});
    };
    s.rows = 2;
    s.walk = [name = GetDisplayName()](FlexGrid &grid, const SheetSpec &decl, const QString &table) {
        const QString title = QStringLiteral("Annual Income Statement");
        statementRows(grid, decl, table, name, title, White, [](FlexGrid &g, int row, int col) {
            g.setRow(row);
            g.setCol(col);
            if (row == 4 || row == 6 || row == 9 || row == 14 || row == 22) {
                g.setCellFontBold(true);
            } else if (row == 16 || row == 20 || row == 24) {
                g.setCellFontBold(true);
                g.setCellBackColor(Pale);
                g.setCellForeColor(Red);
            } else if (row == 17 || row == 21) {
                g.setRowHeight(row, times(2));
                g.setCellBackColor(White);
                g.setCellFontBold(true);
                g.setCellFontUnderline(true);
                g.setCellAlignment(2);
            }
        });
    };
    s.centredHeaders = {0, 1, 2, 3, 4, 5};
    s.badDataText = QStringLiteral("The ") + GetDisplayName()
                    + QStringLiteral("\" annual income statement data is bad, connect to the Internet, and update again .");
    s.rowHeights = {{0, 1}, {1, 2}, {-1, 0}};
    s.onBadPage = SheetFailure::NoData;
    s.onOtherError = SheetFailure::NoData;
    FillSheet(s, where);
}
