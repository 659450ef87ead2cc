#include "GridFloor.h"

#include "platform/FlexGrid.h"
#include "platform/ui/FlexGridView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace bench {

RecordedCells recordCells(const FlexGrid &grid)
{
    RecordedCells cells;
    cells.rows = grid.Rows();
    cells.cols = grid.Cols();
    cells.fixedRows = grid.FixedRows();
    cells.fixedCols = grid.FixedCols();
    cells.colWidths.reserve(size_t(cells.cols));
    for (int c = 0; c < cells.cols; ++c)
        cells.colWidths.push_back(grid.ColWidth(c));
    cells.texts.reserve(size_t(cells.rows) * size_t(cells.cols));
    for (int r = 0; r < cells.rows; ++r)
        for (int c = 0; c < cells.cols; ++c)
            cells.texts.push_back(grid.cellText(r, c));
    return cells;
}

void replayCells(FlexGridView &view, const RecordedCells &cells)
{
    FlexGrid *g = view.grid();
    g->setRedraw(false);
    g->Clear();
    g->setRows(cells.rows);
    g->setCols(cells.cols);
    g->setFixedRows(qMin(cells.fixedRows, cells.rows));
    g->setFixedCols(qMin(cells.fixedCols, cells.cols));
    for (int c = 0; c < cells.cols; ++c)
        g->setColWidth(c, cells.colWidths[size_t(c)]);
    size_t i = 0;
    for (int r = 0; r < cells.rows; ++r)
        for (int c = 0; c < cells.cols; ++c, ++i)
            if (!cells.texts[i].isEmpty())
                g->setTextMatrix(r, c, cells.texts[i]);
    g->setRedraw(true);
}

void makeLikeMainGrid(FlexGridView &view)
{
    view.setColumnsFollowWidth(true);
    view.setCellsFitTexts(true);
}

void settleAndPaint(QWidget *window)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

} // namespace bench
