#pragma once

#include "mainwindow/ui/MainWindowLook.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray's icon and its menu: a double click updates, a click brings the
// window back, the menu repeats the Start menu's main items.
class TrayController : public QObject
{
public:
    explicit TrayController(frmMain &window);

    Unseen<QSystemTrayIcon *> TrayIcon1; // nullptr where the desktop has no tray
    Unseen<QMenu *> mnuTrays;
    Unseen<QList<QAction *>> mnuTray;

    void createTrayIcon();
    void TrayIcon1_Event10();
    void TrayIcon1_Event13();
    void TrayIcon1_Event14();
    void mnuTray_Click(int Index);

private:
    frmMain &m_w;
};
