#pragma once

#include "mainwindow/ui/MainWindowLook.h"

#include <QObject>

class PictureBox;
class QWidget;
class frmMain;

// The working area and its two dividers: the one between the upper panes
// and the grid, and the one between the tree and the gauges. Dragged or
// double-clicked, each lays out the panes beside it.
class PaneDividers : public QObject
{
public:
    // Makes the working area; the dividers come as the panes around them are made.
    explicit PaneDividers(frmMain &window);
    void createTreeDivider();
    void createGridDivider();

    // The working area: the panes beside the dividers are made in it.
    QWidget *area() const;
    // The divider beside the tree put P twips from the area's left (where
    // the last start left it), the panes laid out for it.
    void place(qint32 P);
    // Where the divider beside the tree stands, in pixels of the area.
    int treeDividerX() const;
    // The dividers as the load leaves them, the grid's top (twips) as the
    // lowest place of the divider over it.
    void startAtLoad(short gridTop);

    qint32 SplitterStartY = 2147483647;
    qint32 TreeSplitStartX = 2147483647;
    quint32 SplitterDragColor = 0x808080;
    short GridTopAtLoad = 0;

    void Splitter_MouseDown(int Button, int Shift, double X, double Y);
    void Splitter_MouseMove(int Button, int Shift, double X, double Y);
    void Splitter_MouseUp(int Button, int Shift, double X, double Y);
    void Splitter_DblClick();
    void picSplit2_MouseDown(int Button, int Shift, double X, double Y);
    void picSplit2_MouseMove(int Button, int Shift, double X, double Y);
    void picSplit2_MouseUp(int Button, int Shift, double X, double Y);
    void picSplit2_DblClick();
    void PicCont_MouseMove();
    // The dividers' cursors at rest, from now on (once the unseen parts are made).
    void restCursors();

private:
    void showRestingCursor(PictureBox *divider);
    // The layout the user left (dividers and panes) becomes the one later
    // resizes scale from.
    void keepLayout();
    double tw(int pixels, bool vertical = false) const;
    int px(double twips, bool vertical = false) const;

    frmMain &m_w;
    PictureBox *PicCont = nullptr; // the working area
    PictureBox *picSplit2 = nullptr; // between the tree and the gauges
    PictureBox *Splitter = nullptr; // between the upper panes and the grid
    bool m_restingCursors = false;
};
