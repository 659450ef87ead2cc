/*
 * Records the cells a fill left in a FlexGrid and replays them into another grid's view, so that
 * showing a sheet can be timed without reading any page. recordCells keeps every text in one
 * string with running end offsets, and keeps the non-plain formats by their flat place.
 * replayCells sets sizes, columns, texts and then formats with drawing off, and turns drawing on
 * last. forgetGlyphsAndWidths and settleAndPaint let a replay start with cold fonts and end with
 * its paint delivered.
 */
#include "GridFloor.h"

#include "platform/FlexGrid.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/LaidOutTexts.h"
#include "platform/ui/TextWidths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>

namespace bench {

RecordedCells recordCells(const FlexGrid &grid)
{
    RecordedCells cells;
    cells.rows = grid.Rows();
    cells.cols = grid.Cols();
    cells.fixedRows = grid.FixedRows();
    cells.fixedCols = grid.FixedCols();
    cells.row = grid.Row();
    cells.col = grid.Col();
    cells.colWidths.reserve(size_t(cells.cols));
    for (int c = 0; c < cells.cols; ++c) {
        cells.colWidths.push_back(grid.ColWidth(c));
        cells.colAlignments.push_back(grid.ColAlignment(c));
    }
    // ends holds running offsets: texts "ab", "" and "c" give letters "abc" and ends 2, 2, 3.
    cells.ends.reserve(size_t(cells.rows) * size_t(cells.cols));
    const FlexCellFormat plain;
    for (int r = 0; r < cells.rows; ++r)
        for (int c = 0; c < cells.cols; ++c) {
            cells.letters += grid.cellText(r, c).toString();
            cells.ends.push_back(cells.letters.size());
            // Only formats unlike a default FlexCellFormat are kept, under the cell's place r *
            // cols + c.
            if (const FlexCellFormat &f = grid.cellFormat(r, c); !(f == plain))
                cells.formats.push_back({qsizetype(cells.ends.size()) - 1, f});
        }
    return cells;
}

void replayCells(FlexGridView &view, const RecordedCells &cells)
{
    FlexGrid *g = view.grid();
    g->setRedraw(false);
    g->Clear();
    g->setRows(cells.rows);
    g->setCols(cells.cols);
    // Fixed counts are clamped to the grid's size.
    g->setFixedRows(qMin(cells.fixedRows, cells.rows));
    g->setFixedCols(qMin(cells.fixedCols, cells.cols));
    for (int c = 0; c < cells.cols; ++c) {
        g->setColWidth(c, cells.colWidths[size_t(c)]);
        g->setColAlignment(c, cells.colAlignments[size_t(c)]);
    }
    size_t i = 0;
    qsizetype from = 0;
    const QChar *letters = cells.letters.constData();
    for (int r = 0; r < cells.rows; ++r)
        for (int c = 0; c < cells.cols; ++c, ++i) {
            const qsizetype to = cells.ends[i];
            // A cell whose end equals the previous one is empty and is left unset.
            if (to > from)
                g->setTextMatrix(r, c, QStringView(letters + from, to - from));
            from = to;
        }
    for (const auto &[at, f] : cells.formats) {
        // The place gives back the row and column. Formats apply to the current cell, so a cell
        // the grid refuses to select is skipped.
        if (!g->setRow(int(at / cells.cols)) || !g->setCol(int(at % cells.cols)))
            continue;
        if (f.foreColor)
            g->setCellForeColor(f.foreColor);
        if (f.backColor)
            g->setCellBackColor(f.backColor);
        if (f.alignment >= 0)
            g->setCellAlignment(f.alignment);
        if (f.bold)
            g->setCellFontBold(true);
        if (f.underline)
            g->setCellFontUnderline(true);
        if (f.textStyle)
            g->setCellTextStyle(f.textStyle);
        if (f.fontWidth > 0)
            g->setCellFontWidth(f.fontWidth);
        if (!f.picture.isEmpty()) {
            g->setCellPicture(f.picture);
            g->setCellPictureAlignment(f.pictureAlignment);
        }
    }
    // The current cell is restored after the formats moved it, and drawing comes on last.
    g->setRow(cells.row);
    g->setCol(cells.col);
    g->setRedraw(true);
}

void makeLikeMainGrid(FlexGridView &view)
{
    view.setColumnsFollowWidth(true);
    view.setCellsFitTexts(true);
}

bool forgetGlyphsAndWidths()
{
    // The font database drops every engine when a font is added to it or
    // taken from it: a font of the system's, added and taken away again.
    static const char *const files[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "/usr/share/fonts/truetype/freefont/FreeSans.ttf"};
    for (const char *file : files) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id < 0)
            continue;
        QFontDatabase::removeApplicationFont(id);
        TextWidths::forgetAll();
        LaidOutTexts::forgetAll();
        return true;
    }
    return false;
}

void settleAndPaint(QWidget *window)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

} // namespace bench
