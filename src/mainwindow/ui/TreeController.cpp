// The navigation tree, the choice of the current stock from it, and the
// tree's popup menu with the current stock's commands.
#include "mainwindow/ui/TreeController.h"

#include "mainwindow/ui/frmMain.h"

#include "core/DataDir.h"
#include "core/Portfolio.h"
#include "core/SharedState.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "core/UpdateGuard.h"
#include "core/ui/CommandActions.h"
#include "mainwindow/ui/ChosenStockViews.h"
#include "navigation/NodeDispatcher.h"
#include "navigation/NodeTable.h"
#include "navigation/TreeEvents.h"
#include "platform/Dialogs.h"
#include "platform/PathResolver.h"
#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"
#include "platform/ui/TreeView.h"
#include "portfolio/Trades.h"
#include "portfolio/ui/LastPar.h"
#include "portfolio/ui/Properties.h"
#include "portfolio/ui/frmPurchace.h"
#include "sheets/symbol/Profile.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace {

// Item indexes, separators included: 0 collapse, 2 buy, 3 sell, 4 split, 6 delete, 7 empty cache,
// 9 update, 11 properties. mnuTree_Click and showTreeMenu rely on these positions.
constexpr int TreeMenuItems = 12;
const char *const TreeMenuCaptions[TreeMenuItems] = {
    "&Collapse All", "-", "&Buy", "&Sell", "S&plit", "-", "&Delete", "Empty S&tock Cache", "-",
    "&Update Selected Stock", "-", "&Properties",
};

// Passes the navigation dispatcher's choice of a symbol back to the main window; one is made on
// the stack for each node click.
class TreeHost : public NavigationHost
{
public:
    explicit TreeHost(frmMain *window) : m_window(window) {}
    void SelectSymbol(const QString &symbol, short record, bool withSheet) override
    {
        m_window->SelectSymbol(symbol, record, withSheet);
    }

private:
    frmMain *m_window;
};

// The stock's own cached pages: its name with each page's suffix.
const char *const StockPageSuffixes[] = {"_ABS.Sh", "_AIS.Sh", "_op.Sh",  "_ee.Sh",  "_it.Sh",  "_qr.Sh", "_P.Sh",
                                         "_sp.Sh",  "_uph.Sh", "_dnh.Sh", "_mr.Sh",  "_brp.Sh", "_SI.Sh"};

} // namespace

TreeController::TreeController(frmMain &window, QWidget *pane) : m_w(window), mnuTrees(&window), mnuTree(&window)
{
    TreeView1 = new TreeView(pane);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // In twips: at the pane's top-left, 2180 wide and 2680 tall.
    placeInTwips(&m_w, TreeView1, 0, 0, 2180, 2680);

    TreeView1->setImageList(TreeNodePicture);
    TreeModel &nodes = TreeView1->Nodes();
    connect(TreeView1, &TreeView::NodeClick, this, &TreeController::TreeView1_NodeClick);
    // These handlers capture the tree's node model by reference instead of the controller.
    connect(TreeView1, &TreeView::Expand, this, [&nodes](int index) { TreeView1_Expand(nodes, index); });
    connect(TreeView1, &TreeView::KeyDown, this, [&nodes](int KeyCode, int) { TreeView1_KeyDown(nodes, KeyCode); });
    connect(TreeView1, &TreeView::MouseDown, this,
            [this](int Button, int, double X, double Y) { TreeView1_MouseDown(Button, X, Y); });
    connect(TreeView1, &TreeView::MouseMove, this, [this] { TreeView1_MouseMove(); });
    connect(TreeView1, &TreeView::MenuKey, this, &TreeController::TreeView1_MenuKey);
    // The current stock's profile, read when the tooltip is asked for.
    TreeView1->setToolTipSource([] { return GetProfileText(); });
}

void TreeController::createTreeMenu()
{
    mnuTrees = new QMenu(QStringLiteral("Tree"), &m_w);
    mnuTrees->setObjectName(QStringLiteral("mnuTrees"));
    for (int i = 0; i < TreeMenuItems; ++i) {
        const QString caption = QString::fromLatin1(TreeMenuCaptions[i]);
        // Updating the stock is the Update Selected Stock command.
        QAction *a = caption == QLatin1String("-") ? mnuTrees->addSeparator()
                     : i == 9                      ? commands().addItem(mnuTrees, Command::UpdateSelectedStock, caption)
                                                   : mnuTrees->addAction(caption);
        // Selling and splitting wait for a purchase of the stock.
        a->setEnabled(i != 3 && i != 4);
        // Item 9 gets no mnuTree_Click connection; it carries its command through the item that
        // addItem made.
        if (i != 9)
            connect(a, &QAction::triggered, this, [this, i] { mnuTree_Click(i); });
        // Separators are appended too, so an index into mnuTree equals the index of its caption.
        mnuTree << a;
    }
}

void TreeController::initTree()
{
    buildNavigationTree(TreeView1->Nodes(), m_w.status().setName());
}

QWidget *TreeController::takeFocus()
{
    TreeView1->setFocus();
    return TreeView1;
}

void TreeController::collapseStocks()
{
    CollapseStocks(TreeView1->Nodes());
}

TreeHighlight *TreeController::makeHighlight()
{
    return new TreeHighlight(TreeView1);
}

void TreeController::followDivider(qint32 P)
{
    // The tree's width is 100 twips short of the divider. For example, P = 2280 gives 2180 twips,
    // the designed width.
    TreeView1->resize(pixelsOf(&m_w, P - 100), TreeView1->height());
}

void TreeController::followGridDivider(double T)
{
    // The tree's height is 200 twips short of the grid divider's position T.
    TreeView1->resize(TreeView1->width(), pixelsOf(&m_w, T - 200, true));
}

void TreeController::listPortfolioSymbols()
{
    addPortfolioSymbolNodes(TreeView1->Nodes());
}

void TreeController::TreeView1_NodeClick(int index)
{
    TreeHost host(&m_w);
    ::TreeView1_NodeClick(TreeView1->Nodes(), index, host);
}

void TreeController::TreeView1_MouseDown(int Button, double X, double Y)
{
    if (Button != VbMouse::Right)
        return;
    // A stock right-clicked becomes the chosen one first, so that the menu
    // acts on it, not on the one chosen before; its node is highlighted as
    // the choice has it. Any other node only decides which items show.
    TreeModel &nodes = TreeView1->Nodes();
    // X and Y arrive in twips relative to the tree. They are converted to pixels and mapped into
    // the viewport, where itemAt and visualItemRect work.
    const QPoint at = TreeView1->viewport()->mapFrom(
        TreeView1, QPoint(Twips::toPixelsX(int(X), TreeView1), Twips::toPixelsY(int(Y), TreeView1)));
    QTreeWidgetItem *item = TreeView1->itemAt(at);
    // A point outside every item's rectangle gives node 0. NodeIndex then keeps its last value,
    // and the menu still opens.
    if (const int node = item && TreeView1->visualItemRect(item).contains(at) ? TreeView1->indexOf(item) : 0) {
        NodeIndex = short(node);
        // The choice is redone only for a different symbol, or for the same symbol held under a
        // different record, so two records of one symbol stay distinct.
        if (const short record = stockRecordOf(nodes, node);
            isStockNode(nodes, node) && (nodes.Text(node) != CurSymbol || record != selection().record()))
            m_w.SelectSymbol(nodes.Text(node), record);
    }
    showTreeMenu(QCursor::pos());
}

void TreeController::TreeView1_MenuKey()
{
    // The desktop may send both the key and its own request: one menu.
    if (mnuTrees->isVisible())
        return;
    // With no selected node, or no item for it, the menu opens at the viewport's top-left corner.
    QPoint at;
    if (const int node = TreeView1->Nodes().SelectedItem()) {
        NodeIndex = short(node);
        if (QTreeWidgetItem *item = TreeView1->itemOf(node)) {
            // The item is scrolled into view first, so that its rectangle places the menu beside
            // it on screen.
            TreeView1->scrollToItem(item);
            at = TreeView1->visualItemRect(item).bottomLeft();
        }
    }
    showTreeMenu(TreeView1->viewport()->mapToGlobal(at));
}

void TreeController::showTreeMenu(const QPoint &at)
{
    // Collapse All always shows. The Sell and Split states are refreshed, and the other items show
    // only when treeMenuIsForStock holds for the tree's nodes.
    mnuTree[0]->setVisible(true);
    mnuTrees_Click();
    const bool stock = treeMenuIsForStock(TreeView1->Nodes());
    for (int i = 1; i < TreeMenuItems; ++i)
        mnuTree[i]->setVisible(stock);
    mnuTrees->popup(at);
}

void TreeController::showStockMenu(const QPoint &at)
{
    // The stock-only menu hides Collapse All and the separator after it.
    mnuTree[0]->setVisible(false);
    mnuTree[1]->setVisible(false);
    for (int i = 2; i < TreeMenuItems; ++i)
        mnuTree[i]->setVisible(true);
    mnuTrees_Click();
    mnuTrees->popup(at);
}

void TreeController::TreeView1_MouseMove()
{
    m_w.symbols().stopScrolling();
}

void TreeController::mnuTree_Click(int Index)
{
    switch (Index) {
    case 0: CollapseAll(TreeView1->Nodes()); break;
    case 2: buyCurrentStock(); break;
    case 3: sellCurrentStock(); break;
    case 6: removeCurrentStock(); break;
    case 7: emptyCurrentStockCache(); break;
    case 9: commands().trigger(Command::UpdateSelectedStock); break;
    case 11:
        // Properties opens only when the selection holds a stock with a nonzero id.
        if (const StockRef stock = selection().chosen(); stock.id)
            ShowProperties(&m_w, stock);
        break;
    default: break;
    }
}


void TreeController::mnuTrees_Click()
{
    const bool held = !openLots(CurSymbol).isEmpty();
    mnuTree[3]->setEnabled(held);
    mnuTree[4]->setEnabled(held);
}

void TreeController::buyCurrentStock()
{
    // With no stock chosen, the user is told so and no purchase window opens.
    if (CurSymbol.isEmpty()) {
        MsgBox(QStringLiteral("Select some stock first.."), Msg::OKOnly + Msg::Information, QStringLiteral("UnSelected Stock"));
        return;
    }
    PurchaseRequest request;
    request.symbol = CurSymbol;
    ShowPurchase(&m_w, m_w.ticker().top(), request);
}

void TreeController::sellCurrentStock()
{
    const QList<int> lots = openLots(CurSymbol);
    const int tickerTop = m_w.ticker().top();
    if (lots.isEmpty()) {
        MsgBox(QStringLiteral("Nothing of ") + CurSymbol + QStringLiteral(" is held to sell."), Msg::OKOnly + Msg::Information,
               QStringLiteral("Sell Share"));
        return;
    }
    // With more than one open lot, the lot chooser lets the user pick which one to sell, so no
    // single lot is filled in.
    if (lots.size() > 1) {
        ShowLotChooser(&m_w, tickerTop, CurSymbol);
        DoEvents();
        return;
    }
    PurchaseRequest request;
    request.mode = PurchaseRequest::Sell;
    request.symbol = CurSymbol;
    // With exactly one lot, its reference comes from the portfolio entry at that index, and the
    // shares are those held under that reference.
    request.lotRef = Port[lots.first()].RefId;
    request.lotShares = SharesHeld(CurSymbol, request.lotRef);
    ShowPurchase(&m_w, tickerTop, request);
}

void TreeController::removeCurrentStock()
{
    // The stock chosen now, whatever is chosen while the question is open.
    const StockRef stock = selection().chosen();
    const QString question = QStringLiteral("Do you want to remove ") + GetDisplayName() + QStringLiteral(" (")
                             + CurSymbol + QStringLiteral(")?");
    // Any answer other than Yes, including closing the box, leaves the stock in place.
    if (MsgBox(question, Msg::YesNo + Msg::Question, QStringLiteral("Delete share?")) != Msg::Yes)
        return;
    dropStock(stock);
}

// Removes the stock's record from its set, wherever it stands by now; what
// kept it from going (an Update runs, the record has gone meanwhile, a full
// disk) is said. The views redraw from the set's owner and the selection.
void TreeController::dropStock(const StockRef &stock)
{
    sayFailure(stockSet().remove(stock), QStringLiteral("Stock group not saved"));
}

void TreeController::emptyCurrentStockCache()
{
    if (CurSymbol.isEmpty())
        return;
    // The question names the stock whose pages go; the answer acts on that one.
    const QString symbol = CurSymbol;
    if (MsgBox(QStringLiteral("Are you sure you want to delete the selected stock data (") + symbol + QStringLiteral(")?"),
               Msg::YesNo + Msg::Exclamation + Msg::DefaultButton2, QStringLiteral("Clear Cache ?"))
        != Msg::Yes)
        return;
    // The same DataSheet cache folder that frmMain creates under DataDir.
    const QDir cache(resolvePath(DataDir + QStringLiteral("\\Cache\\DataSheet")));
    // Only whole file names that equal symbol + suffix are matched, ignoring case. For "ABC",
    // "abc_qr.Sh" goes, but "ABCD_qr.Sh" stays.
    for (const QString &name : cache.entryList(QDir::Files))
        for (const char *suffix : StockPageSuffixes)
            if (name.compare(symbol + QLatin1String(suffix), Qt::CaseInsensitive) == 0)
                QFile::remove(cache.filePath(name));
    DoEvents();
}
