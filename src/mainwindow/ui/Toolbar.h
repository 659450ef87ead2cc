#pragma once

#include "mainwindow/ui/MainWindowLook.h"

#include <QList>
#include <QObject>

class ClickLabel;
class PictureBox;
class QFrame;
class frmMain;

// The toolbar to the right of the working area: seven picture buttons,
// each with its caption under it, their pressed and hot faces, and what
// each runs.
class Toolbar : public QObject
{
public:
    explicit Toolbar(frmMain &window);

    QFrame *frmButtom = nullptr;
    QList<PictureBox *> Picture1;
    QList<ClickLabel *> lblDesc;
    bool ToolbarHot = false;

    void Picture1_Click(int index);
    void Picture1_MouseDown(int Index);
    void Picture1_MouseUp(int Index);
    void Picture1_MouseMove(int Index);
    // The pointer left the buttons: every face at rest again (the first
    // keeps its Stop face during a run).
    void restFaces();
    // The first button's caption: "Stop" during a run.
    QString updateCaption() const;
    // The pictures keep their size, each in the middle of the scaled bar
    // with its caption right under it.
    void placeButtons();

private:
    frmMain &m_w;
};
