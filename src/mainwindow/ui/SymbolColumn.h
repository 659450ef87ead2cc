#pragma once

#include "mainwindow/ui/MainWindowLook.h"

#include <QList>
#include <QObject>

#include <array>

class ClickLabel;
class PictureBox;
class QFrame;
class QLabel;
class QTimer;
class QWidget;
class SymbolRowsLook;

// The symbol column beside the tree: seven rows over the current set, each
// a symbol with the gauge of its analysts' rating, the scale over the
// gauges, the arrows that move the rows through the set, and the frame
// over a pressed row.
class SymbolColumn : public QObject
{
public:
    SymbolColumn(frmMain &window, QWidget *pane);

    bool ScrollUp = false;
    // The record each row shows (-1 none).
    std::array<short, 7> SymbolRecord{-1, -1, -1, -1, -1, -1, -1};

    // The gauges drawn on the bar skin chosen in the settings.
    void loadBarSkin();
    // The rows' look of the chosen stock, following the selection.
    SymbolRowsLook *makeRowsLook(QObject *parent);
    // The smallest shares of the designed size (rx, ry) at which the scale,
    // the arrows and the symbols of the set stay whole and apart.
    void fitSmallest(double &rx, double &ry) const;

    void LoadPrices();
    void ShowRec();
    void ClearSymbols();
    void ScrollSymbols(short Up);
    // The chosen record in the top row, the records after it below.
    void showFrom(short record);
    void TmrNav_Timer();
    void ImgUp_MouseMove();
    void ImgDn_MouseMove();
    void lblSbl_MouseMove();
    // The arrows rest: the rows stop moving.
    void stopScrolling();
    void img_Click(int Index);
    void img_DblClick(int Index); // the stock's properties card
    void lblSbl_Click(int Index);
    void img_MouseDown(int Index, int Button);
    void img_MouseUp(int Index);
    void lblSbl_MouseDown(int Index);
    void lblSbl_MouseUp(int Index);
    // The symbol rows that have room above the down arrow show, with their
    // gauges; the others hide.
    void showRowsWithRoom();
    // After a resize: the scale over the gauges, the frame beside the divider.
    void placeAfterResize(int dividerX);
    // The column follows the divider beside the tree, at P twips.
    void followDivider(qint32 P);
    // The down arrow above the divider over the grid, at T twips.
    void followGridDivider(double T);
    int gaugeWidth() const;

private:
    void placeScaleLabels(qint32 L, qint32 W, double sellLeft);
    void drawGauge(int i, int W);
    // Row k of the symbol column shows record (-1: nothing).
    void setSymbolRow(int k, short record);
    double tw(int pixels, bool vertical = false) const { return twipsOf(window(), pixels, vertical); }
    int px(double twips, bool vertical = false) const { return pixelsOf(window(), twips, vertical); }
    const QWidget *window() const;

    frmMain &m_w;
    PictureBox *ImgUp = nullptr;
    PictureBox *ImgDn = nullptr;
    QList<QLabel *> lblDsc; // the scale's captions
    QList<ClickLabel *> lblSbl;
    QList<PictureBox *> img; // the gauges
    QFrame *Shape1 = nullptr;
    QTimer *TmrNav = nullptr; // moves the rows while the pointer rests on an arrow
};
