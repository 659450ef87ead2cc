#include "platform/FlexGrid.h"

#include "text/CharScan.h"

#include <algorithm>
#include <bit>

namespace {

bool validAlignment(int alignment)
{
    return alignment >= 0 && alignment <= 9;
}

// Keys of one row for the sort: a number, or a text.
struct SortKey
{
    bool isNumber = false;
    double number = 0;
    QString text;
};

int compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.isNumber && b.isNumber)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (a.isNumber != b.isNumber)
        return a.isNumber ? -1 : 1;
    return QString::compare(a.text, b.text, Qt::CaseInsensitive);
}

} // namespace

bool flexGridNumber(const QString &text, double *value)
{
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    auto digitAt = [&t, n](qsizetype k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    QString plain;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        plain += t[i++];
    if (i < n && t[i] == QLatin1Char('$'))
        ++i;
    bool digits = false;
    while (i < n) {
        if (digitAt(i)) {
            plain += t[i++];
            digits = true;
        } else if (t[i] == QLatin1Char(',') && digits && digitAt(i + 1)) {
            ++i; // thousands separator
        } else {
            break;
        }
    }
    if (i < n && t[i] == QLatin1Char('.')) {
        plain += t[i++];
        while (digitAt(i)) {
            plain += t[i++];
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        plain += t[i++];
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            plain += t[i++];
        if (!digitAt(i))
            return false;
        while (digitAt(i))
            plain += t[i++];
    }
    if (i < n && t[i] == QLatin1Char('%'))
        ++i;
    if (i != n)
        return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

FlexGrid::FlexGrid(QObject *parent) : QObject(parent)
{
    m_columns.resize(2);
    m_rows.resize(2, newRow());
}

FlexGrid::RowStore FlexGrid::newRow() const
{
    RowStore row;
    row.cells.resize(m_columns.size());
    return row;
}

// Keeps the current cell, selection and scroll position inside the grid
// after it shrank.
void FlexGrid::clampPositions()
{
    const int lastRow = std::max(0, Rows() - 1);
    const int lastCol = std::max(0, Cols() - 1);
    m_row = std::min(m_row, lastRow);
    m_rowSel = std::min(m_rowSel, lastRow);
    m_col = std::min(m_col, lastCol);
    m_colSel = std::min(m_colSel, lastCol);
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, lastRow));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, lastCol));
    if (m_mouseRow > lastRow || m_mouseCol > lastCol)
        m_mouseRow = m_mouseCol = -1;
}

void FlexGrid::notifyCells()
{
    ++m_edits;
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
    m_rows.resize(size_t(rows), newRow());
    clampPositions();
    notifyLayout();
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
    m_columns.resize(size_t(cols));
    for (RowStore &row : m_rows)
        row.cells.resize(size_t(cols));
    clampPositions();
    notifyReshape();
    return true;
}

bool FlexGrid::setFixedRows(int rows)
{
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
    return cellText(row, col);
}

const QString &FlexGrid::noText()
{
    static const QString none;
    return none;
}

bool FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!isCell(row, col))
        return false;
    m_rows[size_t(row)].cells[size_t(col)].text = text;
    notifyRow(row);
    return true;
}

bool FlexGrid::setTextMatrix(int row, int col, QString &&text)
{
    if (!isCell(row, col))
        return false;
    m_rows[size_t(row)].cells[size_t(col)].text = std::move(text);
    notifyRow(row);
    return true;
}

QString FlexGrid::TextArray(int index) const
{
    if (index < 0 || Cols() == 0)
        return QString();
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
    if (index == -1)
        index = Rows();
    if (index < 0 || index > Rows())
        return false;
    RowStore row = newRow();
    if (!item.isEmpty()) {
        // The tab-separated parts one by one, none past the last column.
        const QChar *text = item.constData();
        const qsizetype n = item.size();
        qsizetype start = 0;
        for (Cell &cell : row.cells) {
            qsizetype tab = start;
            while (tab < n && text[tab] != QLatin1Char('\t'))
                ++tab;
            cell.text = item.sliced(start, tab - start);
            if (tab == n)
                break;
            start = tab + 1;
        }
    }
    const bool atEnd = index == Rows();
    m_rows.insert(m_rows.begin() + index, std::move(row));
    if (atEnd)
        notifyLayout();
    else
        notifyReshape();
    m_rows[size_t(index)].changed = m_edits;
    return true;
}

void FlexGrid::AddItemParts(QVarLengthArray<QString, 16> &parts)
{
    // A text's own tab splits it as well: the texts go through AddItem.
    // (Looked for here: the texts are short, where the library's search
    // costs more to start than it saves; eight letters at a time where
    // they are that many.)
    const auto holdsTab = [](const QString &part) {
        return scanForAny<u'\t'>(QStringView(part).utf16(), 0, part.size()) >= 0;
    };
    if (std::any_of(parts.cbegin(), parts.cend(), holdsTab)) {
        QString line;
        for (const QString &part : std::as_const(parts))
            line += part + QLatin1Char('\t');
        AddItem(line);
        return;
    }
    RowStore row = newRow();
    const qsizetype cells = qsizetype(row.cells.size());
    for (qsizetype i = 0, n = qMin(parts.size(), cells); i < n; ++i)
        row.cells[size_t(i)].text = parts[i].isNull() ? QStringLiteral("") : std::move(parts[i]);
    // The empty text after the last tab.
    if (!parts.isEmpty() && parts.size() < cells)
        row.cells[size_t(parts.size())].text = QStringLiteral("");
    m_rows.push_back(std::move(row));
    notifyLayout();
    m_rows.back().changed = m_edits;
}

qint64 FlexGrid::RowData(int row) const
{
    return row >= 0 && row < Rows() ? m_rows[size_t(row)].data : -1;
}

bool FlexGrid::setRowData(int row, qint64 value)
{
    if (row < 0 || row >= Rows())
        return false;
    m_rows[size_t(row)].data = value;
    return true;
}

void FlexGrid::Clear()
{
    for (RowStore &row : m_rows) {
        row.data = -1;
        for (Cell &cell : row.cells)
            cell = Cell();
    }
    // Every cell is plain again: the formats start over.
    m_formats.resize(1);
    m_formatIndex.clear();
    m_steps.fill(FormatStep{});
    m_reshaped = m_edits + 1;
    notifyCells();
}

void FlexGrid::selectAllCells()
{
    setCol(0);
    setRow(0);
    setRowSel(Rows() - 1);
    setColSel(Cols() - 1);
}

QString FlexGrid::Clip() const
{
    if (!isCell(m_row, m_col) || !isCell(m_rowSel, m_colSel))
        return QString();
    const int r0 = std::min(m_row, m_rowSel), r1 = std::max(m_row, m_rowSel);
    const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);
    QString clip;
    for (int r = r0; r <= r1; ++r) {
        if (r > r0)
            clip += QLatin1Char('\r');
        for (int c = c0; c <= c1; ++c) {
            if (c > c0)
                clip += QLatin1Char('\t');
            clip += m_rows[size_t(r)].cells[size_t(c)].text;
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
        if (RowHeight(r) == 0)
            continue;
        QStringList cells;
        for (int c = c0; c <= c1; ++c)
            cells << m_rows[size_t(r)].cells[size_t(c)].text;
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QStringLiteral("\r\n"));
}

bool FlexGrid::setSort(int setting)
{
    if (setting == 0)
        return true;
    if (setting != 1 && setting != 2)
        return false;
    if (!isCell(m_row, m_col) || !isCell(m_rowSel, m_colSel))
        return false;
    int r0 = std::min(m_row, m_rowSel), r1 = std::max(m_row, m_rowSel);
    if (r0 == r1) {
        r0 = m_fixedRows;
        r1 = Rows() - 1;
    }
    if (r1 - r0 < 1)
        return true;
    const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);

    struct Entry
    {
        std::vector<SortKey> keys;
        RowStore row;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(r1 - r0 + 1));
    for (int r = r0; r <= r1; ++r) {
        Entry e;
        for (int c = c0; c <= c1; ++c) {
            SortKey k;
            k.text = m_rows[size_t(r)].cells[size_t(c)].text;
            k.isNumber = flexGridNumber(k.text, &k.number);
            e.keys.push_back(std::move(k));
        }
        e.row = std::move(m_rows[size_t(r)]);
        entries.push_back(std::move(e));
    }
    const bool descending = setting == 2;
    std::stable_sort(entries.begin(), entries.end(), [descending](const Entry &a, const Entry &b) {
        for (size_t i = 0; i < a.keys.size(); ++i) {
            const int cmp = compareKeys(a.keys[i], b.keys[i]);
            if (cmp != 0)
                return descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    for (int r = r0; r <= r1; ++r)
        m_rows[size_t(r)] = std::move(entries[size_t(r - r0)].row);
    notifyReshape();
    return true;
}

bool FlexGrid::setColPosition(int col, int position)
{
    if (col < 0 || col >= Cols() || position < 0 || position >= Cols())
        return false;
    if (col == position)
        return true;
    auto move = [col, position](auto &items) {
        if (col < position)
            std::rotate(items.begin() + col, items.begin() + col + 1, items.begin() + position + 1);
        else
            std::rotate(items.begin() + position, items.begin() + col, items.begin() + col + 1);
    };
    move(m_columns);
    for (RowStore &row : m_rows)
        move(row.cells);
    notifyReshape();
    return true;
}

int FlexGrid::ColPos(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    int pos = 0;
    for (int c = 0; c < col; ++c)
        if (c < m_fixedCols || c >= m_leftCol)
            pos += m_columns[size_t(c)].width;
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
    if (program)
        m_rows[size_t(row)].changed = m_edits;
    return true;
}

bool FlexGrid::setFittedColWidth(int col, int twips)
{
    const quint64 edits = m_edits;
    const bool done = setColWidth(col, twips);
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
    notifyCells();
    return true;
}

int FlexGrid::effectiveAlignment(int row, int col) const
{
    const int own = cellFormat(row, col).alignment;
    return own >= 0 ? own : ColAlignment(col);
}

const FlexCellFormat &FlexGrid::currentFormat() const
{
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
    const size_t scanned = std::min(m_formats.size(), Scanned);
    for (size_t i = 0; i < scanned; ++i)
        if (m_formats[i] == format)
            return quint32(i);
    if (m_formats.size() > Scanned)
        if (const auto it = m_formatIndex.constFind(format); it != m_formatIndex.constEnd())
            return *it;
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
    quint32 &index = m_rows[size_t(m_row)].cells[size_t(m_col)].format;
    const auto known = std::find_if(m_steps.cbegin(), m_steps.cend(), [&](const FormatStep &step) {
        return step.from == index && step.field == field && step.value == value;
    });
    if (known != m_steps.cend()) {
        index = known->to;
    } else {
        FlexCellFormat format = m_formats[index];
        change(format);
        const quint32 to = format == m_formats[index] ? index : formatIndex(format);
        if (field != FormatField::Picture)
            m_steps[m_nextStep++ % m_steps.size()] = FormatStep{index, field, value, to};
        index = to;
    }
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
    ++m_edits;
    if (m_redraw)
        emit appearanceChanged();
}

bool FlexGrid::setGridLines(int style)
{
    if (style < 0 || style > 3)
        return false;
    m_gridLines = style;
    ++m_edits;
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
    if (twips != m_width)
        ++m_edits;
    m_width = twips;
}

void FlexGrid::setShownArea(int heightPx, double twipsPerPixel)
{
    m_shownHeight = std::max(0, heightPx);
    if (twipsPerPixel > 0)
        m_twipsPerPixel = twipsPerPixel;
}

namespace {
// A row's height in pixels, rounded as the view draws it.
int rowPixels(const FlexGrid &grid, int row, double twipsPerPixel)
{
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
    int used = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        used += rowPixels(*this, r, m_twipsPerPixel);
    for (int r = m_topRow; r <= row; ++r)
        used += rowPixels(*this, r, m_twipsPerPixel);
    return used <= m_shownHeight;
}

int FlexGrid::topRowShowing(int row) const
{
    if (m_shownHeight <= 0 || row < m_fixedRows)
        return row;
    // The last top row: the first from which every later row fits.
    int room = m_shownHeight;
    for (int r = 0; r < m_fixedRows; ++r)
        room -= rowPixels(*this, r, m_twipsPerPixel);
    int last = Rows() - 1;
    for (int used = 0; last >= m_fixedRows; --last) {
        used += rowPixels(*this, last, m_twipsPerPixel);
        if (used > room)
            break;
    }
    return std::min(row, std::clamp(last + 1, m_fixedRows, std::max(m_fixedRows, Rows() - 1)));
}

void FlexGrid::setMouseCell(int row, int col)
{
    m_mouseRow = row;
    m_mouseCol = col;
}
