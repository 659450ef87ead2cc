// The grid view's fit of its rows and columns to the texts they show.
#include "platform/ui/CellText.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/TextWidths.h"
#include "platform/Twips.h"

#include <QScrollBar>

#include <algorithm>

void FlexGridView::setCellsFitTexts(bool fit)
{
    m_fitTexts = fit;
    m_refitAll = true;
    requestFit();
}

int FlexGridView::textFlags(const CellStyle &style)
{
    return int(style.alignment) | (style.wordWrap ? int(Qt::TextWordWrap) : 0);
}

// The widest a column can be and still be seen whole: the view's width
// less the other fixed columns (the scrolling ones move by whole columns),
// and less the vertical scroll bar that taller rows may bring.
int FlexGridView::textRoom(int col) const
{
    int room = viewport()->width();
    if (!verticalScrollBar()->isVisible())
        room -= verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_grid->FixedCols() && c < int(m_colPx.size()); ++c)
        if (c != col)
            room -= m_colPx[size_t(c)];
    return room;
}

void FlexGridView::requestFit()
{
    if (!m_fitTexts || m_fitting || m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitPending = false;
            fitCellsToTexts();
        },
        Qt::QueuedConnection);
}

// Sets a row's height or a column's width (twips) to what its texts need
// (pixels), never below what the program gave it: a size the fit raised
// earlier goes back to the program's once its texts need less, and one the
// program has set since is the program's.
template<typename Set, typename ToTwips, typename ToPixels>
void FlexGridView::settle(QHash<int, Raised> &raised, int index, int now, int needPx, Set set, ToTwips twips,
                          ToPixels pixels)
{
    int base = now;
    if (const auto it = raised.constFind(index); it != raised.constEnd()) {
        if (it->to == now)
            base = it->from;
        raised.erase(it);
    }
    const int to = needPx > pixels(base) ? twips(needPx) : base;
    if (to != now)
        set(to);
    if (to != base)
        raised.insert(index, Raised{base, to});
}

// Measures the rows the grid changed since the last fit (every row after a
// change that moved or emptied cells, or of the font or the shown columns),
// each text once, by its letters' advances where they tell its width; then
// settles every shown column on its widest text, and the rows that changed,
// or all when a column's width did, on their lines. A text whose letters
// leave its width open is laid out only where that can change a size: it
// may be the widest of its column, or it may or may not wrap.
void FlexGridView::fitCellsToTexts()
{
    if (m_fitting || !m_fitTexts || !m_grid || !m_grid->Redraw() || viewport()->width() <= 0)
        return;
    FlexGrid &g = *m_grid;
    const int rows = std::min(g.Rows(), int(m_rowPx.size()));
    const int cols = std::min(g.Cols(), int(m_colPx.size()));
    QFont boldFont = font();
    boldFont.setBold(true);
    TextWidths plain(font()), bold(boldFont);
    const auto widthsAt = [&](int r, int c) -> TextWidths & { return g.cellFormat(r, c).bold ? bold : plain; };

    bool all = m_refitAll || m_fitFont != font() || cols != m_fitCols || g.reshapedAt() > m_fittedAt;
    for (int c = 0; c < cols && !all; ++c)
        all = (m_fitColPx[size_t(c)] == 0) != (m_colPx[size_t(c)] == 0); // a column shown or hidden
    std::vector<char> recount(size_t(cols), 0); // columns whose widest cell may have gone
    if (all) {
        m_fitCells.assign(size_t(rows) * size_t(cols), FitCell{});
        m_fitWraps.clear();
        m_widest.assign(size_t(cols), 0);
    } else if (rows != m_fitRows) {
        m_fitCells.resize(size_t(rows) * size_t(cols));
        if (rows < m_fitRows) {
            recount.assign(size_t(cols), 1);
            m_fitWraps.removeIf([&](const auto &it) { return it.key() >= m_fitCells.size(); });
        }
    }
    const auto cellAt = [&](int r, int c) -> FitCell & { return m_fitCells[size_t(r) * size_t(cols) + size_t(c)]; };
    const auto layOut = [&](int r, int c) {
        FitCell &cell = cellAt(r, c);
        if (cell.spread == 0)
            return;
        cell.width = widthsAt(r, c).widest(g.cellText(r, c));
        cell.spread = 0;
        cell.laidOut = true;
    };

    std::vector<int> measured; // the rows measured now
    std::vector<int> least(size_t(cols), 0); // the widest of them is at least
    std::vector<char> open(size_t(cols), 0); // one of them left open by its letters
    for (int r = 0; r < rows; ++r) {
        if (!all && r < m_fitRows && g.rowChangedAt(r) <= m_fittedAt)
            continue;
        measured.push_back(r);
        for (int c = 0; c < cols; ++c) {
            FitCell &cell = cellAt(r, c);
            const FitCell before = cell;
            cell = FitCell{};
            if (!m_fitWraps.isEmpty())
                m_fitWraps.remove(size_t(r) * size_t(cols) + size_t(c));
            const QAnyStringView text = g.cellText(r, c);
            if (m_rowPx[size_t(r)] != 0 && m_colPx[size_t(c)] != 0 && !text.isEmpty()) {
                const TextWidths::Bounds b = widthsAt(r, c).bounds(text);
                cell.width = b.low;
                cell.breaks = b.breaks;
                cell.laidOut = b.laidOut;
                if (b.high - b.low <= 0xFFFF) {
                    cell.spread = quint16(b.high - b.low);
                } else {
                    cell.width = widthsAt(r, c).widest(text);
                    cell.laidOut = true;
                }
                least[size_t(c)] = std::max(least[size_t(c)], cell.width);
                open[size_t(c)] = open[size_t(c)] || cell.spread;
            }
            const int widest = m_widest[size_t(c)];
            if (before.width >= 0 && before.width + before.spread >= widest && cell.width < widest)
                recount[size_t(c)] = 1; // it may have been the widest
        }
    }
    // Each column's widest: the least its cells can be, then every cell
    // that may be wider laid out. The text that gives it, when its letters
    // gave it, is laid out once too: a font whose kerning of a pair hangs on
    // the letters around it would show there, and is then measured text by
    // text from the start.
    // Every row, or the rows measured now.
    const auto rowsOf = [&](bool everyRow, auto f) {
        if (everyRow) {
            for (int r = 0; r < rows; ++r)
                f(r);
        } else {
            for (const int r : measured)
                f(r);
        }
    };
    for (int c = 0; c < cols; ++c) {
        const bool everyRow = recount[size_t(c)] && !all;
        const auto each = [&](auto f) { rowsOf(everyRow, f); };
        int widest = everyRow ? 0 : std::max(m_widest[size_t(c)], least[size_t(c)]);
        bool spread = open[size_t(c)];
        if (everyRow)
            each([&](int r) {
                widest = std::max(widest, cellAt(r, c).width);
                spread = spread || cellAt(r, c).spread;
            });
        if (spread)
            each([&](int r) {
                FitCell &cell = cellAt(r, c);
                if (cell.spread && cell.width + cell.spread > widest) {
                    layOut(r, c);
                    widest = std::max(widest, cell.width);
                }
            });
        int giver = -1;
        if (widest > 0 && (everyRow || widest > m_widest[size_t(c)]))
            each([&](int r) {
                if (giver < 0 && cellAt(r, c).width == widest)
                    giver = r;
            });
        if (giver >= 0 && !cellAt(giver, c).laidOut) {
            if (!widthsAt(giver, c).confirm(g.cellText(giver, c), widest)) {
                m_refitAll = true;
                fitCellsToTexts();
                return;
            }
            cellAt(giver, c).laidOut = true;
        }
        m_widest[size_t(c)] = widest;
    }

    m_fitting = true;
    for (int c = 0; c < cols; ++c) {
        if (m_colPx[size_t(c)] == 0)
            continue;
        const int widest = m_widest[size_t(c)];
        const int need = widest > 0 ? std::min(widest + 2 * CellTextPadX, textRoom(c)) : 0;
        settle(m_raisedCols, c, g.ColWidth(c), need,
               [&](int twips) {
                   g.setFittedColWidth(c, twips);
                   m_colPx[size_t(c)] = Twips::toPixelsX(twips, this);
               },
               [this](int px) { return qRound(Twips::fromPixelsX(px, this)); },
               [this](int twips) { return Twips::toPixelsX(twips, this); });
    }
    // Rows: only texts of more than one line (their own breaks, or wrapped)
    // can need more than the row gives; a column's new width can wrap any.
    bool widthsChanged = all || int(m_fitColPx.size()) != cols;
    for (int c = 0; c < cols && !widthsChanged; ++c)
        widthsChanged = m_fitColPx[size_t(c)] != m_colPx[size_t(c)];
    const auto fitRow = [&](int r) {
        if (m_rowPx[size_t(r)] == 0)
            return;
        int need = 0;
        for (int c = 0; c < cols; ++c) {
            FitCell &cell = cellAt(r, c);
            if (cell.width < 0)
                continue;
            const int room = m_colPx[size_t(c)] - 2 * CellTextPadX;
            if (cell.width <= room && cell.width + cell.spread > room)
                layOut(r, c);
            const bool wraps = cell.width > room;
            if (!wraps && !cell.breaks)
                continue;
            FitWrap &wrap = m_fitWraps[size_t(r) * size_t(cols) + size_t(c)];
            if (wrap.room != room) {
                wrap.height = (g.cellFormat(r, c).bold ? bold : plain).height(g.cellText(r, c), room, wraps);
                wrap.room = room;
            }
            need = std::max(need, wrap.height);
        }
        settle(m_raisedRows, r, g.RowHeight(r), need > 0 ? need + 2 * CellTextPadY : 0,
               [&](int twips) {
                   g.setFittedRowHeight(r, twips);
                   m_rowPx[size_t(r)] = Twips::toPixelsY(twips, this);
               },
               [this](int px) { return qRound(Twips::fromPixelsY(px, this)); },
               [this](int twips) { return Twips::toPixelsY(twips, this); });
    };
    rowsOf(widthsChanged, fitRow);
    m_raisedCols.removeIf([&](const auto &it) { return it.key() >= g.Cols(); });
    m_raisedRows.removeIf([&](const auto &it) { return it.key() >= g.Rows(); });
    m_fitColPx.assign(m_colPx.begin(), m_colPx.begin() + cols);
    m_fitRows = rows;
    m_fitCols = cols;
    m_fitFont = font();
    m_refitAll = false;
    m_fittedAt = g.editCount();
    m_fitting = false;
    if (m_relayoutDeferred)
        relayout(); // once for every size the fit gave
}

// Whether a cell's text is wider than its column, from what the last fit
// measured while the grid still holds what it measured.
bool FlexGridView::fittedWraps(int row, int col, const QFont &font, const QString &text) const
{
    const int room = m_colPx[size_t(col)] - 2 * CellTextPadX;
    if (m_grid && !m_fitting && row < m_fitRows && col < m_fitCols && m_fitFont == this->font()
        && m_grid->reshapedAt() <= m_fittedAt && m_grid->rowChangedAt(row) <= m_fittedAt) {
        const FitCell &cell = m_fitCells[size_t(row) * size_t(m_fitCols) + size_t(col)];
        if (cell.width >= 0 && (cell.width > room || cell.width + cell.spread <= room))
            return cell.width > room; // else its letters left it open: measured below
    }
    return widestTextLine(QFontMetrics(font), cellDisplayText(text)) > room;
}
