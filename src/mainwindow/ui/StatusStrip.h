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
// a run sets as it shows its status. Each menu label triggers its command.
class StatusStrip : public QObject
{
public:
    explicit StatusStrip(frmMain &window);

    // How often a status text too wide for its panel moves on a character
    // (150 ms unless set; tests make it quick).
    static void setScrollStep(int ms);

    void Panel1_Click(int index);
    void Panel1_MouseDown(int Index, int Button);
    void Panel1_MouseMove(int Index);
    void Panel1_MouseUp();
    void ResetPanelColors();
    void StatusBar1_MouseMove();
    // Whether the pointer leaving watched leaves the strip's labels.
    bool holdsLabel(QObject *watched) const;
    // Nothing here is under the pointer: the hover frame goes.
    void hideHoverFrame();

    QString caption() const;
    void setCaption(const QString &text);
    void setPanelText(int index, const QString &text);
    // The set shown, on its label.
    void showSetName(const QString &name);
    QString setName() const;
    // After a resize: the frame on its label, the panels in their rooms,
    // the status text cut again.
    void placeAfterResize();
    // The status text cut again to its panel as it stands now.
    void refitStatusText();
    // The status panel and the task counter each in their own room.
    void placeStatusPanels();
    // The smallest shares of the designed size (rx, ry) at which each
    // label holds its caption.
    void fitSmallest(double &rx, double &ry) const;
    static frmAdviser::ServiceBox adviserServiceBox();

private:
    // The corner of label i, where its menu or window opens.
    QPoint labelCorner(int i) const;

    frmMain &m_w;
    PictureBox *StatusBar1 = nullptr;
    QFrame *Rect = nullptr; // the hover frame over a label
    QList<ClickLabel *> Panel1;
    int m_frameLabel = -1; // the label the hover frame was last put over
};
