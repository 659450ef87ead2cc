// The symbol column: seven rows over the current set, each a symbol with
// the gauge of its analysts' rating, the scale over the gauges, and the
// arrows that move the rows through the set.
#include "mainwindow/ui/SymbolColumn.h"

#include "mainwindow/ui/frmMain.h"

#include "core/SharedState.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "core/ui/BarSkin.h"
#include "core/ui/BitBltModule.h"
#include "core/ui/SymbolColumnFit.h"
#include "mainwindow/SymbolColumn.h"
#include "mainwindow/ui/ChosenStockViews.h"
#include "navigation/TreeEvents.h"
#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"
#include "platform/ui/TextWidths.h"
#include "platform/ui/TreeView.h"
#include "portfolio/ui/Properties.h"

#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include <cmath>

namespace {
const char *const ScaleCaptions[] = {"Sell", "Underperform", "Hold", "Buy", "Strong Buy"};
constexpr double ScaleLefts[] = {3120, 3885, 5340, 6225, 6915};
} // namespace

SymbolColumn::SymbolColumn(frmMain &window, QWidget *pane) : m_w(window)
{
    TmrNav = new QTimer(&m_w);
    TmrNav->setObjectName(QStringLiteral("TmrNav"));
    TmrNav->setInterval(100);

    // The arrows are pictures without a ground of their own, under the
    // captions they stand next to.
    ImgUp = new PictureBox(pane);
    ImgUp->setObjectName(QStringLiteral("ImgUp"));
    ImgUp->setPicture(LoadResPicture(QStringLiteral("ArrowUp")));
    ImgUp->setBackColor(Qt::transparent);
    placeInTwips(&m_w, ImgUp, 2400, 0, 750, 300);
    ImgDn = new PictureBox(pane);
    ImgDn->setObjectName(QStringLiteral("ImgDn"));
    ImgDn->setPicture(LoadResPicture(QStringLiteral("ArrowDn")));
    ImgDn->setBackColor(Qt::transparent);
    placeInTwips(&m_w, ImgDn, 2400, 2640, 750, 300);

    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(QString::fromLatin1(ScaleCaptions[i]), pane);
        l->setObjectName(QStringLiteral("lblDsc%1").arg(i));
        QFont f = l->font();
        f.setPointSizeF(7);
        l->setFont(f);
        l->adjustSize();
        const double w = Twips::fromPixelsX(l->width(), &m_w);
        placeInTwips(&m_w, l, ScaleLefts[i], 0, w, 210);
        // Its caption's own size whatever the window's: the gauge's width
        // places it.
        l->setProperty("Tag", QStringLiteral("@TL"));
        lblDsc << l;
    }
    for (int i = 0; i < 7; ++i) {
        auto *label = new ClickLabel(pane);
        label->setObjectName(QStringLiteral("lblSbl%1").arg(i));
        label->setText(QStringLiteral(" "));
        QFont font = label->font();
        font.setPixelSize(SymbolFontPixels);
        label->setFont(font);
        placeInTwips(&m_w, label, 2520, 240 + 360 * i, SymbolLabelWidth, 255);
        lblSbl << label;
        auto *gauge = new PictureBox(pane);
        gauge->setObjectName(QStringLiteral("img%1").arg(i));
        gauge->setScaleMode(PictureBox::Pixels);
        gauge->setToolTip(QStringLiteral("Click For Latest News"));
        // The bar spans the whole box, as the marker's place is reckoned
        // from the box's width, whatever size the window has.
        gauge->setStretch(true);
        placeInTwips(&m_w, gauge, 3120, 240 + 360 * i, 4575, 315);
        img << gauge;
    }
    ImgUp->lower();
    ImgDn->lower();
    Shape1 = new QFrame(pane);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setVisible(false);
    Shape1->setProperty("ControlType", QStringLiteral("Shape")); // shapes keep their place on a resize
    placeInTwips(&m_w, Shape1, 2530, 240, 735, 255);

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
    connect(ImgUp, &PictureBox::MouseMove, this, [this] { ImgUp_MouseMove(); });
    connect(ImgDn, &PictureBox::MouseMove, this, [this] { ImgDn_MouseMove(); });
    for (PictureBox *arrow : {ImgUp, ImgDn}) {
        connect(arrow, &PictureBox::MouseDown, TmrNav, &QTimer::stop);
        connect(arrow, &PictureBox::MouseUp, TmrNav, &QTimer::stop);
    }
    for (ClickLabel *l : lblSbl)
        connect(l, &ClickLabel::MouseMove, this, [this] { lblSbl_MouseMove(); });
    connect(TmrNav, &QTimer::timeout, this, &SymbolColumn::TmrNav_Timer);
}

void SymbolColumn::loadBarSkin()
{
    LoadBarSkin(img);
}

SymbolRowsLook *SymbolColumn::makeRowsLook(QObject *parent)
{
    return new SymbolRowsLook(lblSbl, SymbolRecord, parent);
}

void SymbolColumn::fitSmallest(double &rx, double &ry) const
{
    const auto atLeast = [](double &ratio, double needed, double designed) { ratio = std::max(ratio, needed / designed); };
    const auto pxX = [this](double twips) { return twips / Twips::perPixelX(window()); };
    const auto pxY = [this](double twips) { return twips / Twips::perPixelY(window()); };

    // The scale over a gauge G wide: "Sell" from its left, "Underperform"
    // centred at a fifth, "Hold" ending at the middle, "Buy" centred at two
    // thirds, "Strong Buy" ending at its right edge; none may reach the next.
    const auto w = [this](int k) { return double(lblDsc[k]->width()); };
    const double G = pxX(4575);
    atLeast(rx, 5 * (w(0) + w(1) / 2), G);
    atLeast(rx, (w(1) / 2 + w(2)) / 0.3, G);
    atLeast(rx, 3 * w(3), G);
    atLeast(rx, 3 * (w(3) / 2 + w(4)), G);

    // The arrows' pictures end left of the gauges, the up arrow's above the
    // first symbol's caption (centred in its row).
    const QRect arrow = ImgUp->drawnPictureRect();
    atLeast(rx, arrow.right() + 1, pxX(3120 - 2400));
    const double symbolHeight = lblSbl[0]->fontMetrics().height();
    atLeast(ry, arrow.bottom() + 1 + symbolHeight / 2, pxY(240 + 255 / 2.0));
    // A symbol row holds its caption, which ends before the gauge: the
    // widest symbol of the set, bold as the current one is drawn.
    atLeast(ry, symbolHeight, pxY(255));
    // From the characters' widths, each measured once: a set of many
    // symbols costs no measure of every symbol before the window shows.
    QFont bold = lblSbl[0]->font();
    bold.setBold(true);
    TextWidths symbolWidths(bold);
    int widest = 0;
    for (const StockRec &stock : Sets)
        widest = std::max(widest, symbolWidths.fromCharacters(stock.Symbol));
    atLeast(rx, widest + 2.0, pxX(3120 - 2520));
}

const QWidget *SymbolColumn::window() const
{
    return &m_w;
}

void SymbolColumn::LoadPrices()
{
    int k = 0;
    for (int i = 0; i < 7; ++i) {
        if (Sets[i].Symbol.size() > 1)
            setSymbolRow(k++, short(i));
    }
}

void SymbolColumn::ShowRec()
{
    // Only a stock the column lists has a gauge: a row without a symbol,
    // or one hidden below the down arrow, has none.
    const int W = gaugeWidth();
    for (int i = 0; i < 7; ++i) {
        if (lblSbl[i]->text().isEmpty() || lblSbl[i]->isHidden())
            img[i]->hide();
        else
            drawGauge(i, W);
    }
}

int SymbolColumn::gaugeWidth() const
{
    return int(std::nearbyint(img[0]->scaleWidth()));
}

void SymbolColumn::drawGauge(int i, int W)
{
    // The rating of the row's own record, through its text form, as the
    // gauge always read it.
    const short record = SymbolRecord[size_t(i)];
    const float rating = record >= 0 && Sets[size_t(record)].Symbol == lblSbl[i]->text()
                             ? Sets[size_t(record)].Rating
                             : GetRating(lblSbl[i]->text());
    const double r = QString::number(rating).toDouble();
    if (r <= 0) {
        img[i]->hide();
        return;
    }
    img[i]->show();
    img[i]->Cls();
    if (!img[i]->hasPicture())
        img[i]->setPicture(LoadResPicture(SkinFace));
    BitBlt(img[i], GaugeMarkerX(r, W), 0, 8, 10, SkinDC, 0, 0);
}

void SymbolColumn::ClearSymbols()
{
    for (int i = 0; i < 7; ++i) {
        setSymbolRow(i, -1);
        img[i]->hide();
    }
}

void SymbolColumn::setSymbolRow(int k, short record)
{
    const QString symbol = record >= 0 && record < SetSize ? Sets[size_t(record)].Symbol : QString();
    SymbolRecord[size_t(k)] = symbol.isEmpty() ? short(-1) : record;
    lblSbl[k]->setText(symbol);
    SymbolRowsLook::look(lblSbl[k], !symbol.isEmpty() && record == selection().record());
}

void SymbolColumn::ScrollSymbols(short Up)
{
    // From the record the top row shows.
    const int i = SymbolRecord[0];
    if (i < 0 || i > SetCount || i >= SetSize || Sets[size_t(i)].Symbol != lblSbl[0]->text())
        return;
    int k = 0;
    if (Up) {
        for (int j = i - 1; j <= i + 5; ++j) {
            if (j < 0 || j >= SetCount || k == 7)
                return;
            setSymbolRow(k++, short(j));
        }
    } else {
        for (int j = i + 1; j <= i + 7; ++j) {
            if (j > SetCount || j >= SetSize || k > 6)
                return;
            lblSbl[k]->setVisible(tw(lblSbl[k]->y(), true) - 60 < tw(ImgDn->y(), true));
            setSymbolRow(k++, short(j));
        }
    }
}

void SymbolColumn::TmrNav_Timer()
{
    ScrollSymbols(ScrollUp ? 1 : 0);
    DoEvents();
    ShowRec();
    DoEvents();
}

void SymbolColumn::ImgUp_MouseMove()
{
    ScrollUp = true;
    TmrNav->start();
}

void SymbolColumn::ImgDn_MouseMove()
{
    ScrollUp = false;
    TmrNav->start();
}

void SymbolColumn::lblSbl_MouseMove()
{
    stopScrolling();
}

void SymbolColumn::stopScrolling()
{
    if (TmrNav->isActive())
        TmrNav->stop();
}

void SymbolColumn::placeScaleLabels(qint32 L, qint32 W, double sellLeft)
{
    // "Sell" at the gauge's left, "Strong Buy" ending at its right edge.
    const auto w = [this](int k) { return Twips::fromPixelsX(lblDsc[k]->width(), window()); };
    const auto setLeft = [this](QLabel *l, double left) { l->move(Twips::toPixelsX(left, window()), l->y()); };
    setLeft(lblDsc[0], sellLeft);
    setLeft(lblDsc[1], W / 5.0 - w(1) / 2 + L);
    setLeft(lblDsc[2], W / 2.0 + L - w(2));
    setLeft(lblDsc[3], W / 1.5 + L - w(3) / 2);
    setLeft(lblDsc[4], short(W + L) - w(4));
}

void SymbolColumn::img_Click(int Index)
{
    if (Index < 0 || Index >= int(img.size()) || !img[Index]->hasPicture())
        return;
    const StockRef stock = stockSet().refOf(SymbolRecord[size_t(Index)]);
    const QString symbol = lblSbl[Index]->text();
    m_w.tree().collapseStocks();
    // The same stock again: it is shown afresh, its sheet too.
    if (!selection().chooseStock(symbol, stock.symbol == symbol ? stock.id : 0))
        m_w.chosenStockViews().showAgain(true);
    m_w.tree().takeFocus();
}

void SymbolColumn::lblSbl_Click(int Index)
{
    img_Click(Index);
}

void SymbolColumn::img_MouseDown(int Index, int Button)
{
    if (Button == VbMouse::Right) {
        // The stock's own items only, for this gauge's stock: it becomes
        // the current stock first, as a click makes it.
        const short record = SymbolRecord[size_t(Index)];
        if (record != selection().record())
            img_Click(Index);
        if (record < 0 || record != selection().record())
            return;
        m_w.tree().showStockMenu(QCursor::pos());
        return;
    }
    lblSbl_MouseDown(Index);
}

void SymbolColumn::img_DblClick(int Index)
{
    if (Index < 0 || Index >= int(lblSbl.size()) || lblSbl[Index]->text().isEmpty())
        return;
    // The card of the row's own record, whatever other record holds its symbol.
    const StockRef stock = stockSet().refOf(SymbolRecord[size_t(Index)]);
    if (stock.id && stock.symbol == lblSbl[Index]->text())
        ShowProperties(&m_w, stock);
}

void SymbolColumn::img_MouseUp(int Index)
{
    lblSbl_MouseUp(Index);
}

void SymbolColumn::lblSbl_MouseDown(int Index)
{
    if (Index < 0 || Index >= int(img.size()))
        return;
    img[Index]->setBorderStyle(1);
    if (!lblSbl[Index]->text().isEmpty()) {
        Shape1->move(Shape1->x(), lblSbl[Index]->y() - Twips::toPixelsY(20, window()));
        Shape1->show();
    }
}

void SymbolColumn::lblSbl_MouseUp(int Index)
{
    if (Index < 0 || Index >= int(img.size()))
        return;
    img[Index]->setBorderStyle(0);
    Shape1->hide();
}

void SymbolColumn::showFrom(short record)
{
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

void SymbolColumn::showRowsWithRoom()
{
    int lastVisible = -1;
    for (int i = 0; i < 7; ++i) {
        if (tw(ImgDn->y(), true) - 60 >= tw(lblSbl[i]->y(), true)) {
            lblSbl[i]->show();
            lastVisible = i;
        } else {
            lblSbl[i]->hide();
            img[i]->hide();
        }
    }
    for (int i = 0; i <= lastVisible && !lblSbl[i]->text().isEmpty(); ++i)
        drawGauge(i, gaugeWidth());
}

void SymbolColumn::placeAfterResize(int dividerX)
{
    const short L = short(qRound(tw(img[0]->x())));
    const short W = short(qRound(tw(img[0]->width())));
    placeScaleLabels(L, W, L);
    Shape1->move(dividerX + px(250), Shape1->y());
}

void SymbolColumn::followDivider(qint32 P)
{
    ImgDn->move(px(P + 50), ImgDn->y());
    ImgUp->move(px(P + 50), ImgUp->y());
    for (int i = 0; i < 7; ++i) {
        lblSbl[i]->move(px(P + 250), lblSbl[i]->y());
        img[i]->move(px(P + 850), img[i]->y());
    }
    Shape1->move(px(P + 250), Shape1->y());
    placeScaleLabels(qRound(tw(img[0]->x())), qRound(tw(img[0]->width())), P + 850);
}

void SymbolColumn::followGridDivider(double T)
{
    ImgDn->move(ImgDn->x(), px(T - 380, true));
}
