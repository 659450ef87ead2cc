/*
 * Keeps the chosen stock's views in step with the selection. Each view object connects to the
 * selection's stockChosen signal in its constructor and redraws itself in follow(), reading the
 * record, CurSymbol and CurType from shared state. The tree's highlight, the symbol column's bold
 * blue row, the ticker's items and the sheet on screen each decide on their own what to show.
 * showAgain calls all four follow() methods in turn, so all four pointers must be set. The sheet
 * view also listens to the stock set's changed and quoted signals, so a redrawn price sheet keeps
 * the chosen row selected.
 */
#include "mainwindow/ui/ChosenStockViews.h"

#include "core/SharedState.h"
#include "navigation/NodeDispatcher.h"
#include "navigation/NodeTable.h"
#include "platform/FlexGrid.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TreeView.h"
#include "sheets/market/PriceSheet.h"
#include "sheets/symbol/AnalystSheets.h"
#include "sheets/symbol/EarningsSheets.h"
#include "sheets/symbol/InsiderTrades.h"
#include "sheets/symbol/OptionChains.h"
#include "sheets/symbol/Profile.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "sheets/symbol/Statements.h"

#include <QHash>

#include <functional>

namespace {

// The sheets of one stock, each drawn for the chosen stock.
const QHash<QString, std::function<void()>> &stockSheets()
{
    // Built once on first call and shared afterwards; maps a CurType key to the routine that draws
    // that sheet. Most entries are wrapped by inMainGrid, while DNH and the earnings keys EG, EH,
    // ER and EC are passed as they stand. A CurType missing from the map gets an empty function
    // from value(), which follow treats as not a stock's sheet.
    static const QHash<QString, std::function<void()>> sheets = {
        {QStringLiteral("Profile"), inMainGrid(FG_Profile)},
        {QStringLiteral("Split"), inMainGrid(FG_Splits)},
        {QStringLiteral("UPH"), inMainGrid(FG_UpgradeHistory)},
        {QStringLiteral("DNH"), FG_DowngradeHistory},
        {QStringLiteral("NMR"), inMainGrid(FG_Momentum)},
        {QStringLiteral("BRP"), inMainGrid(FG_BrokerReports)},
        {QStringLiteral("SI"), inMainGrid(FG_SI)},
        {QStringLiteral("QR"), inMainGrid(FG_QR)},
        {QStringLiteral("IT"), inMainGrid(FG_IT)},
        {QStringLiteral("ABS"), inMainGrid(FG_ABS)},
        {QStringLiteral("AIS"), inMainGrid(FG_AIS)},
        {QStringLiteral("Call"), inMainGrid(FG_Calls)},
        {QStringLiteral("Put"), inMainGrid(FG_Puts)},
        {QStringLiteral("Options"), inMainGrid(FG_Options)},
        {QStringLiteral("EG"), FG_EG},
        {QStringLiteral("EH"), FG_EH},
        {QStringLiteral("ER"), FG_ER},
        {QStringLiteral("EC"), FG_EC},
    };
    return sheets;
}

} // namespace

TreeHighlight::TreeHighlight(TreeView *tree) : QObject(tree), m_tree(tree)
{
    // Each stock chosen moves the highlight.
    connect(&selection(), &Selection::stockChosen, this, [this] { follow(); });
    // The tree built again (its nodes cleared, nothing highlighted).
    connect(&tree->Nodes(), &TreeModel::updatesResumed, this, [this] {
        // Only when the rebuild left nothing selected; a node the user selected meanwhile is left
        // alone.
        if (!m_tree->Nodes().SelectedItem())
            follow();
    });
}

void TreeHighlight::follow()
{
    TreeModel &nodes = m_tree->Nodes();
    const short record = selection().record();
    // A negative record means no stock is chosen and gives node 0, which stands for no node.
    int node = record >= 0 ? nodes.find(stockNodeKey(record)) : 0;
    // The found node must be a stock node that still reads the current symbol; a key that now
    // names another symbol counts as no node.
    if (!isStockNode(nodes, node) || nodes.Text(node) != CurSymbol)
        node = 0;
    const int shown = nodes.SelectedItem();
    // If the selected node maps up to the stock's node (the stock's own node or a page in its
    // branch), the highlight already fits and stays.
    if (node && stockNodeOf(nodes, shown) == node)
        return;
    // With the stock's node known it is selected; without one, a selection inside some stock's
    // branch is cleared, while a selection outside any stock is kept.
    if (node)
        nodes.setSelected(node, true);
    else if (stockNodeOf(nodes, shown))
        nodes.setSelected(shown, false);
}

// Holds references to the column's rows and records, not copies, so both must outlive this object;
// follow reads them as they stand when it runs.
SymbolRowsLook::SymbolRowsLook(const QList<ClickLabel *> &rows, const std::array<short, 7> &records, QObject *parent)
    : QObject(parent), m_rows(rows), m_records(records)
{
    connect(&selection(), &Selection::stockChosen, this, [this] { follow(); });
}

void SymbolRowsLook::follow()
{
    const short record = selection().record();
    // Walks only as far as the shorter of the two lists. A record of -1 never matches, because the
    // chosen record is checked to be 0 or more.
    for (int k = 0; k < int(m_rows.size()) && k < int(m_records.size()); ++k)
        look(m_rows[k], record >= 0 && m_records[size_t(k)] == record);
}

void SymbolRowsLook::look(QLabel *row, bool chosen)
{
    QFont f = row->font();
    f.setBold(chosen);
    row->setFont(f);
    QPalette pal = row->palette();
    pal.setColor(QPalette::WindowText, chosen ? QColor(0, 0, 255) : QColor(0, 0, 0));
    row->setPalette(pal);
}

ChosenStockTicker::ChosenStockTicker(std::function<void()> show, std::function<void()> empty, QObject *parent)
    : QObject(parent), m_show(std::move(show)), m_empty(std::move(empty))
{
    connect(&selection(), &Selection::stockChosen, this, [this] { follow(); });
}

void ChosenStockTicker::follow()
{
    // With no symbol the items are emptied; with a symbol but a negative record nothing is called
    // and the ticker keeps what it showed.
    if (CurSymbol.isEmpty())
        m_empty();
    else if (selection().record() >= 0)
        m_show();
}

ChosenStockSheet::ChosenStockSheet(FlexGrid *grid, QObject *parent) : QObject(parent), m_grid(grid)
{
    // The signal's flag says whether the sheet follows this choice.
    connect(&selection(), &Selection::stockChosen, this, [this](bool showSheet) { follow(showSheet); });
    // The price sheet drawn again from the records (a quote, a stock
    // moved): the chosen stock's row is the one selected. Only stocks that
    // moved bring it into view: a quote or a limit leaves the sheet where
    // the user scrolled it (a quote's row is the one a run brings into view).
    const auto selectChosenRow = [this](bool scroll) {
        // Only while the price sheet is shown and a stock is chosen.
        if (CurType == QLatin1String("Current") && !CurSymbol.isEmpty())
            selectPriceRow(*m_grid, selection().recordId(), scroll);
    };
    connect(&stockSet(), &StockSet::changed, this,
            [selectChosenRow](StockSet::Change what) { selectChosenRow(what == StockSet::Change::Stocks); });
    connect(&stockSet(), &StockSet::quoted, this, [selectChosenRow] { selectChosenRow(false); });
}

void ChosenStockSheet::follow(bool showSheet)
{
    // With the flag false the sheet is left untouched.
    if (!showSheet)
        return;
    const auto fill = stockSheets().value(CurType);
    if (CurSymbol.isEmpty()) {
        // No stock's sheet stays on screen with no stock chosen.
        if (fill)
            ::FG_Current(FillTarget::MainGrid);
    } else if (CurType == QLatin1String("Current")) {
        // The price sheet is not redrawn; only the chosen record's row is selected.
        selectPriceRow(*m_grid, selection().recordId());
    } else if (fill) {
        // Redraws the stock's sheet for the new CurSymbol.
        fill();
    }
}

void ChosenStockViews::showAgain(bool withSheet) const
{
    // Rows, ticker, tree and then sheet; each pointer is dereferenced, so none may be null.
    rows->follow();
    ticker->follow();
    tree->follow();
    sheet->follow(withSheet);
}
