// The symbol column: seven rows over the current set, each a symbol with
// the gauge of its analysts' rating, the scale over the gauges, and the
// arrows that move the rows through the set.
#include "mainwindow/ui/frmMain.h"

#include "core/SharedState.h"
#include "core/Stocks.h"
#include "core/ui/BarSkin.h"
#include "core/ui/BitBltModule.h"
#include "mainwindow/SymbolColumn.h"
#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"

#include <QLabel>
#include <QTimer>

#include <cmath>

void frmMain::LoadPrices()
{
    int k = 0;
    for (int i = 0; i < 7; ++i) {
        if (Sets[i].Symbol.size() > 1)
            setSymbolRow(k++, short(i));
    }
}

void frmMain::ShowRec()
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

int frmMain::gaugeWidth() const
{
    return int(std::nearbyint(img[0]->scaleWidth()));
}

void frmMain::drawGauge(int i, int W)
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

void frmMain::ClearSymbols()
{
    for (int i = 0; i < 7; ++i) {
        setSymbolRow(i, -1);
        img[i]->hide();
    }
}

void frmMain::setSymbolRow(int k, short record)
{
    const QString symbol = record >= 0 && record < SetSize ? Sets[size_t(record)].Symbol : QString();
    SymbolRecord[size_t(k)] = symbol.isEmpty() ? short(-1) : record;
    lblSbl[k]->setText(symbol);
    SymbolRowsLook::look(lblSbl[k], !symbol.isEmpty() && record == selection().record());
}

void frmMain::ScrollSymbols(short Up)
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

void frmMain::TmrNav_Timer()
{
    ScrollSymbols(ScrollUp ? 1 : 0);
    DoEvents();
    ShowRec();
    DoEvents();
}

void frmMain::ImgUp_MouseMove()
{
    ScrollUp = true;
    TmrNav->start();
}

void frmMain::ImgDn_MouseMove()
{
    ScrollUp = false;
    TmrNav->start();
}

void frmMain::lblSbl_MouseMove()
{
    if (TmrNav->isActive())
        TmrNav->stop();
}

void frmMain::placeScaleLabels(qint32 L, qint32 W, double sellLeft)
{
    // "Sell" at the gauge's left, "Strong Buy" ending at its right edge.
    const auto w = [this](int k) { return Twips::fromPixelsX(lblDsc[k]->width(), this); };
    const auto setLeft = [this](QLabel *l, double left) { l->move(Twips::toPixelsX(left, this), l->y()); };
    setLeft(lblDsc[0], sellLeft);
    setLeft(lblDsc[1], W / 5.0 - w(1) / 2 + L);
    setLeft(lblDsc[2], W / 2.0 + L - w(2));
    setLeft(lblDsc[3], W / 1.5 + L - w(3) / 2);
    setLeft(lblDsc[4], short(W + L) - w(4));
}
