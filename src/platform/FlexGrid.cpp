/*
 * Implements the grid's size, current cell, selection, scrolling and text members on top of the
 * row list, the shared cell store and the optional per-row data vector. Each mutating setter first
 * checks its arguments and returns false with nothing changed, then updates state, clamps
 * positions after a shrink, and calls a notify helper. The notify helpers advance the edit count
 * and emit a signal only while Redraw is on. Row stamps are written after the notify call so they
 * equal the new edit count, and text writes end with tidyCells, which rebuilds the store when it
 * reports waste.
 */
#include "platform/FlexGrid.h"

#include <algorithm>

FlexGrid::FlexGrid(QObject *parent) : QObject(parent)
{
    // Two rows and two columns match the member defaults of one fixed row and column and a current
    // cell of (1, 1).
    m_columns.resize(2);
    m_rows.resize(2);
}

// Keeps the current cell, selection and scroll position inside the grid
// after it shrank.
void FlexGrid::clampPositions()
{
    // std::max keeps the last index at 0 for an empty grid, so positions drop to 0 rather than -1.
    const int lastRow = std::max(0, Rows() - 1);
    const int lastCol = std::max(0, Cols() - 1);
    m_row = std::min(m_row, lastRow);
    m_rowSel = std::min(m_rowSel, lastRow);
    m_col = std::min(m_col, lastCol);
    m_colSel = std::min(m_colSel, lastCol);
    // The top row stays a scrolling row. The outer max keeps the clamp's bounds ordered when every
    // row is fixed: with 3 fixed rows of 3, lastRow is 2 and the bounds become 3..3.
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, lastRow));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, lastCol));
    // A pointer cell outside the grid is forgotten rather than clamped.
    if (m_mouseRow > lastRow || m_mouseCol > lastCol)
        m_mouseRow = m_mouseCol = -1;
}

void FlexGrid::notifyCells()
{
    // The restyle moment becomes this edit, so any cell may have changed since it.
    m_restyled = ++m_edits;
    if (m_redraw)
        emit cellsChanged();
}

void FlexGrid::notifyRow(int row)
{
    ++m_edits;
    m_rows[size_t(row)].changed = m_edits;
    if (m_redraw)
        emit cellsChanged();
}

void FlexGrid::notifyReshape()
{
    // Set to the value notifyLayout's increment is about to produce, so reshapedAt equals this
    // change's editCount.
    m_reshaped = m_edits + 1;
    notifyLayout();
}

void FlexGrid::notifyLayout()
{
    ++m_edits;
    if (m_redraw)
        emit layoutChanged();
}

void FlexGrid::notifySelection()
{
    // Selection and scrolling do not advance the edit count, unlike the other notify helpers.
    if (m_redraw)
        emit selectionChanged();
}

void FlexGrid::notifyScroll()
{
    if (m_redraw)
        emit scrollChanged();
}

bool FlexGrid::setRows(int rows)
{
    if (rows < m_fixedRows)
        return false;
    if (rows == Rows())
        return true;
    const size_t before = m_rows.size();
    // Cells of rows about to be dropped are released before the vector shrinks and loses their
    // handles.
    for (size_t r = size_t(rows); r < before; ++r)
        m_cells.release(m_rows[r].cells);
    m_rows.resize(size_t(rows));
    // The data vector is only kept in step while it is in use; new slots get -1.
    if (!m_rowData.empty())
        m_rowData.resize(size_t(rows), -1);
    clampPositions();
    notifyLayout();
    // Rows added at the end carry this layout change's stamp. Removing rows from the end is not
    // treated as a reshape.
    for (size_t r = before; r < m_rows.size(); ++r)
        m_rows[r].changed = m_edits;
    return true;
}

bool FlexGrid::setCols(int cols)
{
    if (cols < m_fixedCols)
        return false;
    if (cols == Cols())
        return true;
    // Shrinking copies the store keeping only the first cols cells of each row, so the dropped
    // texts are let go; growing needs no copy.
    if (cols < Cols())
        copyCells(cols);
    m_columns.resize(size_t(cols));
    clampPositions();
    notifyReshape();
    return true;
}

bool FlexGrid::setFixedRows(int rows)
{
    // FixedRows may equal Rows, leaving no scrolling row; clampPositions then pushes TopRow to the
    // fixed count.
    if (rows < 0 || rows > Rows())
        return false;
    m_fixedRows = rows;
    clampPositions();
    notifyReshape();
    return true;
}

bool FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > Cols())
        return false;
    m_fixedCols = cols;
    clampPositions();
    notifyReshape();
    return true;
}

bool FlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        return false;
    // Moving the current row collapses the selection onto the current cell, including the column.
    m_row = m_rowSel = row;
    m_colSel = m_col;
    notifySelection();
    return true;
}

bool FlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        return false;
    m_col = m_colSel = col;
    m_rowSel = m_row;
    notifySelection();
    return true;
}

bool FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        return false;
    m_rowSel = row;
    notifySelection();
    return true;
}

bool FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= Cols())
        return false;
    m_colSel = col;
    notifySelection();
    return true;
}

bool FlexGrid::setTopRow(int row)
{
    // Only a scrolling row can be the top row. An unchanged value succeeds without a signal.
    if (row < m_fixedRows || row >= Rows())
        return false;
    if (row != m_topRow) {
        m_topRow = row;
        notifyScroll();
    }
    return true;
}

bool FlexGrid::setLeftCol(int col)
{
    if (col < m_fixedCols || col >= Cols())
        return false;
    if (col != m_leftCol) {
        m_leftCol = col;
        notifyScroll();
    }
    return true;
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    return cellText(row, col).toString();
}

bool FlexGrid::setTextMatrix(int row, int col, QStringView text)
{
    if (!isCell(row, col))
        return false;
    // Writes into the store's letters for this row; tidyCells then rebuilds the store if it has
    // grown wasteful.
    m_cells.setText(m_rows[size_t(row)].cells, col, text);
    tidyCells();
    notifyRow(row);
    return true;
}

void FlexGrid::copyCells(int cols, int from, int to)
{
    // Every row's handle is replaced by one into the new store before it is moved in, so no row
    // keeps a handle into the old one.
    FlexCellStore copy;
    for (RowStore &row : m_rows)
        row.cells = copy.copyRow(m_cells, row.cells, cols, from, to);
    m_cells = std::move(copy);
}

void FlexGrid::tidyCells()
{
    if (m_cells.wasteful())
        copyCells();
}

QString FlexGrid::TextArray(int index) const
{
    if (index < 0 || Cols() == 0)
        return QString();
    // Example: with Cols 3, index 7 is row 2, column 1. A row past the grid reads as empty text.
    return TextMatrix(index / Cols(), index % Cols());
}

bool FlexGrid::setTextArray(int index, const QString &text)
{
    if (index < 0 || Cols() == 0)
        return false;
    return setTextMatrix(index / Cols(), index % Cols(), text);
}

bool FlexGrid::AddItem(const QString &item, int index)
{
    // -1 means append.
    if (index == -1)
        index = Rows();
    if (index < 0 || index > Rows())
        return false;
    const QStringView text = item;
    // Decided before the insert, since Rows grows with it.
    const bool atEnd = index == Rows();
    m_rows.insert(m_rows.begin() + index, RowStore{m_cells.addRow({&text, 1}, Cols())});
    if (!m_rowData.empty())
        m_rowData.insert(m_rowData.begin() + index, -1);
    // Inserting above existing rows moves their cells, which counts as a reshape; appending is
    // only a layout change.
    if (atEnd)
        notifyLayout();
    else
        notifyReshape();
    m_rows[size_t(index)].changed = m_edits;
    return true;
}

void FlexGrid::AddItemParts(std::span<const QStringView> parts)
{
    // A text's own tab splits it as well, as in AddItem's line.
    m_rows.push_back(RowStore{m_cells.addRow(parts, Cols())});
    if (!m_rowData.empty())
        m_rowData.push_back(-1);
    notifyLayout();
    m_rows.back().changed = m_edits;
}

void FlexGrid::AddItemParts(const QVarLengthArray<QString, 16> &parts)
{
    // Views over the strings, without copying their text, kept only for this call.
    const QVarLengthArray<QStringView, 16> views(parts.cbegin(), parts.cend());
    AddItemParts(views);
}

qint64 FlexGrid::RowData(int row) const
{
    return row >= 0 && row < int(m_rowData.size()) ? m_rowData[size_t(row)] : -1;
}

bool FlexGrid::setRowData(int row, qint64 value)
{
    if (row < 0 || row >= Rows())
        return false;
    // The vector is created on the first set, every other row holding -1.
    if (m_rowData.empty())
        m_rowData.resize(m_rows.size(), -1);
    m_rowData[size_t(row)] = value;
    return true;
}

void FlexGrid::Clear()
{
    // Row handles are reset before the store is emptied so no row refers into it.
    for (RowStore &row : m_rows)
        row.cells = FlexRowCells{};
    m_cells.clear();
    m_rowData.clear();
    // Every cell is plain again: the formats start over.
    m_formats.resize(1);
    m_formatIndex.clear();
    // The remembered steps name indexes into m_formats, which is cut back to the plain format, so
    // they are wiped too.
    m_steps.fill(FormatStep{});
    m_reshaped = m_edits + 1;
    notifyCells();
    // Emitted regardless of Redraw.
    emit cleared();
}

void FlexGrid::selectAllCells()
{
    // Col is set before Row because each setter collapses the selection; RowSel and ColSel then
    // stretch it to the last cell.
    setCol(0);
    setRow(0);
    setRowSel(Rows() - 1);
    setColSel(Cols() - 1);
}

QString FlexGrid::Clip() const
{
    if (!isCell(m_row, m_col) || !isCell(m_rowSel, m_colSel))
        return QString();
    // The two corners may be given in either order.
    const int r0 = std::min(m_row, m_rowSel), r1 = std::max(m_row, m_rowSel);
    const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);
    QString clip;
    for (int r = r0; r <= r1; ++r) {
        if (r > r0)
            clip += QLatin1Char('\r');
        for (int c = c0; c <= c1; ++c) {
            if (c > c0)
                clip += QLatin1Char('\t');
            clip += cellText(r, c).toString();
        }
    }
    return clip;
}

QString FlexGrid::copyText() const
{
    if (!isCell(m_row, m_col) || !isCell(m_rowSel, m_colSel))
        return QString();
    const int r0 = std::min(m_row, m_rowSel), r1 = std::max(m_row, m_rowSel);
    const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);
    QStringList rows;
    for (int r = r0; r <= r1; ++r) {
        // Hidden rows are skipped here but not by Clip.
        if (RowHeight(r) == 0)
            continue;
        QStringList cells;
        for (int c = c0; c <= c1; ++c)
            cells << cellText(r, c).toString();
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QStringLiteral("\r\n"));
}
