// The two dividers of the main window: the one between the upper panes and
// the grid, and the one between the tree and the gauges.
#include "mainwindow/ui/frmMain.h"

#include "core/Registry.h"
#include "core/ui/FormResize.h"
#include "platform/Twips.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"

#include <QLabel>
#include <QTimer>
#include <cmath>

namespace {
// Rounds halves to the even neighbour, as the program's integer conversions do.
qint32 roundEven(double v)
{
    // std::nearbyint follows the default round-to-nearest-even mode, so 2.5 gives 2 and 3.5 gives
    // 4.
    return qint32(std::nearbyint(v));
}
} // namespace

double frmMain::tw(int pixels, bool vertical) const
{
    return vertical ? Twips::fromPixelsY(pixels, this) : Twips::fromPixelsX(pixels, this);
}

int frmMain::px(double twips, bool vertical) const
{
    return vertical ? Twips::toPixelsY(twips, this) : Twips::toPixelsX(twips, this);
}

void frmMain::Splitter_MouseDown(int Button, int Shift, double X, double Y)
{
    // A left press starts a drag: drag cursor and colour, and the press's Y becomes the reference;
    // any other button ends a drag in progress, and 2147483647 marks that none is.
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

void frmMain::Splitter_MouseMove(int, int, double, double Y)
{
    // Only during a drag and when Y has changed: the divider moves down by Y (in pixels), and that
    // Y becomes the new reference.
    if (SplitterStartY == 2147483647 || roundEven(Y) == SplitterStartY)
        return;
    Splitter->setGeometry(0, Splitter->y() + px(Y, true), PicCont->width(), Splitter->height());
    SplitterStartY = roundEven(Y);
}

void frmMain::Splitter_MouseUp(int, int, double, double)
{
    showRestingCursor(Splitter);
    Splitter->setBackColor(palette().color(QPalette::Button));
    SplitterStartY = 2147483647;

    // The divider is kept between 400 twips and the grid's top at load; a drop at 200 is placed at
    // 400.
    double T = tw(Splitter->y(), true);
    if (T < 400)
        T = 400;
    else if (T > GridTopAtLoad)
        T = GridTopAtLoad;
    Splitter->move(Splitter->x(), px(T, true));

    const double inner = tw(PicCont->height(), true);
    // The grid starts 250 twips below the divider and fills the rest; with T = 3120 and an inner
    // height of 9000 it starts at 3370, 5380 high.
    FG->setGeometry(FG->x(), px(T + 250, true), FG->width(), px(inner - (T + 500), true));
    ImgDn->move(ImgDn->x(), px(T - 380, true));
    TreeView1->resize(TreeView1->width(), px(T - 200, true));
    picSplit2->resize(picSplit2->width(), px(T, true));

    // Runs after ImgDn has moved, since each row's visibility is measured against the arrow's new
    // place.
    showRowsWithRoom();
    picSplit->setGeometry(picSplit->x(), FG->y(), picSplit->width(), FG->height());
    keepLayout();
}

void frmMain::showRowsWithRoom()
{
    int lastVisible = -1;
    for (int i = 0; i < 7; ++i) {
        // A row shows only if its top lies at least 60 twips above the down arrow; a hidden row
        // loses its gauge too.
        if (tw(ImgDn->y(), true) - 60 >= tw(lblSbl[i]->y(), true)) {
            lblSbl[i]->show();
            lastVisible = i;
        } else {
            lblSbl[i]->hide();
            img[i]->hide();
        }
    }
    // Gauges are redrawn for shown rows from the top, stopping at the first row without a symbol.
    for (int i = 0; i <= lastVisible && !lblSbl[i]->text().isEmpty(); ++i)
        drawGauge(i, gaugeWidth());
}

void frmMain::keepLayout()
{
    if (FormResizer && !isMinimized())
        FormResizer->ReInitialize();
}

void frmMain::Splitter_DblClick()
{
    // At its upper limit (to the pixel) it drops to 3120, else it rises to 400.
    const bool atTop = qAbs(tw(Splitter->y(), true) - 400) < Twips::perPixelY(this);
    const double top = atTop ? 3120 : 400;
    Splitter->move(Splitter->x(), px(top, true));
    // Splitter_MouseUp does the clamping and the layout for the new position.
    Splitter_MouseUp(1, 0, 0, 0);
    picSplit->setGeometry(picSplit->x(), FG->y(), picSplit->width(), FG->height());
}

void frmMain::picSplit2_MouseDown(int Button, int Shift, double X, double Y)
{
    if (Button == 1) {
        picSplit2->setMouseIcon(LoadResCursor(102));
        picSplit2->setBackColor(QColor(QRgb(SplitterDragColor)));
        TreeSplitStartX = roundEven(X);
        return;
    }
    if (TreeSplitStartX != 2147483647)
        picSplit2_MouseUp(Button, Shift, X, Y);
    TreeSplitStartX = 2147483647;
}

void frmMain::picSplit2_MouseMove(int, int, double X, double)
{
    if (TreeSplitStartX == 2147483647 || roundEven(X) == TreeSplitStartX)
        return;
    picSplit2->move(picSplit2->x() + px(X), picSplit2->y());
    TreeSplitStartX = roundEven(X);
}

void frmMain::picSplit2_MouseUp(int, int, double, double)
{
    // Lays out the upper pane for the divider's position, within its limits.
    showRestingCursor(picSplit2);
    picSplit2->setBackColor(palette().color(QPalette::Button));
    TreeSplitStartX = 2147483647;
    // The tree divider stays between 400 twips and 500 short of the container's width; with 10000
    // wide, at most 9500.
    const double inner = tw(PicCont->width());
    double p = tw(picSplit2->x());
    if (p < 400)
        p = 400;
    else if (p > inner - 500)
        p = inner - 500;
    // Rounded to whole twips, the value both placed and saved as LastTreePos.
    const qint32 P = qint32(qRound(p));
    picSplit2->move(px(P), picSplit2->y());
    StoreSettings({{QStringLiteral("LastTreePos"), QString::number(P)}},
                  QStringLiteral("The next start shows the divider where it was before."));
    ImgDn->move(px(P + 50), ImgDn->y());
    ImgUp->move(px(P + 50), ImgUp->y());
    TreeView1->resize(px(P - 100), TreeView1->height());
    // Each symbol label sits 250 twips right of the divider and its gauge 850, the offset the Sell
    // label also takes.
    for (int i = 0; i < 7; ++i) {
        lblSbl[i]->move(px(P + 250), lblSbl[i]->y());
        img[i]->move(px(P + 850), img[i]->y());
    }
    Shape1->move(px(P + 250), Shape1->y());
    placeScaleLabels(qRound(tw(img[0]->x())), qRound(tw(img[0]->width())), P + 850);
    keepLayout();
}

void frmMain::picSplit2_DblClick()
{
    // Put back at 2280 twips; MouseUp then clamps, saves and lays out.
    picSplit2->move(px(2280), picSplit2->y());
    picSplit2_MouseUp(1, 0, 0, 0);
}
