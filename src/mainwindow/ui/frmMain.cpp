#include "mainwindow/ui/frmMain.h"

#include "core/DataDir.h"
#include "core/GridMessage.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/UpdateGuard.h"
#include "core/ui/BarSkin.h"
#include "core/ui/ClosingGuard.h"
#include "core/ui/FormResize.h"
#include "core/ui/DimScreen.h"
#include "core/ui/frmSplash.h"
#include "sheets/ColLayout.h"
#include "core/ui/CommandActions.h"
#include "mainwindow/Shortcuts.h"
#include "platform/PathResolver.h"
#include "platform/Sleep.h"
#include "platform/ui/TextWidths.h"
#include "platform/Twips.h"
#include "platform/ui/FlexGridView.h"
#include "portfolio/ui/StkSet.h"
#include "core/ErrorLog.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"
#include "portfolio/StockSetNames.h"
#include "retrieval/ui/Options.h"
#include "transport/TransferFetch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <future>

namespace {
QPointer<frmMain> g_frmMain;

// The page-cache folders, created in this order when missing.
const char *const CacheFolders[] = {
    "\\Cache",
    "\\Cache\\Chart",
    "\\Cache\\News",
    "\\Cache\\DataSheet",
    "\\Cache\\Reports",
    "\\Cache\\Reports\\Annual Balance Sheet",
    "\\Cache\\Reports\\Annual Income statement",
    "\\Cache\\Reports\\Options",
    "\\Cache\\Reports\\Insiders Traders",
    "\\Cache\\Reports\\Quarterly Reports",
    "\\Cache\\Reports\\Earnings",
    "\\Cache\\Reports\\Consultation",
    "\\Cache\\Reports\\Summary",
    "\\Cache\\Reports\\Misc",
};

// The folders PrepareCacheFolders creates, until the load waits for them.
std::future<void> g_cacheFolders;

} // namespace

frmMain *frmMain::instance()
{
    return g_frmMain.data();
}

void frmMain::Show()
{
    if (!g_frmMain) {
        g_frmMain = new frmMain;
        g_frmMain->Form_Load();
    }
    g_frmMain->show();
    g_frmMain->raise();
    g_frmMain->activateWindow();
}

QStringList frmMain::CacheFolderPaths(const QString &dataDir)
{
    QStringList paths;
    for (const char *folder : CacheFolders)
        paths << dataDir + QString::fromLatin1(folder);
    return paths;
}

void frmMain::PrepareCacheFolders(const QString &dataDir)
{
    if (g_cacheFolders.valid())
        return;
    // Looked up here, created there, in the same order: the worker touches
    // no state of the program's.
    QStringList missing;
    for (const QString &folder : CacheFolderPaths(dataDir)) {
        const QString path = resolvePath(folder);
        if (!QFileInfo(path).isDir())
            missing << path;
    }
    if (missing.isEmpty())
        return;
    g_cacheFolders = std::async(std::launch::async, [missing] {
        for (const QString &path : missing)
            QDir().mkpath(path);
    });
}

frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Brindlewick"));
    // The screen the load centres the window on: its resolution sizes the
    // controls (and is found at once, not looked up for every control).
    setScreen(QGuiApplication::primaryScreen());
    setMouseTracking(true);
    createControls();
    connectRecordOwners();
    qApp->installEventFilter(this);
    // A new main window is a program that runs (a test may open one after
    // another has quit).
    setProgramEnding(false);
    if (!mainWindow())
        setMainWindow(this);
}

frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
    if (mainWindow() == this)
        setMainWindow(nullptr);
    // The settings form outlives this window: its hooks must not call it.
    setBarSkinHook(nullptr);
    delete FormResizer;
}

void frmMain::createControls()
{
    resize(Twips::toPixelsX(DesignWidth, this), Twips::toPixelsY(DesignHeight, this));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x20, 0x24, 0x2c));
    setPalette(pal);

    // The rooms, each making its widgets in the order they stack: the
    // ticker along the top; the working area with the tree, the symbol
    // column, the grid and the dividers between them; the toolbar; the
    // bottom strip.
    m_batch = std::make_unique<BatchController>(*this);
    m_ticker = std::make_unique<TickerController>(*this);
    m_panes = std::make_unique<PaneDividers>(*this);
    m_tree = std::make_unique<TreeController>(*this, m_panes->area());
    m_panes->createTreeDivider();
    m_symbols = std::make_unique<SymbolColumn>(*this, m_panes->area());
    m_panes->createGridDivider();
    m_grid = std::make_unique<GridController>(*this, m_panes->area());
    m_gridMenu = std::make_unique<GridMenu>(*this);
    m_toolbar = std::make_unique<Toolbar>(*this);
    m_status = std::make_unique<StatusStrip>(*this);
    m_menus = std::make_unique<MenuBar>(*this);
    m_tray = std::make_unique<TrayController>(*this);

    for (QWidget *w : findChildren<QWidget *>())
        w->setMouseTracking(true);
    m_grid->wireGridEvents();
    setBarSkinHook([this] { m_symbols->loadBarSkin(); });
}

void frmMain::Form_Load()
{
    // Centred across the screen, 10 twips below its top edge.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const float left = float(s->geometry().width()) / 2.0f - float(width()) / 2.0f;
        move(int(left), Twips::toPixelsY(10, this));
    }
    LoadData();

    m_panes->startAtLoad(short(m_grid->topTwips()));
    if (!FormResizer)
        FormResizer = new clsFormResize;
    FormResizer->setSourceForm(this);
    BaseRowHeight = short(m_grid->model()->RowHeight(0));
    // The smallest size measures every caption and symbol at its font: taken
    // once the window has first been painted (see eventFilter), not while
    // the user waits for it.
    m_smallestSizeDue = true;

    // A divider place no screen has is a damaged setting, not a place.
    const int pos = QuerySettingInRange(QStringLiteral("LastTreePos"), 0, 1000000, -1);
    if (pos >= 0)
        m_panes->place(pos);
}

void frmMain::LoadData()
{
    DataDir = defaultDataDir();
    BaseCaption = windowTitle();
    SetSplashBar(60);

    // Those made ahead are found here; any still missing is made now.
    if (g_cacheFolders.valid())
        g_cacheFolders.get();
    for (const QString &path : CacheFolderPaths(DataDir)) {
        if (!QFileInfo(resolvePath(path)).isDir()) {
            QDir().mkpath(resolvePath(path));
            DoEvents();
        }
    }

    SetSplashBar(65);
    m_symbols->loadBarSkin();
    SetSplashBar(70);

    ShowFractions = QuerySetting(QStringLiteral("Fractions")).toString();
    ShowVolume = QuerySetting(QStringLiteral("Volume")).toString();

    m_menus->LoadSets();
    SetSplashBar(75);

    // The set's owner announces the set shown, and the symbol column is
    // filled from it then; a switch it refused leaves that to below.
    const int columnFills = m_symbolColumnFills;
    m_menus->mnuSet_Click(short(QuerySettingInRange(QStringLiteral("LastGroup"), 0, SetNameCount - 1, 0)));
    const bool columnFilled = m_symbolColumnFills != columnFills;

    ApplyStoredProxy();

    UpdateInterval = short(QuerySettingInRange(QStringLiteral("AutoUpdate"), 0, 1440, 0));
    SetSplashBar(80);

    LoadLayout();
    SetSplashBar(85);
    DoEvents();

    if (!columnFilled)
        m_symbols->LoadPrices();
    SetSplashBar(90);
    if (!columnFilled)
        m_symbols->ShowRec();
    DoEvents();
    SetSplashBar(100);

    UnloadSplash();
    DoEvents();
}

void frmMain::Form_Activate()
{
    UnloadStartupSplash();
}

void frmMain::Form_KeyDown(int &KeyCode, int &Shift)
{
    const ShortcutAction action = shortcutFor(KeyCode, Shift);
    switch (action.kind) {
    case ShortcutAction::LabelMenu: m_status->Panel1_Click(action.index); break;
    case ShortcutAction::Toolbar: m_toolbar->Picture1_Click(action.index); break;
    case ShortcutAction::FocusTree: emit focusMoved(m_tree->takeFocus()); break;
    case ShortcutAction::FocusGrid: emit focusMoved(m_grid->takeFocus()); break;
    default:
        if (const std::optional<Command> command = commandOf(action))
            commands().trigger(*command);
        break;
    }
}

void frmMain::Form_MouseMove()
{
    m_symbols->stopScrolling();
    m_toolbar->restFaces();
}

void frmMain::Form_Resize()
{
    if (!FormResizer)
        FormResizer = new clsFormResize;
    FormResizer->ScaleControls();

    m_symbols->placeAfterResize(m_panes->treeDividerX());
    m_status->placeAfterResize();
    // The toolbar's pictures keep their size.
    m_toolbar->placeButtons();
    // The rows that have room at the new size show, the others hide.
    m_symbols->showRowsWithRoom();
    m_status->placeStatusPanels();
    m_status->refitStatusText();
}

QSize frmMain::smallestLayout() const
{
    // The designed layout scaled down as far as the tightest caption allows,
    // in pixels at the designed size.
    double rx = 0, ry = 0;
    m_status->fitSmallest(rx, ry);
    m_symbols->fitSmallest(rx, ry);
    m_toolbar->fitSmallest(rx, ry);
    const double width = DesignWidth / Twips::perPixelX(this);
    const double height = DesignHeight / Twips::perPixelY(this);
    return QSize(int(std::ceil(rx * width)), int(std::ceil(ry * height)));
}

bool frmMain::closeOtherWindows()
{
    // Each window closes as its own close box closes it (the news reader
    // says goodbye to its server, a card rolls up); some finish once
    // events have run, so they are given a while.
    const auto others = [this] {
        QList<QPointer<QWidget>> open;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != this && top->isVisible() && !qobject_cast<QMenu *>(top) && top->windowType() != Qt::ToolTip
                && top->windowType() != Qt::Desktop)
                open << top;
        return open;
    };
    for (const QPointer<QWidget> &w : others())
        if (w)
            w->close();
    QDeadlineTimer patience(10000);
    while (!others().isEmpty() && !patience.hasExpired() && !programEnding())
        DoEvents();
    // A window still closing is on its way out; one that is not kept itself open.
    for (const QPointer<QWidget> &w : others())
        if (w && !isClosing(w))
            return false;
    return true;
}

void frmMain::ExitApp()
{
    if (m_exiting)
        return;
    m_exiting = true;
    // The other windows close first; one that stays open (the user kept
    // it) keeps the program running, as usable as before.
    if (!closeOtherWindows()) {
        m_exiting = false;
        ResetScreen();
        return;
    }
    // An Update under way ends first, as Stop ends it; the wait it is in,
    // and any it still starts, end at once now that the program ends.
    setProgramEnding(true);
    if (updateRunning())
        StopUpdate();
    SaveLayout();
    DoEvents();
    keepRecordsOnQuit();
    ResetScreen();
    DoEvents();
    DestroyHdcs();
    DoEvents();
    // Nothing may keep the program from ending now (a quit request could
    // be refused by a window).
    QCoreApplication::exit(0);
}

void frmMain::EndSession()
{
    m_exiting = true;
    setProgramEnding(true);
    if (updateRunning())
        StopUpdate();
    SaveLayout();
    // What the user never confirmed is not filed; the log says it went.
    if (StkSet *editor = setEditor(); editor && editor->hasChanges())
        ErrorTrap(QStringLiteral("The changes made in the stock-set editor were never applied; they were dropped when "
                                 "the session ended."),
                  0, QString::fromLatin1(ErrSource), QStringLiteral("StkSet_SessionEnd"), false);
    keepRecordsOnQuit(false);
    QCoreApplication::exit(0);
}

void frmMain::makeUnseenParts()
{
    if (m_unseenMade)
        return;
    m_unseenMade = true;
    setWindowIcon(ProgramIcon());
    m_panes->restCursors();
    m_ticker->createMenu();
    m_menus->createReportsMenu();
    m_menus->createStartMenu();
    m_menus->createConsultationMenu();
    m_menus->checkConsultationItem();
    m_tree->createTreeMenu();
    m_menus->createSetMenu();
    m_gridMenu->createGridMenu();
    m_tray->createTrayIcon();
}

void frmMain::UpdateAll()
{
    m_batch->UpdateAll();
}

void frmMain::StopUpdate()
{
    m_batch->StopUpdate();
}

bool frmMain::runActive() const
{
    return m_batch->runActive();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this && !m_exiting) {
            auto *ke = static_cast<QKeyEvent *>(event);
            int code = VbMouse::keyCodeOf(ke->key());
            int shift = VbMouse::shiftOf(ke->modifiers());
            if (code != 0 && shortcutFor(code, shift).kind != ShortcutAction::None) {
                Form_KeyDown(code, shift);
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseMove && (watched == this || m_toolbar->isBar(watched))) {
        Form_MouseMove();
    } else if (event->type() == QEvent::Leave && m_status && (watched == this || m_status->holdsLabel(watched))) {
        // The pointer left the label for the window's edge (or the window
        // itself): no move over the strip follows to put the frame out.
        m_status->hideHoverFrame();
    } else if (event->type() == QEvent::Paint && watched == this && (!m_unseenDue || m_smallestSizeDue)) {
        // Once the window has first been painted: what it does not show,
        // then its smallest size.
        if (!m_unseenDue) {
            m_unseenDue = true;
            QTimer::singleShot(0, this, [this] { makeUnseenParts(); });
        }
        if (m_smallestSizeDue) {
            m_smallestSizeDue = false;
            QTimer::singleShot(0, this, [this] { setMinimumSize(smallestLayout()); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // The window goes only with the program: a quit that another window
    // kept from ending leaves it open.
    ExitApp();
    event->setAccepted(m_exiting);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (FormResizer)
        Form_Resize();
}

void frmMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    else if (event->type() == QEvent::ActivationChange && m_status)
        m_status->hideHoverFrame(); // another window took over: nothing here is under the pointer
    QWidget::changeEvent(event);
}
