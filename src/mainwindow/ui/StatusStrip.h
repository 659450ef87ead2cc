#pragma once

#include "mainwindow/ui/MainWindowLook.h"
#include "services/ui/frmAdviser.h"

#include <QList>
#include <QObject>

class ClickLabel;
class PictureBox;
class QFrame;

// The black strip along the bottom of the main window: the label menu bar
// (Start, the set, Chat, Adviser, Summary, Reports) with its hover frame,
// the status panel and the task counter; and the window's caption, which
// a run sets as it shows its status.
class StatusStrip : public QObject
{
public:
    explicit StatusStrip(frmMain &window);

    // How often a status text too wide for its panel moves on a character
    // (150 ms unless set; tests make it quick).
    static void setScrollStep(int ms);

    PictureBox *StatusBar1 = nullptr;
    QFrame *Rect = nullptr; // the hover frame over a label
    QList<ClickLabel *> Panel1;

    void Panel1_Click(int index);
    void Panel1_MouseDown(int Index, int Button);
    void Panel1_MouseMove(int Index);
    void Panel1_MouseUp();
    void ResetPanelColors();
    void StatusBar1_MouseMove();
    // Whether the pointer leaving watched leaves the strip's labels.
    bool holdsLabel(QObject *watched) const;

    QString caption() const;
    void setCaption(const QString &text);
    void setPanelText(int index, const QString &text);
    // After a resize: the frame on its label, the panels in their rooms,
    // the status text cut again.
    void placeAfterResize();
    // The status panel and the task counter each in their own room.
    void placeStatusPanels();
    // The smallest share of the window that holds each label's caption.
    double smallestWidthRatio() const;
    static frmAdviser::ServiceBox adviserServiceBox();

private:
    frmMain &m_w;
    int m_frameLabel = -1; // the label the hover frame was last put over
};
