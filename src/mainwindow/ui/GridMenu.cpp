// The main grid's popup menu: copy, select all, the striped price sheet,
// removing a stock from the set, and selling, editing or removing a trade
// from the portfolio sheets. The right button first makes the row under the
// pointer current, and every command works on that row's record; the Menu
// key and Shift+F10 open it for the current row.
#include "mainwindow/ui/GridMenu.h"

#include "mainwindow/ui/frmMain.h"

#include "core/Portfolio.h"
#include "core/SharedState.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "core/UpdateGuard.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "platform/ui/FlexGridView.h"
#include "portfolio/PortfolioSheets.h"
#include "portfolio/TradeNumbers.h"
#include "portfolio/Trades.h"
#include "portfolio/ui/LastPar.h"
#include "portfolio/ui/frmPurchace.h"
#include "sheets/market/PriceSheet.h"

#include <QAction>
#include <QCursor>
#include <QDate>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>

#include <algorithm>

namespace {

const char *const EditMenuCaptions[] = {"Copy", "-", "Select All", "-", "Old Style Background", "-",
                                        "Sell Share", "Delete Share", "Edit Transection", "Delete Transection"};
constexpr int EditMenuItems = 10;

// Which items each sheet offers: 'v' shown, '-' hidden.
struct SheetItems
{
    const char *key;
    const char *items;
};
const SheetItems EditMenuSheets[] = {
    {"Current", "vvvvvv-v--"},
    {"Port", "vvvvvvv---"},
    {"PortLog", "vvvv----vv"},
};

// The entry a portfolio row carries, when it still holds a trade.
int tradeEntry(qint64 record)
{
    return record >= 0 && record < PortSize && !Port[size_t(record)].Symbol.isEmpty() ? int(record) : -1;
}

} // namespace

GridMenu::GridMenu(frmMain &window) : m_w(window), mnuEdits(&window), mnuEdit(&window)
{
}

void GridMenu::createGridMenu()
{
    if (mnuEdits.made())
        return;
    mnuEdits = new QMenu(QStringLiteral("Edit"), &m_w);
    mnuEdits->setObjectName(QStringLiteral("mnuEdits"));
    for (int i = 0; i < EditMenuItems; ++i) {
        const QString caption = QString::fromLatin1(EditMenuCaptions[i]);
        QAction *a = caption == QLatin1String("-") ? mnuEdits->addSeparator() : mnuEdits->addAction(caption);
        connect(a, &QAction::triggered, this, [this, i] { mnuEdit_Click(i); });
        mnuEdit << a;
    }
    // Shown beside the items; the keys themselves reach the grid.
    mnuEdit[0]->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mnuEdit[2]->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    for (int i : {0, 2})
        mnuEdit[i]->setShortcutContext(Qt::WidgetShortcut);
    mnuEdit[4]->setCheckable(true);
    mnuEdit[4]->setChecked(OldStyleBackground);
}

void GridMenu::pointGridMenuAt(int row, int col)
{
    FlexGrid &g = *m_w.grid().model();
    GridMenuRow = -1;
    GridMenuCells.clear();
    GridMenuRecord = -1;
    if (row < g.FixedRows() || row >= g.Rows() || col < 0 || col >= g.Cols())
        return;
    // A press inside the selection keeps it (for Copy); elsewhere the cell
    // under the pointer becomes current.
    const bool inSelection = row >= std::min(g.Row(), g.RowSel()) && row <= std::max(g.Row(), g.RowSel())
                             && col >= std::min(g.Col(), g.ColSel()) && col <= std::max(g.Col(), g.ColSel());
    if (!inSelection) {
        g.setCol(std::max(col, g.FixedCols()));
        g.setRow(row);
    }
    GridMenuRow = row;
    GridMenuRecord = g.RowData(row);
    for (int c = 0; c < g.Cols(); ++c)
        GridMenuCells << g.TextMatrix(row, c);
}

void GridMenu::FG_MenuKey()
{
    // The desktop may send both the key and its own request: one menu.
    if (mnuEdits->isVisible())
        return;
    const GridController &grid = m_w.grid();
    pointGridMenuAt(grid.model()->Row(), grid.model()->Col());
    showGridMenu(grid.menuPoint());
}

void GridMenu::showGridMenu(const QPoint &at)
{
    for (const SheetItems &sheet : EditMenuSheets) {
        if (CurType != QLatin1String(sheet.key))
            continue;
        for (int i = 0; i < EditMenuItems; ++i) {
            mnuEdit[i]->setVisible(sheet.items[i] == 'v');
            // The row's commands need a row.
            mnuEdit[i]->setEnabled(i < 6 || GridMenuRow >= 0);
        }
        if (CurType == QLatin1String("Port"))
            mnuEdit[6]->setEnabled(tradeEntry(GridMenuRecord) >= 0);
        mnuEdit[4]->setChecked(OldStyleBackground);
        mnuEdits->popup(at);
        return;
    }
}

void GridMenu::mnuEdit_Click(int Index)
{
    switch (Index) {
    case 0: m_w.grid().FG_Copy(); break;
    case 2: m_w.grid().FG_SelectAll(); break;
    case 4:
        // The price sheet is drawn whatever sheet was shown.
        OldStyleBackground = !OldStyleBackground;
        mnuEdit[4]->setChecked(OldStyleBackground);
        ::FG_Current(FillTarget::MainGrid);
        DoEvents();
        break;
    case 6: sellHoldingRow(); break;
    case 7: deleteShareRow(); break;
    case 8: editTransactionRow(); break;
    case 9: deleteTransactionRow(); break;
    default: break;
    }
}

void GridMenu::deleteShareRow()
{
    // The record the row carries, never one whose cells read alike.
    const StockRef stock = stockSet().refOfId(RecordId(std::max<qint64>(GridMenuRecord, 0)));
    const short k = stockSet().indexOf(stock.id);
    if (k < 0)
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to remove ") + stock.symbol + QStringLiteral(" (")
                   + Sets[size_t(k)].Name + QStringLiteral(")?"),
               Msg::YesNo + Msg::Question, QStringLiteral("Delete share?"))
        != Msg::Yes)
        return;
    // That record, wherever it stands by then: the owner says when it has
    // gone while the question was open.
    m_w.tree().dropStock(stock);
}

void GridMenu::sellHoldingRow()
{
    const int j = tradeEntry(GridMenuRecord);
    if (j < 0 || Port[size_t(j)].Action != QLatin1String("Buy"))
        return;
    const PortRec lot = Port[size_t(j)];
    const int tickerTop = m_w.ticker().top();
    if (openLots(lot.Symbol).size() > 1) {
        // The chooser opens with the clicked purchase chosen.
        ShowLotChooser(&m_w, tickerTop, lot.Symbol, lot.RefId);
        DoEvents();
        return;
    }
    PurchaseRequest request;
    request.mode = PurchaseRequest::Sell;
    request.symbol = lot.Symbol;
    request.lotRef = lot.RefId;
    request.lotShares = SharesHeld(lot.Symbol, request.lotRef);
    ShowPurchase(&m_w, tickerTop, request);
    if (frmPurchace *dialog = purchaseWindow()) {
        // Suggestions for the sale from the holding's own record, whatever
        // order the sheet's columns stand in: the price the holding is
        // valued at and the purchase's commission.
        const QString price = exactPriceText(lot.Extra);
        dialog->lblCurrent->setText(price);
        dialog->txtComm->setText(singleText(lot.Commission));
        dialog->txtPrice->setText(price);
        dialog->txtDate->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        dialog->txtShares->setText(QString::number(request.lotShares));
    }
    DoEvents();
}

void GridMenu::editTransactionRow()
{
    // The trade's own entry, as the row carries it: on a sale row that is
    // the sale, not the purchase it came from. The window fills itself
    // from the entry's record.
    const int entry = tradeEntry(GridMenuRecord);
    if (entry < 0)
        return;
    PurchaseRequest request;
    request.mode = PurchaseRequest::Edit;
    request.symbol = Port[entry].Symbol;
    request.editIndex = qint16(entry);
    ShowPurchase(&m_w, m_w.ticker().top(), request);
    DoEvents();
}

void GridMenu::deleteTransactionRow()
{
    const int k = tradeEntry(GridMenuRecord);
    if (k < 0)
        return;
    const PortRec t = Port[k];
    const TradeId asked = portfolio().idOf(short(k));
    QString prompt = QStringLiteral("Are you sure you want to remove this transaction (%1-%2, %3, %4 shares)?")
                         .arg(t.Symbol, t.Action, t.DateText, QString::number(t.Shares));
    if (const qsizetype sales = SalesOf(k).size())
        prompt += sales == 1 ? QStringLiteral("\r\nIts sale will be removed too.")
                             : QStringLiteral("\r\nIts %1 sales will be removed too.").arg(sales);
    if (MsgBox(prompt, Msg::YesNo + Msg::Question, QStringLiteral("Delete Transaction?")) != Msg::Yes)
        return;
    // The trade the question named, whatever an Update wrote into it while
    // the question was open; the owner says what keeps it (a run under way,
    // the trade gone meanwhile, a full disk).
    sayFailure(RemoveTrade(asked), QStringLiteral("Delete Transaction?"));
    ::FG_PortfolioLog(FillTarget::MainGrid);
}
