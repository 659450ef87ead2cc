/*
 * A resizable window that shows one sheet in a grid of its own. It is made either directly,
 * copying the current sheet type and symbol, or through a handle that fill routines get from the
 * factory that installZoomWindows installs. Loading records the design layout, and each resize
 * rescales the controls in proportion and reapplies the per-sheet column widths. The minimize
 * button toggles between a small tile and the normal outer size kept in ZoomNormalWidth and
 * ZoomNormalHeight. The window loaded last sets those values at load and corrects them at its
 * first show.
 */
#include "reports/ui/Zoom.h"
#include "reports/ui/ReportCommands.h"

#include "core/MainWindow.h"
#include "core/SharedState.h"
#include "core/SheetTarget.h"
#include "core/Utilities.h"
#include "core/ui/ClosingGuard.h"
#include "core/ui/FormResize.h"
#include "core/ui/WindowEffects.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"
#include "platform/ui/WindowDisposal.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/Sleep.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <cmath>

short ZoomNormalWidth = 0;
short ZoomNormalHeight = 0;

namespace {

// The zoom window that loaded last: it alone may still correct the normal
// size once its frame is known.
QPointer<Zoom> lastLoaded;

// Rounds to the nearest twip and clamps into the range of a short, so a frame wider than 32767
// twips reads as 32767 rather than wrapping.
short wholeTwips(double twips)
{
    return short(qBound(-32768.0, std::nearbyint(twips), 32767.0));
}

// Appends times copies of value to head: repeated({12, 25, 10, 16, 10}, 9, 9) gives fourteen
// widths, the last nine of them 9.
QList<Variant> repeated(QList<Variant> head, int value, int times)
{
    for (int i = 0; i < times; ++i)
        head << value;
    return head;
}

// The zoom window behind a fill routine's request. A window that never
// got shown goes with the handle.
class ZoomHandle : public ZoomWindowHandle
{
public:
    // The window is made at once, owned by the main window when that is a QWidget. The delegating
    // constructor then replaces the copied CurType and CurSymbol with the fill's own sheet key and
    // symbol.
    ZoomHandle(const QString &sheetKey, const QString &symbol)
        : m_form(new Zoom(dynamic_cast<QWidget *>(mainWindow()), sheetKey, symbol))
    {
    }
    // A fill that never calls show leaves an unshown window, which is disposed here; a shown
    // window outlives its handle.
    ~ZoomHandle() override
    {
        if (!m_shown)
            disposeWindow(m_form.data());
    }
    // Null once the window has gone, for instance when it was closed during the fill.
    FlexGrid *grid() override { return m_form ? m_form->FGModel : nullptr; }
    void show() override
    {
        if (!m_form)
            return;
        // Set first, so that the destructor keeps the window even if the owner lookup below finds
        // no main window.
        m_shown = true;
        if (MainWindow *main = mainWindow())
            m_form->openNoSmallerThan(main->gridViewSize());
        m_form->show();
    }

private:
    // QPointer, so that a window destroyed elsewhere reads as null instead of dangling.
    QPointer<Zoom> m_form;
    bool m_shown = false;
};

} // namespace

// The order matters: the controls must exist before Form_Load records the layout and the outer
// size.
Zoom::Zoom(QWidget *owner) : QWidget(owner, OwnedWindowFlags)
{
    setObjectName(QStringLiteral("Zoom"));
    setWindowTitle(QStringLiteral("Zoom"));
    setWindowIcon(ProgramIcon());
    disposeOnClose(this);
    setMouseTracking(true);
    createControls();
    Form_Load();
    defineReportCommands();
}

// Form_Load has already run through the delegated constructor, so these assignments override the
// CurType and CurSymbol it copied.
Zoom::Zoom(QWidget *owner, const QString &sheetKey, const QString &symbol) : Zoom(owner)
{
    ZoomType = sheetKey;
    ZoomSymbol = symbol;
}

Zoom::~Zoom() = default;

// Everything is placed in twips of the 8805 by 5085 design size and converted to pixels for this
// window's screen.
void Zoom::createControls()
{
    auto px = [this](double twips) { return Twips::toPixelsX(twips, this); };
    auto py = [this](double twips) { return Twips::toPixelsY(twips, this); };
    resize(px(8805), py(5085));

    Shape1 = new QFrame(this);
    Shape1->setProperty("Tag", QStringLiteral("@T,L"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(QStringLiteral("background-color: #ffff00;"));
    Shape1->setGeometry(px(120), py(40), px(735), py(295));
    // Hidden until a key command shows it through moveMarker; any mouse move over the window hides
    // it again.
    Shape1->hide();

    const QStringList captions = {QStringLiteral("Exit"), QStringLiteral("Edit"), QStringLiteral("Export")};
    const QStringList tips = {QStringLiteral("Close (Alt X)"), QStringLiteral("Edit (Alt E)"),
                              QStringLiteral("Make Reports (Alt P)")};
    for (int i = 0; i < 3; ++i) {
        auto *label = new ClickLabel(captions[i], this);
        label->setToolTip(tips[i]);
        label->setProperty("Tag", QStringLiteral("@T,L"));
        label->setAlignment(Qt::AlignCenter);
        // The labels sit side by side 735 twips apart: label 1 spans 855 to 1590 twips, and the
        // marker's left edge at 120 matches label 0.
        label->setGeometry(px(120 + 735 * i), py(60), px(735), py(255));
        connect(label, &ClickLabel::Click, this, [this, i] { Panel1_Click(i); });
        connect(label, &ClickLabel::MouseDown, this, [this, i] { Panel1_MouseDown(i); });
        connect(label, &ClickLabel::MouseMove, this, [this, i] { Panel1_MouseMove(i); });
        connect(label, &ClickLabel::MouseUp, this, [this, i] { Panel1_MouseUp(i); });
        Panel1 << label;
    }

    cmdMin = new QPushButton(QStringLiteral("_"), this);
    cmdMin->setToolTip(QStringLiteral("Click Here To Minimize"));
    // Without focus, so the grid keeps the keyboard and its keys still reach the window's
    // commands.
    cmdMin->setFocusPolicy(Qt::NoFocus);
    cmdMin->setGeometry(px(8385), py(45), px(330), py(285));
    connect(cmdMin, &QPushButton::clicked, this, &Zoom::cmdMin_Click);

    FGModel = new FlexGrid(this);
    FG = new FlexGridView(FGModel, this);
    FG->setProperty("Tag", QStringLiteral("@W,H"));
    // The grid fills everything below the 390-twip label row.
    FG->setGeometry(0, py(390), px(8805), py(5085 - 390));
    // The model's width is kept in twips to match the view; Form_Resize refreshes it before
    // reapplying the column widths.
    FGModel->setWidth(qRound(Twips::fromPixelsX(FG->width(), FG)));
    // A column or row too narrow for its texts grows to show them whole.
    FG->setCellsFitTexts(true);
    FG->setFocus();
    wireGridEvents();
}

void Zoom::Form_Load()
{
    // The resize helper records the controls at the design size; later ScaleControls calls lay
    // them out in proportion to it.
    if (!FormResize)
        FormResize = std::make_unique<clsFormResize>();
    FormResize->setSourceForm(this);
    // Recorded before any frame exists; showEvent corrects it if this is still the window loaded
    // last.
    ZoomNormalWidth = short(outerWidthTwips());
    ZoomNormalHeight = short(outerHeightTwips());
    lastLoaded = this;
    ZoomType = CurType;
    ZoomSymbol = CurSymbol;
}

void Zoom::openNoSmallerThan(const QSize &grid)
{
    if (grid.isEmpty())
        return;
    // The controls' layout is taken at the design size first, so that the
    // larger window lays them out in proportion.
    if (FormResize)
        FormResize->ScaleControls();
    // Height adds the grid's top offset, so the label row stays above a grid as tall as the main
    // one. With a 600x360 window, an 800x300 grid and FG at y 28, the size becomes 800x360.
    QSize size(qMax(width(), grid.width()), qMax(height(), FG->y() + grid.height()));
    // Within the screen the window opens on.
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
        // The frame's thickness is taken off so that the outer window fits the available area.
        const QSize frame = frameGeometry().size() - this->size();
        size = size.boundedTo(screen->availableGeometry().size() - frame);
    }
    resize(size);
}

void Zoom::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame is known only now; the normal size is the outer one.
    if (!m_shownOnce && lastLoaded == this) {
        ZoomNormalWidth = short(outerWidthTwips());
        ZoomNormalHeight = short(outerHeightTwips());
    }
    m_shownOnce = true;
}

void Zoom::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Zoom::Form_Resize()
{
    // Windows shorter than 250 twips are neither rescaled nor re-widthed.
    if (Twips::fromPixelsY(height(), this) < 250)
        return;
    // A closing window is not rescaled while it rolls up, but its column widths still follow the
    // grid.
    if (!Closing) {
        if (!FormResize) {
            FormResize = std::make_unique<clsFormResize>();
            FormResize->setSourceForm(this);
        }
        FormResize->ScaleControls();
    }
    // Only keys known to columnWidths get new widths; the others keep the widths their fill
    // routine set.
    if (const auto widths = columnWidths(ZoomType)) {
        FGModel->setWidth(qRound(Twips::fromPixelsX(FG->width(), FG)));
        SetColWidths(FGModel, *widths);
    }
}

std::optional<QList<Variant>> Zoom::columnWidths(const QString &key)
{
    // Every key beginning with F_ shares one five-column set; the table below is searched only for
    // the other keys.
    if (key.startsWith(QLatin1String("F_")))
        return QList<Variant>{12, 48, 12, 12, 12};
    static const QList<QPair<QStringList, QList<Variant>>> table = {
        {{"WINLOS"}, {2, 10, 48, 12, 12, 12}},
        {{"ABS", "AIS"}, {31, 13, 13, 13, 13, 13}},
        {{"IPO_Price"}, repeated({12, 25, 10, 16, 10}, 9, 9)},
        {{"IPO_Gain", "IPO_Loss"}, repeated({25, 10, 12, 10, 10, 11}, 9, 8)},
        {{"IPO_Reg"}, {12, 25, 10, 9, 12, 15, 12, 9}},
        {{"Coverage"}, {25, 12, 27, 20, 12}},
        {{"Downgrade", "Upgrade"}, {25, 12, 25, 12, 12, 10}},
        {{"QR"}, {15, 15, 66, 0, 0, 0, 0}},
        {{"US"}, {4, 30, 9, 10, 12, 10, 12, 20, 0}},
        {{"WM"}, {4, 20, 10, 10, 9, 12, 12, 12, 10}},
        {{"SUP"}, {10, 32, 18, 18, 18}},
        {{"IT"}, {13, 0, 30, 12, 10, 10, 10, 12}},
        {{"BRP"}, {12, 20, 65}},
        {{"Split"}, {17, 17, 16, 16, 16, 16}},
        {{"UPH"}, {12, 20, 66}},
        {{"NMR"}, {97}},
        {{"IPO_Last"}, repeated({9, 9, 20, 18, 12}, 9, 9)},
        {{"IPO_News"}, {2, 70, 12, 12, 0}},
        {{"IPO_With"}, {12, 25, 10, 10, 18, 12, 10}},
        {{"Port"}, {9, 10, 8, 8, 6, 13, 13, 10, 10, 12, 0}},
        {{"PortLog"}, {12, 10, 15, 12, 12, 12, 15}},
        {{"Profile"}, {1, 97, 1}},
        {{"SI"}, {20, 25, 25, 25}},
        {{"Options"}, {2, 12, 8, 8, 8, 8, 8, 8, 12, 8, 8, 8, 8, 8, 8}},
    };
    // The first row whose keys contain the key wins; IPO_Gain, for example, gets six widths plus
    // eight of 9.
    for (const auto &row : table)
        if (row.first.contains(key))
            return row.second;
    return std::nullopt;
}

void Zoom::cmdMin_Click()
{
    // Events run between the steps: a close meanwhile waits for the last.
    const QPointer<Zoom> self(this);
    const BusyWindow busy(this);
    ToggleZoomSize();
    DoEvents();
    // The window may have been destroyed while events ran; tiling stops there.
    if (!self)
        return;
    TileMiniWindows(this);
    DoEvents();
}

void Zoom::ToggleZoomSize()
{
    // A maximized window is left as it is.
    if (isMaximized())
        return;
    // At exactly the normal width the window shrinks to the 1790 by 500 twip tile. Any other
    // width, whether the tile or a user's resize, returns it to the normal size.
    if (outerWidthTwips() == ZoomNormalWidth) {
        setOuterSizeTwips(1790, 500);
    } else {
        const BusyWindow busy(this);
        setOuterSizeTwips(ZoomNormalWidth, ZoomNormalHeight);
        DoEvents();
    }
}

int Zoom::outerWidthTwips() const
{
    return wholeTwips(Twips::fromPixelsX(frameGeometry().width(), this));
}

int Zoom::outerHeightTwips() const
{
    return wholeTwips(Twips::fromPixelsY(frameGeometry().height(), this));
}

// Only the inner size can be set; the frame keeps its left and top.
void Zoom::setOuterSizeTwips(int width, int height)
{
    // The decoration is measured on the current frame and taken off the requested outer size; each
    // inner side stays at least one pixel.
    const int extraW = qMax(0, frameGeometry().width() - this->width());
    const int extraH = qMax(0, frameGeometry().height() - this->height());
    resize(qMax(1, Twips::toPixelsX(width, this) - extraW), qMax(1, Twips::toPixelsY(height, this) - extraH));
}

void Zoom::CloseZoom()
{
    // Refused while a close is already under way.
    if (!beginClosing(this))
        return;
    // Set before the roll, so that Form_Resize stops rescaling the controls during it.
    Closing = true;
    QPointer<Zoom> alive(this);
    RollWindow(this, 25);
    // RollWindow runs events and the window may be gone by then, hence the check.
    if (alive)
        closeClosingWindow(this);
}

void Zoom::SelectAll()
{
    FGModel->selectAllCells();
}

void Zoom::CopyGrid()
{
    // Does nothing when there is no clipboard.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(FGModel->copyText());
}

void Zoom::moveMarker(int index)
{
    Shape1->show();
    // Only the horizontal position follows the label; the marker keeps its row.
    Shape1->move(Panel1[index]->x(), Shape1->y());
}

bool Zoom::Form_KeyDown(int KeyCode, int Shift)
{
    const bool alt = Shift & VbMouse::AltKey;
    // Enter and Escape work without Alt; Enter clicks Exit without moving the marker.
    if (KeyCode == 13) {
        Panel1_Click(0);
    } else if (alt && KeyCode == 69) {
        moveMarker(1);
        Panel1_Click(1);
    } else if (alt && KeyCode == 80) {
        moveMarker(2);
        Panel1_Click(2);
    } else if ((alt && KeyCode == 88) || KeyCode == 27) {
        moveMarker(0);
        Panel1_Click(0);
    } else {
        return false;
    }
    return true;
}

// Keys the grid does not use come here, so the commands work while the
// grid has the focus.
void Zoom::keyPressEvent(QKeyEvent *event)
{
    int code = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: code = 13; break;
    case Qt::Key_Escape: code = 27; break;
    default:
        // Qt's codes for A to Z equal the capital letters' character codes, so they pass straight
        // to Form_KeyDown; other keys give 0.
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            code = event->key();
    }
    // Keys that are not commands go on to the base class.
    if (code && Form_KeyDown(code, VbMouse::shiftOf(event->modifiers())))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void Zoom::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    Form_MouseMove();
}

void Zoom::Form_MouseMove()
{
    // Any mouse move over the window itself hides the marker.
    if (Shape1->isVisible())
        Shape1->hide();
}

void installZoomWindows()
{
    // Each request makes a new handle and so a new window.
    setZoomWindowFactory(
        [](const QString &sheetKey, const QString &symbol) { return std::make_unique<ZoomHandle>(sheetKey, symbol); });
}
