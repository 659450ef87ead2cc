/*
 * Turns one cached page into a filled, formatted grid. FillSheet picks the target grid, reads the
 * cache file, cuts the table text (the sheet's cut or htmlTableFrom), then prepares, walks and
 * formats the grid with drawing off. A SheetWalk carries the current row and column through the
 * cell steps. Failures travel as vb::Error numbers or a PageNotice, and only FillSheet catches
 * them, mapping each to a SheetFailure through fail. The cut helpers (midOf, midToFront, partOf)
 * shorten the string they are given in its own buffer instead of building a copy.
 */
#include "sheets/DataSheet.h"

#include "core/GridMessage.h"
#include "core/SharedState.h"
#include "core/SheetFill.h"
#include "core/SheetTarget.h"
#include "core/Utilities.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "platform/ScreenPointer.h"
#include "text/CharScan.h"
#include "text/ReplaceChain.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>

#include <optional>

namespace {

constexpr OleColor Blue = 0xFF0000;
constexpr OleColor Red = 0xFF;
constexpr OleColor White = 0xFFFFFF;

constexpr int FileNotFound = 53;
constexpr int SubscriptOutOfRange = 381;

// Thrown by pageSaysNoData, caught by FillSheet.
struct PageNotice
{
    QString message;
};

// Turns a multiple of BaseRowHeight into a whole height, rounded to the nearest unit; 0 gives 0,
// which hides the row.
int baseRows(double times)
{
    return qRound(times * BaseRowHeight);
}

} // namespace

// Example: "abcdef", start 3, length 2 gives from 2; truncating to 4 leaves "abcd", and removing 2
// leaves "cd". A start below 1 or a negative length raises the same error vb::Mid would.
QString midOf(QString &&text, int start, int length)
{
    if (start < 1 || length < 0)
        vb::raise(vb::InvalidCall);
    const qsizetype from = start - 1, size = text.size();
    if (from >= size || length == 0 || (from == 0 && length >= size))
        return vb::Mid(text, start, length); // none, empty or whole: as Mid gives them
    // Truncating first means the removal shifts only the characters that are kept.
    text.truncate(from + qMin<qsizetype>(length, size - from));
    text.remove(0, from);
    return std::move(text);
}

// Where the page holds no tab and no "</html>" from its "<html>" to the
// table's end, the steps read the page as it stands: the marker, then in
// one search the table's end, or a tab or "</html>" before it, which
// leaves the steps to run one by one.
QString htmlTableFrom(QString &&page, const QString &marker)
{
    const qsizetype html = findText(page, u"<html>");
    // The quick path works on the slice from "<html>", so its offsets are relative to html until
    // they are added back.
    if (html >= 0) {
        const QStringView kept = QStringView(page).sliced(html);
        const qsizetype at = findInLowered(kept, marker);
        const qsizetype end = at < 0 ? -1 : tableEndBeforeTabs(kept, at);
        // Adding html turns slice offsets into page offsets, and the +1 gives the 1-based start
        // that midOf takes; the part runs from the marker for end - at characters.
        if (end >= 0 && at + marker.size() <= end + 4 && findText(page, u"</html>", html + end) >= 0)
            return midOf(std::move(page), int(html + at + 1), int(end - at));
    }
    // The full steps, taken when there is no "<html>", no marker, no table end, or the quick
    // path's checks fail.
    QString kept = keepHtml(std::move(page));
    removeAll(kept, u"\t");
    return tableFrom(std::move(kept), marker);
}

namespace {

void prepareGrid(FlexGrid &grid, const SheetSpec &decl)
{
    // Drawing goes off before the clearing and resizing, so the grid repaints once, when FillSheet
    // turns it back on.
    grid.setRedraw(false);
    // Rows the sheet drops need no clearing first: the grid ends the same.
    grid.setRows(decl.rows);
    grid.Clear();
    grid.setCols(decl.cols);
    grid.setBackColor(White);
    grid.setGridLines(1);
}

// The rows and cells of the table text that the sheet's cut leaves, in
// the writings of the table words it leaves.
void walkCells(FlexGrid &grid, const SheetSpec &decl, const QString &table, TableWords words)
{
    // The walk begins at the sheet's firstRow and column 0; each page row restarts at column 0.
    SheetWalk walk{decl, grid, decl.firstRow, 0};
    TableWalk rows(table, words);
    const int rowHeight = baseRows(decl.nextRowHeight);
    while (rows.nextRow()) {
        walkRowCells(walk, rows, decl.cell);
        ++walk.row;
        walk.col = 0;
        // Appends an empty row after each page row, so the row the walk moves to exists before any
        // cell is written there.
        grid.AddItem(QString());
        if (decl.nextRowHeight > 0 && !grid.setRowHeight(walk.row, rowHeight))
            vb::raise(SubscriptOutOfRange);
    }
    // A last row with no end tag fails the whole page, even after its cells were written.
    if (rows.unclosedRow())
        vb::raise(vb::InvalidCall);
}

void walkWholeRows(FlexGrid &grid, const SheetSpec &decl, const QString &table, TableWords words)
{
    // The page rows are appended after the decl.rows rows that prepareGrid left, so the link look
    // below also covers rows from firstRow on.
    addWholeRows(grid, table, words, decl.skipRows);
    SheetWalk walk{decl, grid, 0, 0};
    for (walk.row = decl.firstRow; walk.row < grid.Rows(); ++walk.row)
        for (int col : decl.linkColumns)
            walk.linkLook(col);
}

void applyTitle(FlexGrid &grid, const SheetTitle &title)
{
    // No text means no title at all, and none of the formats below are applied.
    if (title.text.isEmpty())
        return;
    grid.setTextMatrix(title.row, title.col, title.text);
    // The cell formats apply to the current cell, so the title cell is made current first.
    grid.setRow(title.row);
    grid.setCol(title.col);
    grid.setCellFontBold(true);
    if (title.backColor)
        grid.setCellBackColor(title.backColor);
    if (title.align >= 0)
        grid.setCellAlignment(title.align);
    if (title.textStyle)
        grid.setCellTextStyle(title.textStyle);
    if (title.fontWidth > 0)
        grid.setCellFontWidth(title.fontWidth);
    if (title.noUnderline)
        grid.setCellFontUnderline(false);
}

void format(FlexGrid &grid, const SheetSpec &decl)
{
    SetColAlign(&grid, decl.aligns);
    for (int col : decl.centredHeaders) {
        grid.setRow(0);
        // A header column the grid lacks is skipped, because its setCol fails.
        if (grid.setCol(col))
            grid.setCellAlignment(decl.headerAlign);
    }
    for (int row = 2; row < grid.Rows(); ++row)
        for (int col : decl.signColumns) {
            const QAnyStringView text = grid.cellText(row, col);
            // The sign is read before the cell is made current; an empty cell counts as a space
            // and keeps its colour.
            const char16_t sign = text.isEmpty() ? u' ' : text.front().unicode();
            if (!grid.setRow(row) || !grid.setCol(col))
                continue;
            if (sign == u'-')
                grid.setCellForeColor(Red);
            else if (sign == u'+')
                grid.setCellForeColor(Blue);
        }
    if (decl.topRow >= 0)
        grid.setTopRow(decl.topRow);
    applyTitle(grid, decl.title);
    for (const SheetRowHeight &h : decl.rowHeights)
        grid.setRowHeight(h.row < 0 ? grid.Rows() + h.row : h.row, baseRows(h.times));
    SetColWidths(&grid, decl.widths);
    SetHeaders(&grid, decl.headers);
}

void fail(const SheetSpec &decl, SheetFailure how, FlexGrid &grid, bool missing = false)
{
    // A grid left with drawing off would never repaint until the next sheet.
    grid.setRedraw(true);
    if (how == SheetFailure::NoData)
        FG_Message(missing || decl.badDataText.isEmpty() ? decl.noDataText : decl.badDataText);
    else if (how == SheetFailure::EmptyCell)
        FG_Message(QString());
}

} // namespace

void SheetWalk::write(int column, QStringView text)
{
    // Raising here sends the fill to the sheet's onOtherError handling.
    if (!grid.setTextMatrix(row, column, text))
        vb::raise(SubscriptOutOfRange);
}

void SheetWalk::linkLook(int column)
{
    // Unlike write, a cell the grid lacks is passed over silently.
    if (!grid.setRow(row) || !grid.setCol(column))
        return;
    grid.setCellForeColor(Blue);
    grid.setCellFontUnderline(true);
}

void SheetWalk::standardCell(const SheetCell &cell)
{
    write(col, cell.text);
    if (decl.linkColumns.contains(col))
        linkLook(col);
    ++col;
}

void FillSheet(const SheetSpec &decl, FillTarget where)
{
    // A fill that ends before touching the grid gives the key back, so the
    // grid and the key that its clicks go by always agree.
    const QString previousType = CurType;
    const QString symbol = CurSymbol; // the stock the sheet is drawn for
    selection().showSheet(decl.key);
    std::optional<HourglassPointer> hourglass;
    if (decl.hourglass)
        hourglass.emplace();
    SheetTarget target(where, decl.key, symbol);
    FlexGrid *grid = target.grid();
    if (!grid)
        return;
    const SheetFill running(*grid);
    bool touched = false;
    // A silent failure before prepareGrid touched the grid gives back the previous sheet key,
    // except while zooming.
    const auto failed = [&](SheetFailure how, bool missing) {
        if (how == SheetFailure::Silent && !touched && !target.zooming())
            selection().showSheet(previousType);
        fail(decl, how, *grid, missing);
    };
    try {
        // A missing file is raised as error 53, so the catch below handles it the same way as a
        // failed read.
        if (!QFileInfo::exists(resolvePath(decl.cachePath)))
            vb::raise(FileNotFound);
        QString page = ReadFile(decl.cachePath);
        // The point where a newer fill of the same grid can overtake this one, ending it through
        // FillOvertaken.
        fillYield();
        const SheetTable table = decl.cut ? decl.cut(std::move(page))
                                          : SheetTable(htmlTableFrom(std::move(page), decl.marker), TableWords::AnyCase);
        // The words the sheet's cut reports win; otherwise the sheet's own setting applies. The
        // pattern's cut always reports AnyCase.
        const TableWords words = table.words.value_or(decl.words);
        prepareGrid(*grid, decl);
        // From here on a failure no longer restores the previous key, because the grid already
        // shows this sheet's rows.
        touched = true;
        if (decl.walk)
            decl.walk(*grid, decl, table);
        else if (decl.wholeRows)
            walkWholeRows(*grid, decl, table.text, words);
        else
            walkCells(*grid, decl, table.text, words);
        format(*grid, decl);
        grid->setRedraw(true);
        target.showZoom();
    } catch (const FillOvertaken &) {
        // A newer fill of the grid has it: this one leaves everything to it
        // (its hidden zoom window goes with the target).
    } catch (const PageNotice &notice) {
        grid->setRedraw(true);
        FG_Message(notice.message);
    } catch (const vb::Error &e) {
        // A missing file is silent when the sheet has no noDataText, and shows that text
        // otherwise.
        if (e.number == FileNotFound)
            failed(decl.noDataText.isEmpty() ? SheetFailure::Silent : SheetFailure::NoData, true);
        else
            failed(e.number == vb::InvalidCall ? decl.onBadPage : decl.onOtherError, false);
    } catch (...) {
        failed(decl.onOtherError, false);
    }
}

QString keepHtml(const QString &page)
{
    // Example: "x<html>ab</html>" gives start 2 and end 10, and Mid(2, 8) returns "<html>ab".
    const int start = vb::InStr(page, QStringLiteral("<html>"));
    const int end = vb::InStr(start, page, QStringLiteral("</html>"));
    return vb::Mid(page, start, end - start);
}

QString keepHtml(QString &&page)
{
    const int start = vb::InStr(page, QStringLiteral("<html>"));
    const int end = vb::InStr(start, page, QStringLiteral("</html>"));
    return midOf(std::move(page), start, end - start);
}

QString replaceAll(QString text, const TextReplacements &steps)
{
    QList<std::pair<QString, QString>> pairs;
    pairs.reserve(steps.size());
    // The steps go to ReplaceChain as from/to pairs, in list order.
    for (const TextReplacement &step : steps)
        pairs.append({step.from, step.to});
    return ReplaceChain(pairs).apply(std::move(text));
}

QString cutFrom(const QString &text, const QString &marker, const QString &end)
{
    const int start = vb::InStr(text, marker);
    // The end is searched from the marker's own position, so an end that appears before the marker
    // is never found.
    const int stop = vb::InStr(start, text, end);
    return vb::Mid(text, start, stop - start);
}

QString cutFrom(QString &&text, const QString &marker, const QString &end)
{
    const int start = vb::InStr(text, marker);
    const int stop = vb::InStr(start, text, end);
    return midOf(std::move(text), start, stop - start);
}

QString cutToFront(QString &&text, const QString &marker, const QString &end)
{
    const int start = vb::InStr(text, marker);
    const int stop = vb::InStr(start, text, end);
    return midToFront(std::move(text), start, stop - start);
}

QString midToFront(QString &&text, int start, int length)
{
    if (start < 1 || length < 0)
        vb::raise(vb::InvalidCall);
    const qsizetype from = start - 1, size = text.size();
    // Unlike midOf, there is no shortcut for the whole text; a start of 1 just skips the copy
    // below.
    if (from >= size || length == 0)
        return vb::Mid(text, start, length); // none or empty: as Mid gives them
    const qsizetype kept = qMin<qsizetype>(length, size - from);
    if (from > 0) {
        QChar *data = text.data();
        // Moves the kept characters to the front of the buffer. For "abcdef", start 3, length 2,
        // "cd" is copied over "ab"; truncating to 2 then leaves "cd", and squeeze gives back the
        // room after it.
        std::copy(data + from, data + from + kept, data);
    }
    text.truncate(kept);
    text.squeeze();
    return std::move(text);
}

QString tableFrom(QString &&text, const QString &marker)
{
    // As vb::InStr and vb::Mid give it: no marker, or no end after it,
    // fails the page.
    const qsizetype start = findInLowered(text, marker);
    const qsizetype stop = start < 0 ? -1 : tableEndIn(text, start);
    if (stop < 0)
        vb::raise(vb::InvalidCall);
    // start is 0-based, so +1 gives the 1-based start; the length stops before the table end.
    return midOf(std::move(text), int(start + 1), int(stop - start));
}

SheetTable tableFrom(LoweredPage &&page, const QString &marker)
{
    const qsizetype start = page.find(marker);
    const qsizetype stop = start < 0 ? -1 : page.tableEnd(start);
    if (stop < 0)
        vb::raise(vb::InvalidCall);
    return partOf(std::move(page), start, stop);
}

SheetTable partOf(LoweredPage &&page, qsizetype start, qsizetype stop)
{
    // Truncating before removing means the removal shifts only the kept part.
    page.text.truncate(stop);
    page.text.remove(0, start);
    return {std::move(page.text), page.words};
}

void addWholeRows(FlexGrid &grid, QStringView table, TableWords words, int skipRows)
{
    int seen = 0;
    TableWalk rows(table, words);
    QVarLengthArray<QStringView, 16> parts;
    while (rows.nextRow()) {
        // Skipped rows still count and are not checked for unclosed cells.
        if (seen++ < skipRows)
            continue;
        if (rows.unclosedCell())
            vb::raise(vb::InvalidCall);
        // Each cell's text straight from the page into its place in the row.
        for (qsizetype i = 0; i < rows.cellCount(); ++i)
            parts.append(rows.cellText(i));
        grid.AddItemParts(parts);
        parts.clear();
    }
    if (rows.unclosedRow())
        vb::raise(vb::InvalidCall);
}

void walkRowCells(SheetWalk &walk, const TableWalk &row, const SheetCellStep &f)
{
    const qsizetype cells = row.cellCount();
    for (qsizetype i = 0; i < cells; ++i) {
        // Set before each cell step, so a custom step knows whether the cell ends its row.
        walk.lastCell = i == cells - 1;
        const SheetCell cell{row.cellHtml(i), row.cellText(i)};
        if (f)
            f(walk, cell);
        else
            walk.standardCell(cell);
    }
    // Cleared so that writes made after the row never see a stale last-cell flag.
    walk.lastCell = false;
    if (row.unclosedCell())
        vb::raise(vb::InvalidCall);
}

void pageSaysNoData(const QString &message)
{
    // Thrown past the sheet's steps to FillSheet, which turns drawing back on and shows the
    // message without restoring the previous key.
    throw PageNotice{message};
}
