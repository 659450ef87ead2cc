// The grid's sizes and looks: columns' widths and places, rows' heights,
// alignments, the current cell's formats, and what part of the grid shows.
#include "platform/FlexGrid.h"

#include <algorithm>
#include <bit>

namespace {

// Codes 0 to 9, where 9 is AlignGeneral.
bool validAlignment(int alignment)
{
    return alignment >= 0 && alignment <= 9;
}
} // namespace

int FlexGrid::ColPos(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    int pos = 0;
    // Sums widths of the columns shown before col: the fixed ones and those from LeftCol on.
    for (int c = 0; c < col; ++c)
        if (c < m_fixedCols || c >= m_leftCol)
            pos += m_columns[size_t(c)].width;
    // A column scrolled off to the left gets a negative position. Example: fixed column 0 of 500
    // twips, LeftCol 3, others 960: ColPos(1) is 500 - 1920 = -1420, while ColPos(3) is 500.
    if (col >= m_fixedCols && col < m_leftCol) // scrolled out of sight to the left
        for (int c = col; c < m_leftCol; ++c)
            pos -= m_columns[size_t(c)].width;
    return pos;
}

int FlexGrid::ColWidth(int col) const
{
    return col >= 0 && col < Cols() ? m_columns[size_t(col)].width : 0;
}

bool FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols() || twips < -1)
        return false;
    // -1 restores the default; 0 keeps the column hidden.
    m_columns[size_t(col)].width = twips == -1 ? DefaultColWidth : twips;
    notifyLayout();
    return true;
}

int FlexGrid::RowHeight(int row) const
{
    return row >= 0 && row < Rows() ? m_rows[size_t(row)].height : 0;
}

bool FlexGrid::setRowHeight(int row, int twips)
{
    return setHeight(row, twips, true);
}

bool FlexGrid::setHeight(int row, int twips, bool program)
{
    if (row < 0 || row >= Rows() || twips < -1)
        return false;
    m_rows[size_t(row)].height = twips == -1 ? DefaultRowHeight : twips;
    notifyLayout();
    // Only a program-set height stamps the row, so a fitted height does not mark the row as
    // edited.
    if (program)
        m_rows[size_t(row)].changed = m_edits;
    return true;
}

bool FlexGrid::setFittedColWidth(int col, int twips)
{
    const quint64 edits = m_edits;
    const bool done = setColWidth(col, twips);
    // The edit count is put back after the setter, so a fitted size leaves editCount unchanged
    // while layoutChanged is still emitted under Redraw.
    m_edits = edits;
    return done;
}

bool FlexGrid::setFittedRowHeight(int row, int twips)
{
    const quint64 edits = m_edits;
    const bool done = setHeight(row, twips, false);
    m_edits = edits;
    return done;
}

int FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < Cols() ? m_columns[size_t(col)].alignment : 0;
}

bool FlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= Cols() || !validAlignment(alignment))
        return false;
    m_columns[size_t(col)].alignment = alignment;
    // A column's alignment can change how every cell in it is drawn, so it counts as a restyle
    // rather than one row's change.
    notifyCells();
    return true;
}

int FlexGrid::effectiveAlignment(int row, int col) const
{
    // -1 means the cell has no alignment of its own.
    const int own = cellFormat(row, col).alignment;
    return own >= 0 ? own : ColAlignment(col);
}

const FlexCellFormat &FlexGrid::currentFormat() const
{
    // Outside the grid this is the plain format at index 0.
    return cellFormat(m_row, m_col);
}

size_t qHash(const FlexCellFormat &f, size_t seed) noexcept
{
    return qHashMulti(seed, f.foreColor, f.backColor, f.alignment, f.bold, f.underline, f.textStyle,
                      f.pictureAlignment, f.fontWidth, f.picture);
}

quint32 FlexGrid::formatIndex(const FlexCellFormat &format)
{
    // A sheet uses a handful: those are looked through, the rest hashed (a
    // hash's first block is kilobytes, and asked for after a fill's frees
    // it costs the heap a sweep of every small block freed).
    constexpr size_t Scanned = 16;
    // Only the first 16 formats are compared one by one, and only indexes from 16 on enter the
    // hash, so the hash is searched only once there are more than 16.
    const size_t scanned = std::min(m_formats.size(), Scanned);
    for (size_t i = 0; i < scanned; ++i)
        if (m_formats[i] == format)
            return quint32(i);
    if (m_formats.size() > Scanned)
        if (const auto it = m_formatIndex.constFind(format); it != m_formatIndex.constEnd())
            return *it;
    // New formats are appended. The deque keeps references to existing formats valid.
    const quint32 index = quint32(m_formats.size());
    m_formats.push_back(format);
    if (index >= Scanned)
        m_formatIndex.insert(format, index);
    return index;
}

// Changes the current cell's format (the field named by field, to value);
// false, changing nothing, where there is no current cell. The last few
// changes are remembered: a sheet sets the same few on cell after cell.
template <typename Change>
bool FlexGrid::changeCurrentFormat(FormatField field, quint64 value, Change change)
{
    if (!isCell(m_row, m_col))
        return false;
    FlexRowCells &cells = m_rows[size_t(m_row)].cells;
    const quint32 index = m_cells.format(cells, m_col);
    quint32 to = index;
    // A step matches on source format, field and value, and gives the resulting index without
    // copying or searching.
    const auto known = std::find_if(m_steps.cbegin(), m_steps.cend(), [&](const FormatStep &step) {
        return step.from == index && step.field == field && step.value == value;
    });
    if (known != m_steps.cend()) {
        to = known->to;
    } else {
        FlexCellFormat format = m_formats[index];
        change(format);
        // A change that leaves the format as it was keeps the same index without a lookup.
        to = format == m_formats[index] ? index : formatIndex(format);
        // Picture changes are not remembered: their value is always 0 and carries no name, so two
        // different names would look like one step. The ring of 8 steps overwrites the oldest.
        if (field != FormatField::Picture)
            m_steps[m_nextStep++ % m_steps.size()] = FormatStep{index, field, value, to};
    }
    m_cells.setFormat(cells, m_col, to);
    tidyCells();
    notifyRow(m_row);
    return true;
}

int FlexGrid::CellAlignment() const
{
    return effectiveAlignment(m_row, m_col);
}

bool FlexGrid::setCellAlignment(int alignment)
{
    if (!validAlignment(alignment))
        return false;
    return changeCurrentFormat(FormatField::Alignment, quint64(alignment),
                               [&](FlexCellFormat &f) { f.alignment = qint8(alignment); });
}

bool FlexGrid::setCellForeColor(OleColor color)
{
    return changeCurrentFormat(FormatField::ForeColor, color, [&](FlexCellFormat &f) { f.foreColor = color; });
}

bool FlexGrid::setCellBackColor(OleColor color)
{
    return changeCurrentFormat(FormatField::BackColor, color, [&](FlexCellFormat &f) { f.backColor = color; });
}

bool FlexGrid::setCellFontBold(bool bold)
{
    return changeCurrentFormat(FormatField::Bold, bold, [&](FlexCellFormat &f) { f.bold = bold; });
}

bool FlexGrid::setCellFontUnderline(bool underline)
{
    return changeCurrentFormat(FormatField::Underline, underline, [&](FlexCellFormat &f) { f.underline = underline; });
}

bool FlexGrid::setCellTextStyle(int style)
{
    if (style < 0 || style > 4)
        return false;
    return changeCurrentFormat(FormatField::TextStyle, quint64(style),
                               [&](FlexCellFormat &f) { f.textStyle = qint8(style); });
}

bool FlexGrid::setCellFontWidth(float width)
{
    if (!(width >= 0)) // nor a width that is no number
        return false;
    // The float is passed by its bits so that equal widths match a remembered step. The check
    // above also turns away NaN, for which the comparison is false.
    return changeCurrentFormat(FormatField::FontWidth, std::bit_cast<quint32>(width),
                               [&](FlexCellFormat &f) { f.fontWidth = width; });
}

bool FlexGrid::setCellPicture(const QString &name)
{
    return changeCurrentFormat(FormatField::Picture, 0, [&](FlexCellFormat &f) { f.picture = name; });
}

bool FlexGrid::setCellPictureAlignment(int alignment)
{
    if (!validAlignment(alignment))
        return false;
    return changeCurrentFormat(FormatField::PictureAlignment, quint64(alignment),
                               [&](FlexCellFormat &f) { f.pictureAlignment = qint8(alignment); });
}

void FlexGrid::setBackColor(OleColor color)
{
    m_backColor = color;
    // A background change can alter every cell's look, so it is recorded as a restyle.
    m_restyled = ++m_edits;
    if (m_redraw)
        emit appearanceChanged();
}

bool FlexGrid::setGridLines(int style)
{
    if (style < 0 || style > 3)
        return false;
    m_gridLines = style;
    m_restyled = ++m_edits;
    if (m_redraw)
        emit appearanceChanged();
    return true;
}

void FlexGrid::setRedraw(bool redraw)
{
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    emit redrawChanged(redraw);
    // Changes made while Redraw was off sent no signals, so turning it back on sends one reset.
    if (redraw)
        emit reset();
}

void FlexGrid::setMousePointer(int pointer)
{
    if (pointer == m_mousePointer)
        return;
    m_mousePointer = pointer;
    emit mousePointerChanged();
}

void FlexGrid::setWidth(int twips)
{
    // A new width counts as an edit but sends no signal.
    if (twips != m_width)
        ++m_edits;
    m_width = twips;
}

void FlexGrid::setShownArea(int heightPx, double twipsPerPixel)
{
    // A negative height becomes 0, meaning no view. A ratio of 0 or less keeps the previous scale,
    // 15 by default.
    m_shownHeight = std::max(0, heightPx);
    if (twipsPerPixel > 0)
        m_twipsPerPixel = twipsPerPixel;
}

namespace {
// A row's height in pixels, rounded as the view draws it.
int rowPixels(const FlexGrid &grid, int row, double twipsPerPixel)
{
    // Example: 240 twips at 15 twips a pixel is 16 pixels.
    return qRound(grid.RowHeight(row) / twipsPerPixel);
}
} // namespace

bool FlexGrid::rowShownWhole(int row) const
{
    if (m_shownHeight <= 0 || row < 0 || row >= Rows() || rowPixels(*this, row, m_twipsPerPixel) <= 0)
        return false;
    if (row < m_fixedRows)
        return true;
    if (row < m_topRow)
        return false;
    // Adds the fixed rows and the rows from TopRow through row. Example: one fixed row and rows of
    // 16 px, TopRow 5, height 100: row 9 needs 96 px and shows whole, row 10 needs 112 and does
    // not.
    int used = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        used += rowPixels(*this, r, m_twipsPerPixel);
    for (int r = m_topRow; r <= row; ++r)
        used += rowPixels(*this, r, m_twipsPerPixel);
    return used <= m_shownHeight;
}

int FlexGrid::topRowShowing(int row) const
{
    // With no view, or for a fixed row, the row itself is returned.
    if (m_shownHeight <= 0 || row < m_fixedRows)
        return row;
    // The last top row: the first from which every later row fits.
    int room = m_shownHeight;
    for (int r = 0; r < m_fixedRows; ++r)
        room -= rowPixels(*this, r, m_twipsPerPixel);
    int last = Rows() - 1;
    // Walks up from the last row adding heights until they overflow the room, so last stops at the
    // first row that does not fit. Example: room 84, rows of 16 px, 20 rows: rows 19 to 15 take
    // 80, row 14 overflows, so the last top row is 15.
    for (int used = 0; last >= m_fixedRows; --last) {
        used += rowPixels(*this, last, m_twipsPerPixel);
        if (used > room)
            break;
    }
    // When every row fits, last ends at FixedRows - 1 and the clamp yields the first scrolling
    // row; a row above the last top row is returned as it is.
    return std::min(row, std::clamp(last + 1, m_fixedRows, std::max(m_fixedRows, Rows() - 1)));
}

void FlexGrid::setMouseCell(int row, int col)
{
    // Stored as given, without a range check.
    m_mouseRow = row;
    m_mouseCol = col;
}
