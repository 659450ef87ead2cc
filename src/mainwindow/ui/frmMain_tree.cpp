// The navigation tree, the choice of the current stock from the tree and
// the symbol column, and the tree's popup menu.
#include "mainwindow/ui/frmMain.h"
#include "transport/UpdateRun.h"
#include "portfolio/ui/Properties.h"
#include "sheets/symbol/Profile.h"

#include "core/SharedState.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "navigation/NodeDispatcher.h"
#include "navigation/NodeTable.h"
#include "navigation/TreeEvents.h"
#include "platform/FlexGrid.h"
#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"
#include "platform/ui/TreeView.h"
#include "sheets/market/PriceSheet.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QTimer>

namespace {

constexpr int TreeMenuItems = 12;
const char *const TreeMenuCaptions[TreeMenuItems] = {
    "&Collapse All", "-", "&Buy", "&Sell", "S&plit", "-", "&Delete", "Empty S&tock Cache", "-",
    "&Update Selected Stock", "-", "&Properties",
};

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

} // namespace

void frmMain::connectTree()
{
    TreeView1->setImageList(TreeNodePicture);
    TreeModel &nodes = TreeView1->Nodes();
    connect(TreeView1, &TreeView::NodeClick, this, &frmMain::TreeView1_NodeClick);
    connect(TreeView1, &TreeView::Expand, this, [&nodes](int index) { TreeView1_Expand(nodes, index); });
    connect(TreeView1, &TreeView::KeyDown, this, [&nodes](int KeyCode, int) { TreeView1_KeyDown(nodes, KeyCode); });
    connect(TreeView1, &TreeView::MouseDown, this,
            [this](int Button, int, double X, double Y) { TreeView1_MouseDown(Button, X, Y); });
    connect(TreeView1, &TreeView::MouseMove, this, [this] { TreeView1_MouseMove(); });
    connect(TreeView1, &TreeView::MenuKey, this, &frmMain::TreeView1_MenuKey);
    // The current stock's profile, read when the tooltip is asked for.
    TreeView1->setToolTipSource([] { return GetProfileText(); });

    for (int i = 0; i < int(img.size()); ++i) {
        connect(img[i], &PictureBox::Click, this, [this, i] { img_Click(i); });
        connect(img[i], &PictureBox::MouseDown, this, [this, i](int Button) { img_MouseDown(i, Button); });
        connect(img[i], &PictureBox::MouseUp, this, [this, i] { img_MouseUp(i); });
        connect(img[i], &PictureBox::DblClick, this, [this, i] { img_DblClick(i); });
    }
    for (int i = 0; i < int(lblSbl.size()); ++i) {
        connect(lblSbl[i], &ClickLabel::Click, this, [this, i] { lblSbl_Click(i); });
        connect(lblSbl[i], &ClickLabel::MouseDown, this, [this, i] { lblSbl_MouseDown(i); });
        connect(lblSbl[i], &ClickLabel::MouseUp, this, [this, i] { lblSbl_MouseUp(i); });
    }
}

void frmMain::createTreeMenu()
{
    mnuTrees = new QMenu(QStringLiteral("Tree"), this);
    mnuTrees->setObjectName(QStringLiteral("mnuTrees"));
    for (int i = 0; i < TreeMenuItems; ++i) {
        const QString caption = QString::fromLatin1(TreeMenuCaptions[i]);
        QAction *a = caption == QLatin1String("-") ? mnuTrees->addSeparator() : mnuTrees->addAction(caption);
        // Selling and splitting wait for a purchase of the stock.
        a->setEnabled(i != 3 && i != 4);
        connect(a, &QAction::triggered, this, [this, i] { mnuTree_Click(i); });
        mnuTree << a;
    }
}

void frmMain::initTree()
{
    buildNavigationTree(TreeView1->Nodes(), Panel1[1]->text());
}

void frmMain::listPortfolioSymbols()
{
    addPortfolioSymbolNodes(TreeView1->Nodes());
}

void frmMain::FG_Current()
{
    ::FG_Current(FillTarget::MainGrid);
}

void frmMain::TreeView1_NodeClick(int index)
{
    TreeHost host(this);
    ::TreeView1_NodeClick(TreeView1->Nodes(), index, host);
}

void frmMain::TreeView1_MouseDown(int Button, double X, double Y)
{
    if (Button != VbMouse::Right)
        return;
    // A stock right-clicked becomes the chosen one first, so that the menu
    // acts on it, not on the one chosen before; its node is highlighted as
    // the choice has it. Any other node only decides which items show.
    TreeModel &nodes = TreeView1->Nodes();
    const QPoint at = TreeView1->viewport()->mapFrom(
        TreeView1, QPoint(Twips::toPixelsX(int(X), TreeView1), Twips::toPixelsY(int(Y), TreeView1)));
    QTreeWidgetItem *item = TreeView1->itemAt(at);
    if (const int node = item && TreeView1->visualItemRect(item).contains(at) ? TreeView1->indexOf(item) : 0) {
        NodeIndex = short(node);
        if (const short record = stockRecordOf(nodes, node);
            isStockNode(nodes, node) && (nodes.Text(node) != CurSymbol || record != selection().record()))
            SelectSymbol(nodes.Text(node), record);
    }
    showTreeMenu(QCursor::pos());
}

void frmMain::TreeView1_MenuKey()
{
    // The desktop may send both the key and its own request: one menu.
    if (mnuTrees->isVisible())
        return;
    QPoint at;
    if (const int node = TreeView1->Nodes().SelectedItem()) {
        NodeIndex = short(node);
        if (QTreeWidgetItem *item = TreeView1->itemOf(node)) {
            TreeView1->scrollToItem(item);
            at = TreeView1->visualItemRect(item).bottomLeft();
        }
    }
    showTreeMenu(TreeView1->viewport()->mapToGlobal(at));
}

void frmMain::showTreeMenu(const QPoint &at)
{
    mnuTree[0]->setVisible(true);
    mnuTrees_Click();
    const bool stock = treeMenuIsForStock(TreeView1->Nodes());
    for (int i = 1; i < TreeMenuItems; ++i)
        mnuTree[i]->setVisible(stock);
    mnuTrees->popup(at);
}

void frmMain::TreeView1_MouseMove()
{
    if (TmrNav->isActive())
        TmrNav->stop();
}

void frmMain::mnuTree_Click(int Index)
{
    switch (Index) {
    case 0: CollapseAll(TreeView1->Nodes()); break;
    case 2: buyCurrentStock(); break;
    case 3: sellCurrentStock(); break;
    case 6: removeCurrentStock(); break;
    case 7: emptyCurrentStockCache(); break;
    case 9:
        pressUpdateFor(RunCovers::SelectedStock);
        break;
    case 11:
        if (const StockRef stock = selection().chosen(); stock.id)
            ShowProperties(this, stock);
        break;
    default: break;
    }
}

void frmMain::SelectSymbol(const QString &Symbol, short record, bool withSheet)
{
    // By value: Symbol may be a reference to CurSymbol itself.
    const QString symbol = Symbol;
    if (record < 0 || record >= SetSize || Sets[size_t(record)].Symbol != symbol || symbol.isEmpty())
        record = symbol.isEmpty() ? short(-1) : StockIndex(symbol);
    if (record >= 0) {
        // The chosen stock goes to the top row, the records after it below.
        for (int k = 0, j = record; k < int(lblSbl.size()); ++k, ++j) {
            setSymbolRow(k, j < SetSize ? short(j) : short(-1));
            if (lblSbl[k]->text().isEmpty()) {
                // A row past the last stock has no gauge left on screen.
                img[k]->setPicture(QPixmap());
                img[k]->hide();
            }
        }
        ShowRec();
    }
    // The same stock again: its column and ticker are shown afresh.
    if (!selection().chooseStock(symbol, stockSet().refOf(record).id, withSheet))
        m_views.showAgain(false);
    DoEvents();
}

void frmMain::img_Click(int Index)
{
    if (Index < 0 || Index >= int(img.size()) || !img[Index]->hasPicture())
        return;
    const StockRef stock = stockSet().refOf(SymbolRecord[size_t(Index)]);
    const QString symbol = lblSbl[Index]->text();
    CollapseStocks(TreeView1->Nodes());
    // The same stock again: it is shown afresh, its sheet too.
    if (!selection().chooseStock(symbol, stock.symbol == symbol ? stock.id : 0))
        m_views.showAgain(true);
    TreeView1->setFocus();
}

void frmMain::lblSbl_Click(int Index)
{
    img_Click(Index);
}

void frmMain::img_MouseDown(int Index, int Button)
{
    if (Button == VbMouse::Right) {
        // The stock's own items only, for this gauge's stock: it becomes
        // the current stock first, as a click makes it.
        const short record = SymbolRecord[size_t(Index)];
        if (record != selection().record())
            img_Click(Index);
        if (record < 0 || record != selection().record())
            return;
        mnuTree[0]->setVisible(false);
        mnuTree[1]->setVisible(false);
        for (int i = 2; i < TreeMenuItems; ++i)
            mnuTree[i]->setVisible(true);
        mnuTrees_Click();
        mnuTrees->popup(QCursor::pos());
        return;
    }
    lblSbl_MouseDown(Index);
}

void frmMain::img_DblClick(int Index)
{
    if (Index < 0 || Index >= int(lblSbl.size()) || lblSbl[Index]->text().isEmpty())
        return;
    // The card of the row's own record, whatever other record holds its symbol.
    const StockRef stock = stockSet().refOf(SymbolRecord[size_t(Index)]);
    if (stock.id && stock.symbol == lblSbl[Index]->text())
        ShowProperties(this, stock);
}

void frmMain::img_MouseUp(int Index)
{
    lblSbl_MouseUp(Index);
}

void frmMain::lblSbl_MouseDown(int Index)
{
    if (Index < 0 || Index >= int(img.size()))
        return;
    img[Index]->setBorderStyle(1);
    if (!lblSbl[Index]->text().isEmpty()) {
        Shape1->move(Shape1->x(), lblSbl[Index]->y() - Twips::toPixelsY(20, this));
        Shape1->show();
    }
}

void frmMain::lblSbl_MouseUp(int Index)
{
    if (Index < 0 || Index >= int(img.size()))
        return;
    img[Index]->setBorderStyle(0);
    Shape1->hide();
}
