#pragma once

#include "mainwindow/ui/MainWindowLook.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QWidget;
class TreeHighlight;
class TreeView;
struct StockRef;

// The navigation tree: its nodes and their clicks, the choice of a stock
// from it, and its popup menu with the current stock's commands (buy,
// sell, delete, empty its cache, update it, its properties).
class TreeController : public QObject
{
public:
    TreeController(frmMain &window, QWidget *pane);

    // The focus to the tree; the widget that took it.
    QWidget *takeFocus();
    // The stocks' branches closed (a stock chosen elsewhere).
    void collapseStocks();
    // The highlight of the chosen stock's node, following the selection.
    TreeHighlight *makeHighlight();
    // The tree beside the divider at P twips, above the divider over the
    // grid at T twips.
    void followDivider(qint32 P);
    void followGridDivider(double T);

    void createTreeMenu();
    void initTree();
    void listPortfolioSymbols();
    void TreeView1_NodeClick(int index);
    void TreeView1_MouseDown(int Button, double X = 0, double Y = 0);
    void TreeView1_MouseMove();
    // The Menu key or Shift+F10 in the tree: the menu for the node
    // highlighted, opened beside it.
    void TreeView1_MenuKey();
    // The tree's menu with the items that fit the node at NodeIndex.
    void showTreeMenu(const QPoint &at);
    // The current stock's own items only (a gauge's right button).
    void showStockMenu(const QPoint &at);
    void mnuTree_Click(int Index);
    // The popup's state: selling waits for a purchase still held.
    void mnuTrees_Click();
    void buyCurrentStock();
    void sellCurrentStock();
    void removeCurrentStock();
    void emptyCurrentStockCache();
    // Removes the stock's record from its set, wherever it stands by now.
    void dropStock(const StockRef &stock);

private:
    frmMain &m_w;
    TreeView *TreeView1 = nullptr;
    Unseen<QMenu *> mnuTrees;
    Unseen<QList<QAction *>> mnuTree; // items 0 to 11; separators are items too
};
