#pragma once

#include "platform/FlexCellStore.h"

#include <QObject>
#include <QString>
#include <QHash>
#include <QVarLengthArray>

#include <array>
#include <deque>
#include <span>
#include <vector>

// Colours as the sheets write them: blue, green, red from the high byte down
// (0xFF0000 is blue). A value with the top bit set names a system colour
// (0x80000005 the window background). On a cell, 0 means the grid's standard
// colour rather than black.
using OleColor = quint32;

// The formats of one cell.
struct FlexCellFormat
{
    OleColor foreColor = 0;
    OleColor backColor = 0;
    qint8 alignment = -1; // -1: the column's alignment
    bool bold = false;
    bool underline = false;
    qint8 textStyle = 0;        // 0 flat, 1 raised, 2 inset, 3 raised light, 4 inset light
    qint8 pictureAlignment = 0; // alignment codes 0-8, 9 stretch
    float fontWidth = 0;        // 0: the font's own width
    QString picture;            // name of a picture resource ("UP", "DN"); empty: none

    bool operator==(const FlexCellFormat &) const = default;
};
size_t qHash(const FlexCellFormat &format, size_t seed = 0) noexcept;

// The data grid behind every sheet: a table of texts and cell formats with
// the current cell, the selection and the layout (twips) of the grid control
// the program was written for. It has no widget; FlexGridView shows one.
//
// Members keep the control's names: a getter named like the member and a
// setter with "set" in front (FG.TextMatrix(r, c) = t becomes
// setTextMatrix(r, c, t)). A setter returns false, and changes nothing,
// where the control raises a run-time error (a row or column outside the
// grid, a value out of range); callers that ignore errors just go on.
// The Cell... members act on the current cell (Row, Col).
//
// Signals are coarse: while Redraw is False nothing is signalled, and
// switching Redraw back on sends one reset().
class FlexGrid : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultRowHeight = 240; // twips
    static constexpr int DefaultColWidth = 960;  // twips
    static constexpr int AlignGeneral = 9;       // texts left, numbers right
    static constexpr OleColor WindowBackground = 0x80000005;

    explicit FlexGrid(QObject *parent = nullptr);

    // Size. Rows never goes below FixedRows nor Cols below FixedCols.
    int Rows() const { return int(m_rows.size()); }
    bool setRows(int rows);
    int Cols() const { return int(m_columns.size()); }
    bool setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    bool setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    bool setFixedCols(int cols);

    // Current cell and selection. Setting Row or Col also collapses the
    // selection onto the current cell, as the control does.
    int Row() const { return m_row; }
    bool setRow(int row);
    int Col() const { return m_col; }
    bool setCol(int col);
    int RowSel() const { return m_rowSel; }
    bool setRowSel(int row);
    int ColSel() const { return m_colSel; }
    bool setColSel(int col);

    // First scrolling row and column shown (the fixed ones always show).
    int TopRow() const { return m_topRow; }
    bool setTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    bool setLeftCol(int col);

    // Texts. TextArray counts cells row by row: i = row * Cols + col.
    // A text is kept as letters of its row (FlexCellStore), not as a
    // string of its own.
    QString TextMatrix(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString &text) { return setTextMatrix(row, col, QStringView(text)); }
    bool setTextMatrix(int row, int col, QStringView text);
    QString TextArray(int index) const;
    bool setTextArray(int index, const QString &text);

    // A number the row carries for its sheet (the record it shows), moving
    // with it when rows are sorted; -1 on a new or cleared row and outside
    // the grid. No text or look depends on it.
    qint64 RowData(int row) const;
    bool setRowData(int row, qint64 value);

    // Appends a row (or inserts it before row index) whose cells take the
    // tab-separated texts from column 0 on; texts past the last column are dropped.
    bool AddItem(const QString &item, int index = -1);
    // Appends the row AddItem makes of the texts each ended by a tab, without
    // joining and splitting them again; texts past the last column are dropped.
    void AddItemParts(std::span<const QStringView> parts);
    void AddItemParts(const QVarLengthArray<QString, 16> &parts);
    // Empties every cell's text and formats; sizes and layout stay.
    void Clear();
    // Texts of the selection: cells joined by a tab, rows by a carriage return.
    QString Clip() const;
    // The selection as other programs paste it: cells joined by a tab, rows
    // by CR LF; rows of height 0, which the sheet hides, are left out.
    QString copyText() const;
    // Selects every cell, headings included, the current cell at (0, 0).
    void selectAllCells();
    // Sort = 1 (generic ascending) or 2 (generic descending); 0 does nothing.
    // Whole rows move, with their formats and heights. The rows are those of
    // the selection (Row to RowSel), or, when that is one row, every row
    // below the fixed rows; the keys are the columns Col to ColSel, compared
    // left to right. Each key reads as a number when, without blanks at
    // either end, it is an optional sign, an optional "$", digits (commas
    // between them allowed), an optional decimal part, an optional exponent
    // and an optional "%" ("-1,250.5", "$12", "+0.25%"). Ascending: numbers
    // by value before texts, texts without regard to letter case. Descending
    // is the exact reverse. Rows with equal keys keep their order.
    bool setSort(int setting);
    // ColPosition(col) = position: moves the column, with its texts, formats,
    // width and alignment, to the position; the columns between shift over.
    bool setColPosition(int col, int position);
    // Left edge of a column in twips from the grid's left edge, as shown
    // (fixed columns, then the columns from LeftCol on).
    int ColPos(int col) const;

    // Layout in twips. A height or width of 0 hides the row or column;
    // -1 gives the default back.
    int ColWidth(int col) const;
    bool setColWidth(int col, int twips);
    int RowHeight(int row) const;
    bool setRowHeight(int row, int twips);
    // A size the view gives a column or row so that its texts show whole:
    // laid out as any other, but not an edit of what the sheet drew.
    bool setFittedColWidth(int col, int twips);
    bool setFittedRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    bool setColAlignment(int col, int alignment);

    // Formats of the current cell.
    int CellAlignment() const; // the column's when the cell has none of its own
    bool setCellAlignment(int alignment);
    OleColor CellForeColor() const { return currentFormat().foreColor; }
    bool setCellForeColor(OleColor color);
    OleColor CellBackColor() const { return currentFormat().backColor; }
    bool setCellBackColor(OleColor color);
    bool CellFontBold() const { return currentFormat().bold; }
    bool setCellFontBold(bool bold);
    bool CellFontUnderline() const { return currentFormat().underline; }
    bool setCellFontUnderline(bool underline);
    int CellTextStyle() const { return currentFormat().textStyle; }
    bool setCellTextStyle(int style);
    float CellFontWidth() const { return currentFormat().fontWidth; }
    bool setCellFontWidth(float width);
    QString CellPicture() const { return currentFormat().picture; }
    bool setCellPicture(const QString &name);
    int CellPictureAlignment() const { return currentFormat().pictureAlignment; }
    bool setCellPictureAlignment(int alignment);

    // The whole grid.
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    int GridLines() const { return m_gridLines; } // 0 none, 1 flat, 2 inset, 3 raised
    bool setGridLines(int style);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);
    int MousePointer() const { return m_mousePointer; } // 0 default, 11 hourglass, 99 the grid's own
    void setMousePointer(int pointer);
    // The control's outer width in twips (border and scroll bar included).
    // The view keeps it up to date.
    int Width() const { return m_width; }
    void setWidth(int twips);
    // The room the view showing the grid has for its rows (the view keeps
    // it up to date): the height of its cell area in pixels and the twips
    // a pixel stands for; 0 with no view. Not an edit.
    int shownHeight() const { return m_shownHeight; }
    void setShownArea(int heightPx, double twipsPerPixel);
    // Whether the view shows the row whole from TopRow (a row of height 0
    // never; false with no view).
    bool rowShownWhole(int row) const;
    // The top row that shows row first, or, near the end, the last top row
    // the rows below let the view scroll to (row with no view).
    int topRowShowing(int row) const;

    // Grows with every change of a text, a format, the layout, the look or
    // the width (not with the current cell, the selection or scrolling), so
    // a sheet can tell that the grid still holds what it drew.
    quint64 editCount() const { return m_edits; }
    // What changed since a moment (an editCount), so that a view can follow
    // a change without looking at every cell: the editCount of a row's last
    // change of a text, a format or its height (a row added at the end
    // counts as changed), and of the last change that moved, emptied or
    // removed cells other than at the end (rows inserted, sorted or cleared,
    // columns added, removed or moved, fixed rows or columns changed).
    quint64 rowChangedAt(int row) const { return row >= 0 && row < Rows() ? m_rows[size_t(row)].changed : 0; }
    quint64 reshapedAt() const { return m_reshaped; }
    // The editCount of the last change of the cells' looks that is no one
    // row's own (a column's alignment, the background, the grid lines,
    // every cell emptied): any cell may be drawn otherwise since.
    quint64 restyledAt() const { return m_restyled; }

    // Fills of the grid: a fill takes a ticket when it starts, which
    // overtakes every earlier fill of the grid (one that yields to events
    // may see another start inside its yield). Not an edit.
    quint64 takeFillTicket() { return ++m_fillTickets; }
    bool isNewestFill(quint64 ticket) const { return ticket == m_fillTickets; }

    // The cell under the pointer (-1 outside the cells); the view sets it.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    void setMouseCell(int row, int col);

    // For the view and tests.
    bool isCell(int row, int col) const { return row >= 0 && row < Rows() && col >= 0 && col < Cols(); }
    // A cell's text without a copy, where it stands until the grid's
    // texts next change (an empty text outside the grid): Latin-1 or UTF-16.
    QAnyStringView cellText(int row, int col) const
    {
        return isCell(row, col) ? m_cells.text(m_rows[size_t(row)].cells, col) : QAnyStringView();
    }
    const FlexCellFormat &cellFormat(int row, int col) const
    {
        return m_formats[isCell(row, col) ? m_cells.format(m_rows[size_t(row)].cells, col) : 0];
    }
    // The memory the cells' texts and formats take, in bytes.
    size_t cellBytes() const { return m_cells.bytes(); }
    // The alignment a cell is drawn with (its own, else its column's).
    int effectiveAlignment(int row, int col) const;

signals:
    void cellsChanged();     // texts or formats
    void layoutChanged();    // sizes, fixed rows/columns, widths, heights
    void selectionChanged(); // current cell or selection
    void scrollChanged();    // TopRow, LeftCol
    void appearanceChanged(); // BackColor, GridLines
    void mousePointerChanged();
    void redrawChanged(bool redraw);
    void reset(); // Redraw came back on: everything may have changed
    // Clear emptied every cell; sent even while Redraw is False, so that
    // what was kept of the texts elsewhere goes with them.
    void cleared();

private:
    struct RowStore
    {
        FlexRowCells cells; // in m_cells: texts, and formats by their place in m_formats
        quint64 changed = 0; // editCount of the row's last change
        int height = DefaultRowHeight;
    };
    struct ColumnData
    {
        int width = DefaultColWidth;
        int alignment = AlignGeneral;
    };

    const FlexCellFormat &currentFormat() const;
    enum class FormatField : quint8 {
        None,
        Alignment,
        ForeColor,
        BackColor,
        Bold,
        Underline,
        TextStyle,
        FontWidth,
        Picture,
        PictureAlignment
    };
    struct FormatStep
    {
        quint32 from = 0;
        FormatField field = FormatField::None;
        quint64 value = 0;
        quint32 to = 0;
    };
    template <typename Change>
    bool changeCurrentFormat(FormatField field, quint64 value, Change change);
    quint32 formatIndex(const FlexCellFormat &format);
    void clampPositions();
    // The rows' cells copied into a new store, the first cols of each, the
    // cell at from moved to to: what the old one wasted is let go.
    void copyCells(int cols = INT_MAX, int from = 0, int to = 0);
    void tidyCells();
    void notifyCells();
    void notifyRow(int row); // a text or format of the row changed
    void notifyLayout();
    void notifyReshape();
    bool setHeight(int row, int twips, bool program);
    void notifySelection();
    void notifyScroll();

    std::vector<RowStore> m_rows;
    FlexCellStore m_cells;
    std::vector<qint64> m_rowData; // by row; empty while no row has any
    std::vector<ColumnData> m_columns;
    // The cells' formats, each kept once (a sheet uses a handful); the
    // first is the plain one. A deque: a format read stays where it is
    // while others are added.
    std::deque<FlexCellFormat> m_formats{1};
    QHash<FlexCellFormat, quint32> m_formatIndex;
    std::array<FormatStep, 8> m_steps{}; // the last changes of a format
    size_t m_nextStep = 0;
    int m_fixedRows = 1, m_fixedCols = 1;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    int m_topRow = 1, m_leftCol = 1;
    OleColor m_backColor = WindowBackground;
    int m_gridLines = 1;
    bool m_redraw = true;
    int m_mousePointer = 0;
    int m_width = 0;
    int m_shownHeight = 0;
    double m_twipsPerPixel = 15;
    quint64 m_edits = 0;
    quint64 m_reshaped = 0;
    quint64 m_restyled = 0;
    quint64 m_fillTickets = 0;
    int m_mouseRow = -1, m_mouseCol = -1;
};

// Reads a cell text as a number the way the generic sort does (see setSort).
bool flexGridNumber(QStringView text, double *value);
