#pragma once

#include "core/MainWindow.h"
#include "core/StockSet.h"
#include "mainwindow/ui/ChosenStockViews.h"
#include "platform/ui/MadeOnUse.h"
#include "platform/ui/NewsTicker.h"
#include "platform/ui/TreeView.h"
#include "retrieval/BatchRun.h"
#include "services/ui/frmAdviser.h"
#include "sheets/HeadingDrag.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class ClickLabel;

class FlexGrid;
class FlexGridView;
class PictureBox;
class QFrame;
class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QTreeWidget;
class clsFormResize;

// The main window: navigation tree, symbol column with gauges, the data
// grid, the toolbar, the label menu bar and the status panels. Its closing
// ends the program.
class frmMain : public QWidget, public MainWindow, public BatchView
{
    Q_OBJECT

public:
    // The one main window (nullptr until it is first shown).
    static frmMain *instance();
    // Creates and loads the window on first use, then shows it.
    static void Show();
    // Starts creating the missing page-cache folders of the program folder
    // on a worker thread, for the window's load to find them made; the load
    // creates them itself otherwise.
    static void PrepareCacheFolders(const QString &dataDir);
    // The page-cache folders of the program folder, in the order they are made.
    static QStringList CacheFolderPaths(const QString &dataDir);
    // How often a status text too wide for its panel moves on a character
    // (150 ms unless set; tests make it quick).
    static void setStatusScrollStep(int ms);

    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Controls, by the names every part of the main window uses.
    QTimer *TmrNav = nullptr;
    QTimer *Timer1 = nullptr;
    QFrame *frmButtom = nullptr;
    QList<PictureBox *> Picture1;
    QList<ClickLabel *> lblDesc;
    PictureBox *StatusBar1 = nullptr;
    QFrame *Rect = nullptr;
    QList<ClickLabel *> Panel1;
    PictureBox *PicCont = nullptr;
    PictureBox *picSplit2 = nullptr;
    PictureBox *picSplit = nullptr;
    PictureBox *Splitter = nullptr;
    QList<PictureBox *> img;
    QList<ClickLabel *> lblSbl;
    PictureBox *ImgUp = nullptr;
    PictureBox *ImgDn = nullptr;
    QFrame *Shape1 = nullptr;
    QList<QLabel *> lblDsc;
    TreeView *TreeView1 = nullptr;
    FlexGrid *FGModel = nullptr;
    FlexGridView *FG = nullptr;
    NewsTicker *NewsTicker1 = nullptr;
    // The menus and the tray's icon, which the first paint does not show:
    // made right after it, or at the first use of any of them if sooner
    // (a key, a click, a caller reading one).
    template <class T>
    using Unseen = MadeOnUse<frmMain, T>;
    void makeUnseenParts();
    Unseen<QMenu *> mnuTickers{this};     // the Ticker menu of the toolbar's "Ticker" button
    Unseen<QList<QAction *>> mnuTicker{this};
    QStringList TickerLinks;         // the address behind each ticker item ("" none)
    Unseen<QMenu *> mnuStart{this};
    Unseen<QList<QAction *>> mnuStartItems{this};  // the Start menu's items by index (nullptr: no item)
    Unseen<QMenu *> mnuEmail{this};
    Unseen<QMenu *> mnuSetting{this};
    Unseen<QMenu *> mnuHelp{this};
    Unseen<QMenu *> mnuUpdateMenu{this};  // the Update submenu of the Start menu
    Unseen<QList<QAction *>> mnuUpdate{this};      // indexes 0, 1, 3 (separator) and 4
    Unseen<QMenu *> mnuConsMenu{this};    // the "Consultation" menu: check marks of the market list shown
    Unseen<QList<QAction *>> mnuCons{this};
    Unseen<QMenu *> mnuReports{this};     // the Reports menu: the sheet's HTML report and the set's exports
    Unseen<QList<QAction *>> mnuReport{this};
    Unseen<QMenu *> mnuSets{this};        // the set menu, one item per stock set
    Unseen<QList<QAction *>> mnuSet{this};
    Unseen<QSystemTrayIcon *> TrayIcon1{this}; // nullptr where the desktop has no tray
    Unseen<QMenu *> mnuTrays{this};
    Unseen<QList<QAction *>> mnuTray{this};

    // Window fields.
    clsFormResize *FormResizer = nullptr;
    bool ToolbarHot = false;
    qint32 SplitterStartY = 2147483647;
    qint32 TreeSplitStartX = 2147483647;
    quint32 SplitterDragColor = 0x808080;
    short GridTopAtLoad = 0;
    bool ScrollUp = false;

    // Panes and splitters.
    void Splitter_MouseDown(int Button, int Shift, double X, double Y);
    void Splitter_MouseMove(int Button, int Shift, double X, double Y);
    void Splitter_MouseUp(int Button, int Shift, double X, double Y);
    void Splitter_DblClick();
    void picSplit2_MouseDown(int Button, int Shift, double X, double Y);
    void picSplit2_MouseMove(int Button, int Shift, double X, double Y);
    void picSplit2_MouseUp(int Button, int Shift, double X, double Y);
    void picSplit2_DblClick();
    void PicCont_MouseMove();
    void StatusBar1_MouseMove();

    // Symbol column.
    void ClearSymbols();
    void ScrollSymbols(short Up);
    void TmrNav_Timer();
    void ImgUp_MouseMove();
    void ImgDn_MouseMove();
    void lblSbl_MouseMove();

    // Update and set menus.
    void mnuUpdate_Click(int Index);
    // The views that redraw from the owners of the set and the portfolio
    // (frmMain_records.cpp); what is a StockSet::Change.
    void connectRecordOwners();
    void stocksChanged(int what);
    // A quote came for symbol during a run: the price sheet shows it, its
    // row brought into view.
    void showQuote(const QString &symbol);
    // The set menu's mark on the set shown, and that set stored as the one
    // the next start shows.
    void showSetChoice();
    void showSetMark();

    // Grid links (frmMain_grid.cpp): a click on a link cell opens its page,
    // the pointer shows where the links are. wireGridEvents connects FG.
    void wireGridEvents();
    void FG_Click();
    void FG_MouseMove(int Button, int Shift, float X, float Y);
    // Sorting, column drag, keys and clipboard (frmMain_grid.cpp).
    HeadingDrag Drag; // moving a column by its heading
    void FG_DblClick();
    void FG_MouseDown(int Button, int Shift, float X, float Y);
    void FG_MouseUp(int Button, int Shift, float X, float Y);
    void FG_DragOver(float X, float Y);
    void FG_DragDrop(float X, float Y);
    void FG_KeyDown(int KeyCode, int Shift);
    void FG_SelectAll();
    void FG_Copy();
    // The grid's popup menu (frmMain_gridmenu.cpp): items 0 to 9, separators
    // included, offered by the sheet shown.
    Unseen<QMenu *> mnuEdits{this};
    Unseen<QList<QAction *>> mnuEdit{this};
    void createGridMenu();
    // The row the right button was pressed on, its cells as they were then
    // and the record it carries (-1, none and -1 off the data rows): the
    // menu's commands act on that record.
    int GridMenuRow = -1;
    QStringList GridMenuCells;
    qint64 GridMenuRecord = -1;
    void pointGridMenuAt(int row, int col);
    // The menu the sheet shown offers, opened at a screen point.
    void showGridMenu(const QPoint &at);
    // The Menu key or Shift+F10 in the grid: the menu for the current row,
    // opened at its current cell.
    void FG_MenuKey();
    void mnuEdit_Click(int Index);
    void deleteShareRow();
    void sellHoldingRow();
    void editTransactionRow();
    void deleteTransactionRow();
    void dropStock(const StockRef &stock);

    // Toolbar, batch run, auto-update timer and tray.
    void Picture1_MouseDown(int Index);
    void Picture1_MouseUp(int Index);
    void Picture1_MouseMove(int Index);
    void UpdateAll();
    void Timer1_Timer();
    void TrayIcon1_Event10();
    void TrayIcon1_Event13();
    void TrayIcon1_Event14();
    void mnuTray_Click(int Index);
    QString updateCaption() const override;
    void setRunningLook(bool running) override;
    // The set's controls take clicks while no Update holds the records.
    void enableSetControls(bool enabled);
    // The fetch routine of each update box, and what a run needs besides.
    BatchTable batchTable() const;
    BatchServices batchServices() const;
    void createTrayIcon();
    void createStartMenu();
    void createTreeMenu();
    void createSetMenu();
    // Navigation tree, symbol selection and the tree's popup menu (frmMain_tree.cpp).
    Unseen<QMenu *> mnuTrees{this};
    Unseen<QList<QAction *>> mnuTree{this}; // items 0 to 11; separators are items too
    void connectTree();
    void FG_Current();
    // The stock of the record (a place in the current set; or the symbol's
    // first record) becomes the chosen one, shown at the top of the symbol
    // column; the sheet on screen follows it unless withSheet is false.
    void SelectSymbol(const QString &Symbol, short record = -1, bool withSheet = true);
    // The selected-stock items of the ticker for the chosen stock, or none.
    void showChosenStockTicker();
    void emptyChosenStockTicker();
    void TreeView1_NodeClick(int index);
    void TreeView1_MouseDown(int Button, double X = 0, double Y = 0);
    void TreeView1_MouseMove();
    // The Menu key or Shift+F10 in the tree: the menu for the node
    // highlighted, opened beside it.
    void TreeView1_MenuKey();
    // The tree's menu with the items that fit the node at NodeIndex.
    void showTreeMenu(const QPoint &at);
    void img_Click(int Index);
    void img_DblClick(int Index); // the stock's properties card
    void lblSbl_Click(int Index);
    void img_MouseDown(int Index, int Button);
    void img_MouseUp(int Index);
    void lblSbl_MouseDown(int Index);
    void lblSbl_MouseUp(int Index);
    void mnuTree_Click(int Index);
    // The popup's state: selling waits for a purchase still held.
    void mnuTrees_Click();
    void buyCurrentStock();
    void sellCurrentStock();
    void removeCurrentStock();
    void emptyCurrentStockCache();

    // Event handlers.
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int &KeyCode, int &Shift);
    void Form_MouseMove();
    void Form_Resize();
    void ExitApp();
    // The desktop ends the session: what Shut Down files is filed, with no
    // question and no box, and the program ends.
    void EndSession();
    // Closes every other window; false when one stays open.
    bool closeOtherWindows();
    // The set's and the portfolio's last saves put on the disk, and saved
    // again where they failed; what cannot be kept is said (in a box, or
    // only in the error log when no one is there to read it).
    void keepRecordsOnQuit(bool inBox = true);
    void Panel1_Click(int index);
    void Panel1_MouseDown(int Index, int Button);
    void Panel1_MouseMove(int Index);
    void Panel1_MouseUp();
    void ResetPanelColors();
    static frmAdviser::ServiceBox adviserServiceBox();
    // The "Consultation" menu's check mark on the list shown last.
    void checkConsultationItem();
    void listPortfolioSymbols();
    void createConsultationMenu();
    void Picture1_Click(int index);
    void mnuStart_Click(int Index);
    void mnuSetting_Click(int Index);
    void mnuHelp_Click(int Index);
    void mnuEmail_Click(int Index);
    void StopUpdate();
    // A batch run is under way and not stopped (the toolbar's first caption
    // reads "Stop"): the button stops it.
    bool runActive() const;

    // The main window's public operations.
    void FG_Coverage();
    void FG_ABS();
    void LoadData();
    void mnuSet_Click(short index);
    void FG_AIS();
    void LoadPrices();
    void ShowRec();
    void Ticker_Sel_Headlines(short index);
    void Ticker_Quote(short index);
    void Ticker_Quotes();
    void mnuTicker_Click(int Index);
    void NewsTicker1_ItemClick(int Index);
    void createTickerMenu();
    void createReportsMenu();
    void mnuReports_Click();
    void mnuReport_Click(int Index);
    void Ticker_Market_News();
    void initTree();
    void FixLayOut();
    void LoadSets();
    void FG_Portfolio_All();
    void FG_PortfolioLog();
    void Parse_US();
    void FG_EC();
    void Zoom_FG();
    void FG_IPO_Price();
    void FG_IPO_Gain();
    void FG_IPO_Loss();
    void Pares_BR(const QString &FileName, const QString &Caption);
    void FG_IPO_Last();
    void FG_IPO_News();
    void FG_IPO_With();
    void FG_WMarket();
    void SendErrorLog();
    void Speak(short Mode);
    FlexGrid *mainGrid() override;
    QSize gridViewSize() const override;
    // Caption, status panels and the end of a run (frmMain_status.cpp).
    QString caption() const override;
    void setCaption(const QString &text) override;
    void setPanelText(int index, const QString &text) override;
    void endBatchRun() override;

signals:
    // A label of the label menu bar or a toolbar button was run.
    void labelMenuRun(int index);
    void toolbarRun(int index);
    void stopRequested();
    // The settings form is asked for, on a page.
    void settingsRequested(int page);
    void focusMoved(QWidget *to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void place(QWidget *w, double left, double top, double width, double height);
    void placeScaleLabels(qint32 L, qint32 W, double sellLeft);
    int gaugeWidth() const;
    // The smallest inner size at which every fixed caption is whole and
    // clear of the others and of the pictures beside it.
    QSize smallestLayout() const;
    void drawGauge(int i, int W);
    // The symbol rows that have room above the down arrow show, with their
    // gauges; the others hide.
    void showRowsWithRoom();
    // The layout the user left (dividers and panes) becomes the one later
    // resizes scale from.
    void keepLayout();
    // Row k of the symbol column shows record (-1: nothing).
    void setSymbolRow(int k, short record);
    // The record each row of the symbol column shows (-1 none).
    std::array<short, 7> SymbolRecord{-1, -1, -1, -1, -1, -1, -1};
    // What shows the chosen stock, each following the selection.
    ChosenStockViews m_views;
    double tw(int pixels, bool vertical = false) const;
    int px(double twips, bool vertical = false) const;
    bool m_exiting = false;
    bool m_smallestSizeDue = false; // the smallest size is set after the first paint
    bool m_unseenDue = false;       // the unseen parts are on their way
    bool m_unseenMade = false;
    int m_symbolColumnFills = 0; // each set the owner announced filled the symbol column
    // A divider's cursor at rest (once the unseen parts are made).
    void showRestingCursor(PictureBox *divider);
    bool m_setControlsEnabled = true;
    // What the run the Update button starts covers (the menus' "selected stock" sets it for one press).
    RunCovers m_nextRunCovers = RunCovers::WholeSet;
    void pressUpdateFor(RunCovers covers);
    int m_frameLabel = -1; // the label the hover frame was last put over
    // The status panel and the task counter each in their own room.
    void placeStatusPanels();
};
