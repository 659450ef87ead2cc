/*
 * Paints a FlexGrid in a scroll area and turns mouse and key input into the grid's selection,
 * scroll position and events. The grid's signals drive the view: a layout change remeasures row
 * and column sizes from twips into pixels, sets the scroll bars and asks for a paint of only what
 * changed. What changed is judged by comparing a Shown snapshot (edit count, first scrolled row
 * and column, selection) with the grid's change marks. Scroll bar values count rows and columns
 * past the fixed ones, and m_syncing stops bar and grid updates from feeding back into each other.
 * While the grid's Redraw is off, paints are held and collected, then done once it comes back on.
 */
#include "platform/ui/FlexGridView.h"
#include "platform/ui/CellText.h"

#include <cmath>

#include "platform/Twips.h"
#include "platform/ui/MenuKey.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"
#include "platform/ui/TextWidths.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

namespace {

// The grid's surround beyond the last row and column.
const QColor EmptyAreaColor(0x80, 0x80, 0x80);
// Codes 0 to 8 go left, centre and right in threes, each top, middle and bottom; 7, for example,
// is right and vertically centred. Any other code aligns by content: text that flexGridNumber
// accepts goes right, anything else goes left.
Qt::Alignment alignmentFlags(int code, const QString &text)
{
    switch (code) {
    case 0: return Qt::AlignLeft | Qt::AlignTop;
    case 1: return Qt::AlignLeft | Qt::AlignVCenter;
    case 2: return Qt::AlignLeft | Qt::AlignBottom;
    case 3: return Qt::AlignHCenter | Qt::AlignTop;
    case 4: return Qt::AlignCenter;
    case 5: return Qt::AlignHCenter | Qt::AlignBottom;
    case 6: return Qt::AlignRight | Qt::AlignTop;
    case 7: return Qt::AlignRight | Qt::AlignVCenter;
    case 8: return Qt::AlignRight | Qt::AlignBottom;
    default: // general: numbers to the right, texts to the left
        return (flexGridNumber(text, nullptr) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}


} // namespace

// With the top bit clear, the value is a colour with red in the low byte, then green, then blue,
// so 0x0000FF is pure red. With the top bit set, the low 16 bits pick a palette role, and any code
// not listed falls back to the window colour.
QColor oleToColor(OleColor value, const QPalette &palette)
{
    if (!(value & 0x80000000u))
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    switch (value & 0xFFFF) {
    case 5: return palette.color(QPalette::Base);             // window background
    case 7:                                                    // menu text
    case 8: return palette.color(QPalette::Text);             // window text
    case 12:                                                   // application workspace
    case 16: return palette.color(QPalette::Dark);            // button shadow
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);          // button face
    case 17: return palette.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);           // button highlight
    case 21: return palette.color(QPalette::Shadow);
    case 22: return palette.color(QPalette::Midlight);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

// The grid made here has this view as its Qt parent.
FlexGridView::FlexGridView(QWidget *parent) : QAbstractScrollArea(parent)
{
    init();
    setGrid(new FlexGrid(this));
}

FlexGridView::FlexGridView(FlexGrid *grid, QWidget *parent) : QAbstractScrollArea(parent)
{
    init();
    setGrid(grid);
}

void FlexGridView::init()
{
    // Tracking moves with no button held keeps the grid's MouseRow and MouseCol current on every
    // move, and mouseMoveEvent sends MouseMove for each one.
    viewport()->setMouseTracking(true);
    // Every paint covers what it is asked for; one held while drawing is
    // off leaves the last picture.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Both bars call onScrollBar, which returns at once while m_syncing is set, so values the view
    // sets itself do not move the grid back.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FlexGridView::onScrollBar);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &FlexGridView::onScrollBar);
}

// Switching grids drops every connection to the old one, forgets the raised sizes and asks for a
// full refit. The new grid is told the view's width in twips and its shown height before the first
// layout.
void FlexGridView::setGrid(FlexGrid *grid)
{
    if (m_grid)
        m_grid->disconnect(this);
    m_grid = grid;
    m_raisedCols.clear();
    m_raisedRows.clear();
    m_refitAll = true;
    if (m_grid) {
        connect(m_grid, &FlexGrid::cellsChanged, this, &FlexGridView::showChanges);
        connect(m_grid, &FlexGrid::selectionChanged, this, &FlexGridView::showChanges);
        connect(m_grid, &FlexGrid::appearanceChanged, this, &FlexGridView::showChanges);
        connect(m_grid, &FlexGrid::layoutChanged, this, &FlexGridView::relayout);
        connect(m_grid, &FlexGrid::layoutChanged, this, &FlexGridView::recordColumnWidths);
        connect(m_grid, &FlexGrid::cellsChanged, this, &FlexGridView::requestFit);
        connect(m_grid, &FlexGrid::layoutChanged, this, &FlexGridView::requestFit);
        connect(m_grid, &FlexGrid::reset, this, &FlexGridView::onReset);
        connect(m_grid, &FlexGrid::cleared, this, &TextWidths::forgetTexts);
        connect(m_grid, &FlexGrid::scrollChanged, this, [this] {
            syncScrollFromGrid();
            showChanges();
        });
        connect(m_grid, &FlexGrid::mousePointerChanged, this, &FlexGridView::applyPointer);
        connect(m_grid, &FlexGrid::redrawChanged, this, &FlexGridView::onRedrawChanged);
        m_grid->setWidth(qRound(Twips::fromPixelsX(width(), this)));
        m_grid->setShownArea(viewport()->height(), Twips::perPixelY(this));
    }
    // A grid whose Redraw is already off starts the view frozen, so paints are held until redraw
    // is switched back on.
    m_frozen = m_grid && !m_grid->Redraw();
    m_shown = Shown{}; // drawn whole at first
    applyPointer();
    relayout();
}

void FlexGridView::setColumnsFollowWidth(bool follow)
{
    m_followWidth = follow;
    recordColumnWidths();
}

void FlexGridView::recordColumnWidths()
{
    // Widths raised to fit their texts are not the program's: a resize
    // scales what the program set, and the fit follows.
    if (!m_followWidth || m_scalingColumns || m_fitting || !m_grid)
        return;
    // Records every column width together with the grid width they were set for. resizeEvent
    // scales from these figures. Both the set-for and the scaled-for widths start equal, so a
    // later resize is measured against this snapshot.
    m_setWidths.resize(size_t(m_grid->Cols()));
    for (int c = 0; c < m_grid->Cols(); ++c)
        m_setWidths[size_t(c)] = m_grid->ColWidth(c);
    m_setForWidth = m_scaledForWidth = m_grid->Width();
}

void FlexGridView::setMouseIcon(const QCursor &cursor)
{
    m_mouseIcon = cursor;
    applyPointer();
}

void FlexGridView::setPictureProvider(std::function<QPixmap(const QString &)> provider)
{
    m_pictures = std::move(provider);
    viewport()->update();
}

void FlexGridView::onRedrawChanged(bool redraw)
{
    // Like switching a window's drawing off: the last picture stays on
    // screen. Switched on, only what was asked for meanwhile is painted,
    // then what the grid changed (not the whole, as enabling updates would).
    m_frozen = !redraw;
    // m_owed holds the regions that paintEvent skipped while frozen.
    if (redraw && !m_owed.isEmpty()) {
        viewport()->update(m_owed);
        m_owed = QRegion();
    }
}

// Asks for a paint of what changed since the viewport was last brought up
// to date: the shown rows whose texts or formats changed, those of the
// selection where it moved, and past a row or column whose size changed
// everything after it; the whole after a scroll, or a change of how every
// cell looks.
void FlexGridView::showChanges()
{
    if (!m_grid) {
        viewport()->update();
        return;
    }
    const FlexGrid &g = *m_grid;
    // Returns the first index whose pixel size differs between the sizes last shown and the new
    // ones, then adopts the new ones; the result is INT_MAX when nothing differs. Shown {20,20,20}
    // against now {20,30,20} gives 1, and a list that only grew, from {20,20} to {20,20,20}, gives
    // 2.
    const auto firstMoved = [](std::vector<int> &shown, const std::vector<int> &now) {
        const auto [was, is] = std::mismatch(shown.begin(), shown.end(), now.begin(), now.end());
        const int first = was == shown.end() && is == now.end() ? INT_MAX : int(was - shown.begin());
        shown = now;
        return first;
    };
    int movedRow = INT_MAX, movedCol = INT_MAX;
    // Only after measureSizes has run is there a new list to compare; otherwise no row or column
    // size counts as moved.
    if (m_sizesMeasured) {
        movedRow = firstMoved(m_shownRowPx, m_rowPx);
        movedCol = firstMoved(m_shownColPx, m_colPx);
        m_sizesMeasured = false;
    }
    // Puts a snapshot of the present state in place and keeps the old one to compare with. Its
    // edit count is what the grid's per-row and whole-grid change marks are checked against.
    const Shown was = std::exchange(
        m_shown, Shown{g.editCount(), firstScrollRow(), firstScrollCol(), {g.Row(), g.RowSel(), g.Col(), g.ColSel()}});
    const Shown &now = m_shown;
    // A new first row or column moves every cell, and a restyle or reshape after the last snapshot
    // touches every cell, so in these cases the whole viewport repaints.
    if (was.firstRow != now.firstRow || was.firstCol != now.firstCol || g.restyledAt() > was.edits
        || g.reshapedAt() > was.edits) {
        viewport()->update();
        return;
    }
    // selects tells whether a row lies between a snapshot's Row and RowSel, in either order. When
    // the selection moved, rows in the old range and in the new range both repaint.
    const bool selectionMoved = !std::equal(std::begin(was.selection), std::end(was.selection), now.selection);
    const auto selects = [](const Shown &s, int row) {
        return row >= std::min(s.selection[0], s.selection[1]) && row <= std::max(s.selection[0], s.selection[1]);
    };
    const int width = viewport()->width(), height = viewport()->height();
    QRegion dirty;
    int bottom = 0;
    for (const Span &r : visibleRows()) {
        bottom = r.pos + r.size;
        // A row repaints when it is at or past the first resized row, when its cells changed after
        // the last snapshot, or when it leaves or enters the selection.
        if (r.index >= movedRow || g.rowChangedAt(r.index) > was.edits
            || (selectionMoved && (selects(was, r.index) || selects(now, r.index))))
            dirty += QRect(0, r.pos, width, r.size);
    }
    if (movedRow != INT_MAX)
        dirty += QRect(0, bottom, width, height - bottom); // rows gone or grown
    if (movedCol != INT_MAX) {
        int right = 0;
        for (const Span &c : visibleCols()) {
            right = c.pos + c.size;
            if (c.index >= movedCol)
                dirty += QRect(c.pos, 0, c.size, height);
        }
        // The space past the last shown column repaints too; when no column is shown, right stays
        // 0 and the whole width repaints.
        dirty += QRect(right, 0, width - right, height);
    }
    if (!dirty.isEmpty())
        viewport()->update(dirty);
}

// A fill ends with drawing back on: it is fitted before anything else
// happens, and the scroll bars are set once, from the fitted sizes, so a bar
// that ends as it was is not drawn again (nor what lies under it).
void FlexGridView::onReset()
{
    measureSizes();
    recordColumnWidths();
    // fitCellsToTexts may set sizes many times; relayout, while fitting, only leaves this flag set
    // instead of laying out.
    m_relayoutDeferred = true; // laid out once, at the fit's end or here
    fitCellsToTexts();
    // The flag is still set unless relayout ran after fitting was over, which clears it; in that
    // case the layout is done here.
    if (m_relayoutDeferred)
        relayout();
}

void FlexGridView::relayout()
{
    // The fit lays out once, after all the sizes it gives.
    m_relayoutDeferred = m_fitting;
    if (m_fitting)
        return;
    measureSizes();
    updateScrollBars();
    syncScrollFromGrid();
    showChanges();
}

// The rows' and columns' sizes in pixels, from the grid's twips.
void FlexGridView::measureSizes()
{
    m_rowPx.clear();
    m_colPx.clear();
    // Marks the lists as new for showChanges, which compares them with the sizes last painted.
    m_sizesMeasured = true;
    if (m_grid) {
        // Each size in twips is divided by twips per pixel and rounded; a 300-twip row at 15 twips
        // per pixel is 20 pixels.
        const double perPixelY = Twips::perPixelY(this), perPixelX = Twips::perPixelX(this);
        m_rowPx.reserve(size_t(m_grid->Rows()));
        for (int r = 0; r < m_grid->Rows(); ++r)
            m_rowPx.push_back(qRound(m_grid->RowHeight(r) / perPixelY));
        m_colPx.reserve(size_t(m_grid->Cols()));
        for (int c = 0; c < m_grid->Cols(); ++c)
            m_colPx.push_back(qRound(m_grid->ColWidth(c) / perPixelX));
    }
}

// Scroll ranges count rows and columns: the last position is the first one
// from which every later row (column) fits in the view.
void FlexGridView::updateScrollBars()
{
    // Walks back from the last entry, adding sizes while they fit in the room the fixed entries
    // leave; i ends on the last entry that did not fit. Take one fixed row of 20 px, ten rows of
    // 20 px and a height of 100: the room is 80, rows 9 to 6 fit, so i is 5, lastTop 6, page 4 and
    // the range 5.
    auto range = [](const std::vector<int> &px, int fixed, int extent, int *page) {
        const int count = int(px.size());
        int fixedSize = 0;
        for (int i = 0; i < fixed && i < count; ++i)
            fixedSize += px[size_t(i)];
        const int avail = extent - fixedSize;
        int sum = 0, i = count - 1;
        while (i >= fixed && sum + px[size_t(i)] <= avail) {
            sum += px[size_t(i)];
            --i;
        }
        // The min keeps lastTop on a real row when even the last one does not fit (i stays at
        // count - 1, and the page is then 1). The max keeps it off the fixed entries.
        const int lastTop = std::max(fixed, std::min(i + 1, count - 1));
        *page = std::max(1, count - 1 - i);
        return std::max(0, lastTop - fixed);
    };
    // Changing a range can clamp a bar's value; m_syncing keeps that change from reaching the grid
    // through onScrollBar.
    m_syncing = true;
    int page = 1;
    const int rows = m_grid ? range(m_rowPx, m_grid->FixedRows(), viewport()->height(), &page) : 0;
    verticalScrollBar()->setRange(0, rows);
    verticalScrollBar()->setPageStep(page);
    const int cols = m_grid ? range(m_colPx, m_grid->FixedCols(), viewport()->width(), &page) : 0;
    horizontalScrollBar()->setRange(0, cols);
    horizontalScrollBar()->setPageStep(page);
    m_syncing = false;
}

// Shows the grid's TopRow and LeftCol, as far as the rows below let it, and
// tells the grid where it really stands.
void FlexGridView::syncScrollFromGrid()
{
    if (!m_grid)
        return;
    m_syncing = true;
    // Bar values count from the first scrolling row and column, and a bar clamps a TopRow or
    // LeftCol past its range.
    verticalScrollBar()->setValue(m_grid->TopRow() - m_grid->FixedRows());
    horizontalScrollBar()->setValue(m_grid->LeftCol() - m_grid->FixedCols());
    m_syncing = false;
    // The grid is then told the row and column the bar could really reach. This is skipped when
    // there are no scrolling rows (or columns) to stand on.
    if (m_grid->Rows() > m_grid->FixedRows())
        m_grid->setTopRow(firstScrollRow());
    if (m_grid->Cols() > m_grid->FixedCols())
        m_grid->setLeftCol(firstScrollCol());
}

void FlexGridView::onScrollBar()
{
    if (m_syncing || !m_grid)
        return;
    // m_syncing is held while the grid's TopRow and LeftCol follow the bars, so bar changes the
    // grid causes back through scrollChanged are not handed to it again.
    m_syncing = true;
    if (m_grid->Rows() > m_grid->FixedRows())
        m_grid->setTopRow(firstScrollRow());
    if (m_grid->Cols() > m_grid->FixedCols())
        m_grid->setLeftCol(firstScrollCol());
    m_syncing = false;
    showChanges();
}

void FlexGridView::scrollContentsBy(int, int)
{
    // Contents are not moved by pixels: showChanges sees the new first row or column and repaints
    // the whole viewport.
    showChanges();
}

int FlexGridView::firstScrollRow() const
{
    return m_grid ? m_grid->FixedRows() + verticalScrollBar()->value() : 0;
}

int FlexGridView::firstScrollCol() const
{
    return m_grid ? m_grid->FixedCols() + horizontalScrollBar()->value() : 0;
}

std::vector<FlexGridView::Span> FlexGridView::visibleRows() const
{
    // Fixed entries come first from the top, then scrolling ones from firstScrollRow until the
    // height is filled. Rows of zero height are hidden and get no span, and the last span may run
    // past the bottom.
    std::vector<Span> spans;
    if (!m_grid)
        return spans;
    // Rows not measured yet get no span, so m_rowPx is never read past its end.
    const int count = std::min(m_grid->Rows(), int(m_rowPx.size()));
    const int extent = viewport()->height();
    int y = 0;
    for (int r = 0; r < m_grid->FixedRows() && r < count; ++r) {
        if (m_rowPx[size_t(r)] > 0)
            spans.push_back({r, y, m_rowPx[size_t(r)]});
        y += m_rowPx[size_t(r)];
    }
    for (int r = firstScrollRow(); r < count && y < extent; ++r) {
        if (m_rowPx[size_t(r)] > 0)
            spans.push_back({r, y, m_rowPx[size_t(r)]});
        y += m_rowPx[size_t(r)];
    }
    return spans;
}

std::vector<FlexGridView::Span> FlexGridView::visibleCols() const
{
    // Works as visibleRows does, across the viewport's width.
    std::vector<Span> spans;
    if (!m_grid)
        return spans;
    const int count = std::min(m_grid->Cols(), int(m_colPx.size()));
    const int extent = viewport()->width();
    int x = 0;
    for (int c = 0; c < m_grid->FixedCols() && c < count; ++c) {
        if (m_colPx[size_t(c)] > 0)
            spans.push_back({c, x, m_colPx[size_t(c)]});
        x += m_colPx[size_t(c)];
    }
    for (int c = firstScrollCol(); c < count && x < extent; ++c) {
        if (m_colPx[size_t(c)] > 0)
            spans.push_back({c, x, m_colPx[size_t(c)]});
        x += m_colPx[size_t(c)];
    }
    return spans;
}

int FlexGridView::rowAt(int y) const
{
    for (const Span &s : visibleRows())
        if (y >= s.pos && y < s.pos + s.size)
            return s.index;
    // -1 when y lies on no shown row, such as in the grey area below the last row or on a hidden
    // row.
    return -1;
}

int FlexGridView::colAt(int x) const
{
    for (const Span &s : visibleCols())
        if (x >= s.pos && x < s.pos + s.size)
            return s.index;
    return -1;
}

QRect FlexGridView::cellRect(int row, int col) const
{
    QRect rect;
    for (const Span &r : visibleRows())
        if (r.index == row)
            for (const Span &c : visibleCols())
                if (c.index == col)
                    rect = QRect(c.pos, r.pos, c.size, r.size);
    // The rectangle is empty when the row or the column is not shown.
    return rect;
}

FlexGridView::CellStyle FlexGridView::cellStyle(int row, int col) const
{
    CellStyle s;
    if (!m_grid || !m_grid->isCell(row, col))
        return s;
    const FlexCellFormat &f = m_grid->cellFormat(row, col);
    const QPalette &pal = palette();
    // A cell is fixed when either its row or its column is fixed.
    s.fixed = row < m_grid->FixedRows() || col < m_grid->FixedCols();
    s.text = m_grid->TextMatrix(row, col);
    s.font = font();
    s.font.setBold(f.bold);
    s.font.setUnderline(f.underline);
    s.alignment = alignmentFlags(m_grid->effectiveAlignment(row, col), s.text);
    s.textStyle = f.textStyle;
    // Wrapping is worked out only when fitting texts is on, the column has been measured and the
    // cell has text.
    if (m_fitTexts && col < int(m_colPx.size()) && !s.text.isEmpty())
        s.wordWrap = fittedWraps(row, col, s.font, s.text);
    s.picture = f.picture;
    s.pictureAlignment = f.pictureAlignment;

    if (!s.fixed) {
        const int r0 = std::min(m_grid->Row(), m_grid->RowSel()), r1 = std::max(m_grid->Row(), m_grid->RowSel());
        const int c0 = std::min(m_grid->Col(), m_grid->ColSel()), c1 = std::max(m_grid->Col(), m_grid->ColSel());
        const bool oneCell = r0 == r1 && c0 == c1;
        const bool current = row == m_grid->Row() && col == m_grid->Col();
        // Highlights the selected block except the current cell, and nothing when the block is a
        // single cell; fixed cells are never highlighted. With Row 2, Col 1, RowSel 4 and ColSel
        // 1, rows 3 and 4 of column 1 highlight, and row 2 does not.
        s.highlighted = !oneCell && !current && row >= r0 && row <= r1 && col >= c0 && col <= c1;
    }
    if (s.highlighted) {
        s.backColor = pal.color(QPalette::Highlight);
        s.foreColor = pal.color(QPalette::HighlightedText);
        return s;
    }
    // A format colour of 0 counts as no colour of its own: a fixed cell then takes the button
    // face, any other cell the grid's BackColor.
    if (f.backColor != 0)
        s.backColor = oleToColor(f.backColor, pal);
    else
        s.backColor = s.fixed ? pal.color(QPalette::Button) : oleToColor(m_grid->BackColor(), pal);
    if (f.foreColor != 0)
        s.foreColor = oleToColor(f.foreColor, pal);
    else
        s.foreColor = pal.color(s.fixed ? QPalette::ButtonText : QPalette::Text);
    return s;
}

QPixmap FlexGridView::picture(const QString &name) const
{
    // A provider set by setPictureProvider takes precedence; without one the picture is loaded as
    // a resource by its name.
    return m_pictures ? m_pictures(name) : LoadResPicture(name);
}

void FlexGridView::drawCell(QPainter &p, const QRect &rect, int row, int col) const
{
    const CellStyle s = cellStyle(row, col);
    p.fillRect(rect, s.backColor);

    if (!s.picture.isEmpty()) {
        const QPixmap pm = picture(s.picture);
        if (!pm.isNull()) {
            // Picture alignment 9 stretches the picture over the whole cell. Any other code places
            // it at its own size, by the same codes as text alignment.
            if (s.pictureAlignment == 9) {
                p.drawPixmap(rect, pm);
            } else {
                const QRect place = QStyle::alignedRect(Qt::LeftToRight, alignmentFlags(s.pictureAlignment, QString()),
                                                        pm.size(), rect);
                p.drawPixmap(place.topLeft(), pm);
            }
        }
    }

    if (!s.text.isEmpty()) {
        const QRect textRect = rect.adjusted(CellTextPadX, CellTextPadY, -CellTextPadX, -CellTextPadY);
        const QString text = cellDisplayText(s.text);
        p.setFont(s.font);
        // A non-zero textStyle first draws the text once in the light colour, one pixel off, then
        // draws it again in its own colour on top.
        if (s.textStyle != 0) {
            // Raised text has its light edge above and left, inset text below and right.
            const bool raised = s.textStyle == 1 || s.textStyle == 3;
            p.setPen(palette().color(QPalette::Light));
            m_laidOut.draw(p, textRect.translated(raised ? -1 : 1, raised ? -1 : 1), textFlags(s), text, s.font);
        }
        p.setPen(s.foreColor);
        m_laidOut.draw(p, textRect, textFlags(s), text, s.font);
    }

    // Fixed cells always take line style 2. Style 1 draws light grey right and bottom lines; style
    // 2 draws dark right and bottom lines with light top and left ones; style 3 draws the reverse;
    // any other style draws none.
    const int lines = s.fixed ? 2 : m_grid->GridLines();
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    switch (lines) {
    case 1:
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
        break;
    case 2:
    case 3:
        p.setPen(lines == 2 ? dark : light);
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
        p.setPen(lines == 2 ? light : dark);
        p.drawLine(rect.topLeft(), rect.topRight());
        p.drawLine(rect.topLeft(), rect.bottomLeft());
        break;
    default:
        break;
    }

    // The dotted focus box marks the current cell only while the view has focus, and it is drawn
    // in the cell's text colour.
    if (hasFocus() && !s.fixed && row == m_grid->Row() && col == m_grid->Col()) {
        QPen pen(s.foreColor);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

void FlexGridView::paintEvent(QPaintEvent *event)
{
    if (m_frozen) {
        m_owed += event->region(); // the last picture stays meanwhile
        return;
    }
    QPainter p(viewport());
    const QRect area = event->rect();
    // The whole area asked for is first painted grey, so what lies past the last row and column
    // shows as the surround, and cells then paint over their part.
    p.fillRect(area, EmptyAreaColor);
    if (!m_grid)
        return;
    std::vector<Span> cols = visibleCols();
    // Columns outside the area asked for are dropped once here, not tested again for every row.
    std::erase_if(cols, [&](const Span &c) { return c.pos > area.right() || c.pos + c.size <= area.left(); });
    for (const Span &r : visibleRows())
        if (r.pos <= area.bottom() && r.pos + r.size > area.top())
            for (const Span &c : cols)
                drawCell(p, QRect(c.pos, r.pos, c.size, r.size), r.index, c.index);
}

void FlexGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_grid) {
        // Also for the cells' area alone (a scroll bar came or went).
        m_grid->setShownArea(viewport()->height(), Twips::perPixelY(this));
        const int now = qRound(Twips::fromPixelsX(width(), this));
        m_grid->setWidth(now);
        requestFit(); // the room a column may take changed
        // Only a new width rescales: a scroll bar coming or going resizes the
        // view's inside alone.
        if (m_followWidth && m_setForWidth > 0 && now > 0 && now != m_scaledForWidth
            && int(m_setWidths.size()) == m_grid->Cols()) {
            // From the widths as set, never from scaled ones, so rounding
            // does not add up over a drag of the window's edge.
            m_scalingColumns = true;
            // m_scalingColumns keeps recordColumnWidths from taking these scaled widths as the
            // program's own. Set widths of 1000 and 2000 for a width of 6000, resized to 9000,
            // give a ratio of 1.5, so the columns become 1500 and 3000.
            const double ratio = double(now) / m_setForWidth;
            for (int c = 0; c < m_grid->Cols(); ++c)
                m_grid->setColWidth(c, int(std::lround(m_setWidths[size_t(c)] * ratio)));
            m_scalingColumns = false;
            m_scaledForWidth = now;
        }
    }
    // The bars follow the new viewport size, and the grid is told where it really stands.
    updateScrollBars();
    syncScrollFromGrid();
}

void FlexGridView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // A new font or palette changes how every cell looks, so the whole viewport repaints.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        viewport()->update();
}

void FlexGridView::applyPointer()
{
    const int pointer = m_grid ? m_grid->MousePointer() : 0;
    // Pointer 0 leaves the default cursor; any other value goes through cursorForPointer together
    // with the MouseIcon set on the view.
    if (pointer == 0)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(cursorForPointer(pointer, m_mouseIcon));
}

QPointF FlexGridView::toTwips(const QPointF &viewportPos) const
{
    // Event positions are taken on the viewport; adding its offset makes them relative to the
    // whole control before they are turned into twips.
    const QPointF pos = viewportPos + viewport()->geometry().topLeft();
    return QPointF(Twips::fromPixelsX(pos.x(), this), Twips::fromPixelsY(pos.y(), this));
}

void FlexGridView::trackMouse(const QPoint &viewportPos)
{
    // Off any shown cell, the row or column passed on is -1.
    if (m_grid)
        m_grid->setMouseCell(rowAt(viewportPos.y()), colAt(viewportPos.x()));
}

// A press in a scrolling cell makes it current; one on a fixed row selects
// its column, one on a fixed column its row.
void FlexGridView::selectAt(int row, int col, bool extend)
{
    FlexGrid *g = m_grid;
    if (!g || row < 0 || col < 0)
        return;
    // A press on a corner cell, fixed both ways, changes nothing.
    const bool fixedRow = row < g->FixedRows(), fixedCol = col < g->FixedCols();
    if (!fixedRow && !fixedCol) {
        // extend moves only the selection's far end and keeps Row and Col.
        if (extend) {
            g->setRowSel(row);
            g->setColSel(col);
        } else {
            g->setCol(col);
            g->setRow(row);
        }
    } else if (fixedRow && !fixedCol && g->Rows() > g->FixedRows()) {
        // A press on a fixed row selects the whole column, from the first scrolling row to the
        // last; this needs at least one scrolling row.
        g->setCol(col);
        g->setRow(g->FixedRows());
        g->setRowSel(g->Rows() - 1);
    } else if (fixedCol && !fixedRow && g->Cols() > g->FixedCols()) {
        // Likewise, a press on a fixed column selects the whole row across every scrolling column.
        g->setCol(g->FixedCols());
        g->setRow(row);
        g->setColSel(g->Cols() - 1);
    }
}

void FlexGridView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Tracking first makes MouseRow and MouseCol the pressed cell before the selection and the
    // handlers read them.
    trackMouse(pos);
    // A new press ends a double click's run; only the release right after a double click skips
    // Click.
    m_afterDoubleClick = false;
    // During a drag, a press changes no selection and sends no MouseDown.
    if (m_dragging)
        return;
    if (event->button() == Qt::LeftButton && m_grid) {
        selectAt(m_grid->MouseRow(), m_grid->MouseCol(), event->modifiers() & Qt::ShiftModifier);
        // Dragging to select starts only from a scrolling cell.
        m_selecting = m_grid->MouseRow() >= m_grid->FixedRows() && m_grid->MouseCol() >= m_grid->FixedCols();
    }
    const QPointF t = toTwips(event->position());
    emit MouseDown(VbMouse::buttonOf(event->button()), VbMouse::shiftOf(event->modifiers()), float(t.x()),
                   float(t.y()));
}

void FlexGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    const QPointF t = toTwips(event->position());
    if (m_dragging) {
        // While dragging, each move is reported as DragOver with 2 as its state, instead of as
        // MouseMove.
        emit DragOver(float(t.x()), float(t.y()), 2);
        return;
    }
    if (m_selecting && (event->buttons() & Qt::LeftButton) && m_grid) {
        const int row = m_grid->MouseRow(), col = m_grid->MouseCol();
        // Moving over fixed cells leaves the selection as it is.
        if (row >= m_grid->FixedRows() && col >= m_grid->FixedCols())
            selectAt(row, col, true);
    }
    emit MouseMove(VbMouse::buttonsOf(event->buttons()), VbMouse::shiftOf(event->modifiers()), float(t.x()),
                   float(t.y()));
}

void FlexGridView::mouseReleaseEvent(QMouseEvent *event)
{
    trackMouse(event->position().toPoint());
    const QPointF t = toTwips(event->position());
    // A release during a drag drops it where the pointer is and sends no MouseUp or Click.
    if (m_dragging) {
        m_dragging = false;
        applyPointer();
        emit DragDrop(float(t.x()), float(t.y()));
        return;
    }
    m_selecting = false;
    // A left release makes a Click unless it ends a double click.
    const bool click = event->button() == Qt::LeftButton && !m_afterDoubleClick;
    m_afterDoubleClick = false;
    // A handler may close the window that holds the grid.
    QPointer<FlexGridView> alive(this);
    emit MouseUp(VbMouse::buttonOf(event->button()), VbMouse::shiftOf(event->modifiers()), float(t.x()),
                 float(t.y()));
    // Click is sent only if the view still exists after MouseUp's handlers have run.
    if (click && alive)
        emit Click();
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    trackMouse(event->position().toPoint());
    if (m_dragging)
        return;
    // Marks the double click so the release that follows sends no Click.
    m_afterDoubleClick = true;
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void FlexGridView::Drag(int action)
{
    // 1 starts a drag with the move cursor; 2 ends a running drag with a drop at the pointer's
    // present place; any other value cancels it without a drop.
    switch (action) {
    case 1:
        m_dragging = true;
        viewport()->setCursor(Qt::DragMoveCursor);
        break;
    case 2:
        if (m_dragging) {
            m_dragging = false;
            applyPointer();
            const QPointF t = toTwips(viewport()->mapFromGlobal(QCursor::pos()));
            emit DragDrop(float(t.x()), float(t.y()));
        }
        break;
    default:
        m_dragging = false;
        applyPointer();
        break;
    }
}

void FlexGridView::keyPressEvent(QKeyEvent *event)
{
    const int code = VbMouse::keyCodeOf(event->key());
    // KeyDown goes out before any other handling, for every key that has a code.
    if (code)
        emit KeyDown(code, VbMouse::shiftOf(event->modifiers()));
    // The Menu key is taken whole: it moves nothing and gets no base handling.
    if (isMenuKey(event)) {
        event->accept();
        emit MenuKey();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // A page is the vertical bar's page step, that is, how many of the last rows fit below the
    // fixed ones, and at least 1.
    const int page = std::max(1, verticalScrollBar()->pageStep());
    switch (event->key()) {
    case Qt::Key_Up: moveCurrent(-1, 0, extend); break;
    case Qt::Key_Down: moveCurrent(1, 0, extend); break;
    case Qt::Key_Left: moveCurrent(0, -1, extend); break;
    case Qt::Key_Right: moveCurrent(0, 1, extend); break;
    case Qt::Key_PageUp: moveCurrent(-page, 0, extend); break;
    case Qt::Key_PageDown: moveCurrent(page, 0, extend); break;
    default: QAbstractScrollArea::keyPressEvent(event); break;
    }
}

QPoint FlexGridView::menuPoint() const
{
    const QRect cell = m_grid ? cellRect(m_grid->Row(), m_grid->Col()) : QRect();
    // The centre of the current cell on screen, or the viewport's top-left corner when that cell
    // is not shown.
    return viewport()->mapToGlobal(cell.isEmpty() ? QPoint() : cell.center());
}

void FlexGridView::contextMenuEvent(QContextMenuEvent *event)
{
    // The desktop's own word for the Menu key; the mouse's right button
    // has been heard as its press.
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse)
        emit MenuKey();
}

// Moves the current cell (or the selection's end) within the scrolling
// cells, passing over hidden rows and columns.
void FlexGridView::moveCurrent(int dRow, int dCol, bool extend)
{
    FlexGrid *g = m_grid;
    if (!g || g->Rows() <= g->FixedRows() || g->Cols() <= g->FixedCols())
        return;
    // Clamps to the scrolling range, then keeps stepping the same way over entries of zero size;
    // if that runs out of range, it stays where it was. With rows 1 to 9 scrolling and row 9
    // hidden, a step down from 8 reaches 9, then 10 is out of range, so the result is 8.
    auto step = [](int from, int delta, int first, int count, const std::vector<int> &px) {
        int to = std::clamp(from + delta, first, count - 1);
        const int dir = delta < 0 ? -1 : 1;
        while (to >= first && to < count && to < int(px.size()) && px[size_t(to)] == 0)
            to += dir;
        return (to >= first && to < count) ? to : from;
    };
    // With extend, the move starts from the selection's far end, so Shift with the arrows grows or
    // shrinks the block.
    const int fromRow = extend ? g->RowSel() : g->Row();
    const int fromCol = extend ? g->ColSel() : g->Col();
    const int row = dRow ? step(fromRow, dRow, g->FixedRows(), g->Rows(), m_rowPx) : fromRow;
    const int col = dCol ? step(fromCol, dCol, g->FixedCols(), g->Cols(), m_colPx) : fromCol;
    selectAt(row, col, extend);
    ensureRowVisible(row);
}

void FlexGridView::ensureRowVisible(int row)
{
    FlexGrid *g = m_grid;
    // Fixed rows and rows not measured yet are left alone.
    if (!g || row < g->FixedRows() || row >= int(m_rowPx.size()))
        return;
    // A row above the first scrolled one becomes the new top.
    if (row < firstScrollRow()) {
        g->setTopRow(row);
        return;
    }
    int fixedSize = 0;
    for (int r = 0; r < g->FixedRows(); ++r)
        fixedSize += m_rowPx[size_t(r)];
    const int avail = viewport()->height() - fixedSize;
    int sum = 0;
    for (int r = firstScrollRow(); r <= row; ++r)
        sum += m_rowPx[size_t(r)];
    // The row is already shown whole when the rows from the top down to it fit below the fixed
    // rows.
    if (sum <= avail)
        return;
    // Otherwise the top moves up from the row itself while the rows still fit with it, which puts
    // the row at the bottom. With 20-pixel rows and 80 pixels free, row 12 gets top 9.
    int top = row, height = m_rowPx[size_t(row)];
    while (top - 1 >= g->FixedRows() && height + m_rowPx[size_t(top - 1)] <= avail)
        height += m_rowPx[size_t(--top)];
    g->setTopRow(top);
}
