// The two dividers of the main window: the one between the upper panes and
// the grid, and the one between the tree and the gauges.
#include "mainwindow/ui/PaneDividers.h"

#include "mainwindow/ui/frmMain.h"

#include "core/Registry.h"
#include "core/ui/FormResize.h"
#include "platform/Twips.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"

#include <QLabel>
#include <QTimer>
#include <cmath>

namespace {
// Rounds halves to the even neighbour, as the program's integer conversions do.
qint32 roundEven(double v)
{
    // Relies on the default floating-point rounding mode: with it 2.5 gives 2 and 3.5 gives 4.
    return qint32(std::nearbyint(v));
}
} // namespace

PaneDividers::PaneDividers(frmMain &window) : m_w(window)
{
    // Working area: tree, symbol column, splitters and grid.
    PicCont = new PictureBox(&m_w);
    PicCont->setObjectName(QStringLiteral("PicCont"));
    PicCont->setBackColor(m_w.palette().color(QPalette::Base));
    // The dividers and panes are children of this area, so their positions are measured from its
    // top-left corner.
    placeInTwips(&m_w, PicCont, 120, 600, 7935, 5415);
    // Any pointer movement over the area stops the symbol column's scrolling.
    connect(PicCont, &PictureBox::MouseMove, this, [this] { PicCont_MouseMove(); });
}

void PaneDividers::createTreeDivider()
{
    picSplit2 = new PictureBox(PicCont);
    picSplit2->setObjectName(QStringLiteral("picSplit2"));
    picSplit2->setBackColor(m_w.palette().color(QPalette::Button));
    // 2280 twips is also where a double click puts this divider back.
    placeInTwips(&m_w, picSplit2, 2280, 0, 30, 2895);
    connect(picSplit2, &PictureBox::MouseDown, this, &PaneDividers::picSplit2_MouseDown);
    connect(picSplit2, &PictureBox::MouseMove, this, &PaneDividers::picSplit2_MouseMove);
    connect(picSplit2, &PictureBox::MouseUp, this, &PaneDividers::picSplit2_MouseUp);
    connect(picSplit2, &PictureBox::DblClick, this, &PaneDividers::picSplit2_DblClick);
}

void PaneDividers::createGridDivider()
{
    Splitter = new PictureBox(PicCont);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setBackColor(m_w.palette().color(QPalette::Button));
    placeInTwips(&m_w, Splitter, 0, 2880, 7695, 30);
    connect(Splitter, &PictureBox::MouseDown, this, &PaneDividers::Splitter_MouseDown);
    connect(Splitter, &PictureBox::MouseMove, this, &PaneDividers::Splitter_MouseMove);
    connect(Splitter, &PictureBox::MouseUp, this, &PaneDividers::Splitter_MouseUp);
    connect(Splitter, &PictureBox::DblClick, this, &PaneDividers::Splitter_DblClick);
}

QWidget *PaneDividers::area() const
{
    return PicCont;
}

void PaneDividers::place(qint32 P)
{
    picSplit2->move(Twips::toPixelsX(P, &m_w), picSplit2->y());
    // The mouse-up path ignores its arguments: it clamps P, stores it and lays out the tree and
    // symbol panes.
    picSplit2_MouseUp(2, 0, 0, P);
}

int PaneDividers::treeDividerX() const
{
    return picSplit2->x();
}

void PaneDividers::startAtLoad(short gridTop)
{
    // 2147483647 means no drag is under way; both mouse-move handlers do nothing while a start
    // value holds it.
    SplitterDragColor = 0x808080;
    SplitterStartY = TreeSplitStartX = 2147483647;
    // This becomes the lowest place Splitter_MouseUp lets the grid divider reach.
    GridTopAtLoad = gridTop;
}

double PaneDividers::tw(int pixels, bool vertical) const
{
    return twipsOf(&m_w, pixels, vertical);
}

int PaneDividers::px(double twips, bool vertical) const
{
    return pixelsOf(&m_w, twips, vertical);
}

void PaneDividers::PicCont_MouseMove()
{
    m_w.symbols().stopScrolling();
}

void PaneDividers::restCursors()
{
    // Set before the loop so that showRestingCursor passes its check for both dividers.
    m_restingCursors = true;
    for (PictureBox *divider : {picSplit2, Splitter})
        showRestingCursor(divider);
}

void PaneDividers::showRestingCursor(PictureBox *divider)
{
    // Until then the making sets it.
    if (m_restingCursors)
        divider->setMouseIcon(LoadResCursor(103));
}

void PaneDividers::Splitter_MouseDown(int Button, int Shift, double X, double Y)
{
    // A left press starts the drag. Any other button ends a drag already under way through the
    // release path, then clears the start.
    if (Button == 1) {
        Splitter->setMouseIcon(LoadResCursor(102));
        Splitter->setBackColor(QColor(QRgb(SplitterDragColor)));
        SplitterStartY = roundEven(Y);
        return;
    }
    if (SplitterStartY != 2147483647)
        Splitter_MouseUp(Button, Shift, X, Y);
    SplitterStartY = 2147483647;
}

void PaneDividers::Splitter_MouseMove(int, int, double, double Y)
{
    if (SplitterStartY == 2147483647 || roundEven(Y) == SplitterStartY)
        return;
    // Y is taken as twips from the divider's top, so moving by px(Y) keeps the divider under the
    // pointer. The width is reset to the area's width each step.
    Splitter->setGeometry(0, Splitter->y() + px(Y, true), PicCont->width(), Splitter->height());
    SplitterStartY = roundEven(Y);
}

void PaneDividers::Splitter_MouseUp(int, int, double, double)
{
    showRestingCursor(Splitter);
    Splitter->setBackColor(m_w.palette().color(QPalette::Button));
    SplitterStartY = 2147483647;

    double T = tw(Splitter->y(), true);
    // Example: a drop at 250 twips becomes 400; with GridTopAtLoad 4000, a drop at 4500 becomes
    // 4000.
    if (T < 400)
        T = 400;
    else if (T > GridTopAtLoad)
        T = GridTopAtLoad;
    Splitter->move(Splitter->x(), px(T, true));

    const double inner = tw(PicCont->height(), true);
    // The grid, the symbol column and the tree follow the new top. The tree divider is then cut to
    // end where the grid divider begins.
    m_w.grid().followGridDivider(T, inner);
    m_w.symbols().followGridDivider(T);
    m_w.tree().followGridDivider(T);
    picSplit2->resize(picSplit2->width(), px(T, true));

    m_w.symbols().showRowsWithRoom();
    m_w.grid().placeDropLine();
    // This comes last so the resizer takes the finished layout.
    keepLayout();
}

void PaneDividers::keepLayout()
{
    // With no resizer yet, or while minimized, nothing is kept.
    if (m_w.FormResizer && !m_w.isMinimized())
        m_w.FormResizer->ReInitialize();
}

void PaneDividers::Splitter_DblClick()
{
    // At its upper limit (to the pixel) it drops to 3120, else it rises to 400.
    const bool atTop = qAbs(tw(Splitter->y(), true) - 400) < Twips::perPixelY(&m_w);
    const double top = atTop ? 3120 : 400;
    Splitter->move(Splitter->x(), px(top, true));
    // The release path clamps 3120 to GridTopAtLoad when that is lower.
    Splitter_MouseUp(1, 0, 0, 0);
    m_w.grid().placeDropLine();
}

void PaneDividers::picSplit2_MouseDown(int Button, int Shift, double X, double Y)
{
    if (Button == 1) {
        picSplit2->setMouseIcon(LoadResCursor(102));
        picSplit2->setBackColor(QColor(QRgb(SplitterDragColor)));
        // Same scheme as the grid divider, on X.
        TreeSplitStartX = roundEven(X);
        return;
    }
    if (TreeSplitStartX != 2147483647)
        picSplit2_MouseUp(Button, Shift, X, Y);
    TreeSplitStartX = 2147483647;
}

void PaneDividers::picSplit2_MouseMove(int, int, double X, double)
{
    if (TreeSplitStartX == 2147483647 || roundEven(X) == TreeSplitStartX)
        return;
    // X is taken as twips from the divider's left edge.
    picSplit2->move(picSplit2->x() + px(X), picSplit2->y());
    TreeSplitStartX = roundEven(X);
}

void PaneDividers::picSplit2_MouseUp(int, int, double, double)
{
    // Lays out the upper pane for the divider's position, within its limits.
    showRestingCursor(picSplit2);
    picSplit2->setBackColor(m_w.palette().color(QPalette::Button));
    TreeSplitStartX = 2147483647;
    const double inner = tw(PicCont->width());
    double p = tw(picSplit2->x());
    // Example: in an area 7935 twips wide, a drop at 7600 becomes 7435, and a drop at 100 becomes
    // 400.
    if (p < 400)
        p = 400;
    else if (p > inner - 500)
        p = inner - 500;
    // qRound rounds halves away from zero, unlike roundEven.
    const qint32 P = qint32(qRound(p));
    picSplit2->move(px(P), picSplit2->y());
    // Written on every release, even when the position did not change.
    StoreSettings({{QStringLiteral("LastTreePos"), QString::number(P)}},
                  QStringLiteral("The next start shows the divider where it was before."));
    m_w.tree().followDivider(P);
    m_w.symbols().followDivider(P);
    keepLayout();
}

void PaneDividers::picSplit2_DblClick()
{
    // Back to the designed place, then laid out and stored as if released there.
    picSplit2->move(px(2280), picSplit2->y());
    picSplit2_MouseUp(1, 0, 0, 0);
}
