#pragma once

#include "core/MainWindow.h"
#include "core/StockSet.h"
#include "mainwindow/ui/BatchController.h"
#include "mainwindow/ui/ChosenStockViews.h"
#include "mainwindow/ui/GridController.h"
#include "mainwindow/ui/GridMenu.h"
#include "mainwindow/ui/MenuBar.h"
#include "mainwindow/ui/PaneDividers.h"
#include "mainwindow/ui/StatusStrip.h"
#include "mainwindow/ui/SymbolColumn.h"
#include "mainwindow/ui/TickerController.h"
#include "mainwindow/ui/Toolbar.h"
#include "mainwindow/ui/TrayController.h"
#include "mainwindow/ui/TreeController.h"
#include "platform/ui/NewsTicker.h"
#include "platform/ui/TreeView.h"

#include <QString>
#include <QWidget>

#include <memory>

class clsFormResize;

// The main window: the headline ticker along the top, the working area
// (navigation tree, symbol column with gauges, the data grid and the
// dividers between them), the toolbar, and the bottom strip with the label
// menu bar and the status panels. Each room owns its widgets and handles
// their events; the window assembles them, keeps the program's public
// operations, and its closing ends the program.
class frmMain : public QWidget, public MainWindow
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

    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The rooms of the window.
    TickerController &ticker() const { return *m_ticker; }
    PaneDividers &panes() const { return *m_panes; }
    TreeController &tree() const { return *m_tree; }
    SymbolColumn &symbols() const { return *m_symbols; }
    GridController &grid() const { return *m_grid; }
    GridMenu &gridMenu() const { return *m_gridMenu; }
    Toolbar &toolbar() const { return *m_toolbar; }
    StatusStrip &status() const { return *m_status; }
    MenuBar &menus() const { return *m_menus; }
    TrayController &tray() const { return *m_tray; }
    BatchController &batch() const { return *m_batch; }
    // What shows the chosen stock, each following the selection.
    const ChosenStockViews &chosenStockViews() const { return m_views; }

    // The menus and the tray's icon, which the first paint does not show:
    // made right after it, or at the first use of any of them if sooner
    // (a key, a click, a caller reading one).
    void makeUnseenParts();

    clsFormResize *FormResizer = nullptr;

    // Event handlers.
    void Form_Load();
    void LoadData();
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

    // The main window's public operations.
    // The stock of the record (a place in the current set; or the symbol's
    // first record) becomes the chosen one, shown at the top of the symbol
    // column; the sheet on screen follows it unless withSheet is false.
    void SelectSymbol(const QString &Symbol, short record = -1, bool withSheet = true);
    void UpdateAll();
    void StopUpdate();
    // A batch run is under way and not stopped: the Update button stops it.
    bool runActive() const;
    FlexGrid *mainGrid() override;
    QSize gridViewSize() const override;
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
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    // The views that redraw from the owners of the set and the portfolio
    // (frmMain_records.cpp); what is a StockSet::Change.
    void connectRecordOwners();
    void stocksChanged(int what);
    // A quote came for symbol during a run: the price sheet shows it, its
    // row brought into view.
    void showQuote(const QString &symbol);
    // The smallest inner size at which every fixed caption is whole and
    // clear of the others and of the pictures beside it.
    QSize smallestLayout() const;

    std::unique_ptr<BatchController> m_batch;
    std::unique_ptr<TickerController> m_ticker;
    std::unique_ptr<PaneDividers> m_panes;
    std::unique_ptr<TreeController> m_tree;
    std::unique_ptr<SymbolColumn> m_symbols;
    std::unique_ptr<GridController> m_grid;
    std::unique_ptr<GridMenu> m_gridMenu;
    std::unique_ptr<Toolbar> m_toolbar;
    std::unique_ptr<StatusStrip> m_status;
    std::unique_ptr<MenuBar> m_menus;
    std::unique_ptr<TrayController> m_tray;
    ChosenStockViews m_views;
    bool m_exiting = false;
    bool m_smallestSizeDue = false; // the smallest size is set after the first paint
    bool m_unseenDue = false;       // the unseen parts are on their way
    bool m_unseenMade = false;
    int m_symbolColumnFills = 0; // each set the owner announced filled the symbol column
};
