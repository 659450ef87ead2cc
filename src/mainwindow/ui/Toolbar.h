#pragma once

#include "mainwindow/ui/MainWindowLook.h"

#include <QList>
#include <QObject>

class ClickLabel;
class PictureBox;
class QFrame;
class QPoint;
class frmMain;

// The toolbar to the right of the working area: seven picture buttons,
// each with its caption under it, their pressed and hot faces, and the
// command each triggers (the first one's caption and face follow the
// Update command: "Stop" and the running face during a run).
class Toolbar : public QObject
{
public:
    explicit Toolbar(frmMain &window);

    bool ToolbarHot = false;

    void Picture1_Click(int index);
    void Picture1_MouseDown(int Index);
    void Picture1_MouseUp(int Index);
    void Picture1_MouseMove(int Index);
    // The pointer left the buttons: every face at rest again (the first
    // keeps its Stop face during a run).
    void restFaces();
    // The first button's look: "Stop" with the running face, or at rest.
    void showRunning(bool running);
    // The pictures keep their size, each in the middle of the scaled bar
    // with its caption right under it.
    void placeButtons();
    // Whether watched is the bar itself (the pointer over it rests the faces).
    bool isBar(const QObject *watched) const;
    // The smallest shares of the designed size (rx, ry) at which every
    // picture and caption still fits its step.
    void fitSmallest(double &rx, double &ry) const;

private:
    bool running() const;

    frmMain &m_w;
    QFrame *frmButtom = nullptr;
    QList<PictureBox *> Picture1;
    QList<ClickLabel *> lblDesc;
};
