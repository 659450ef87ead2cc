#pragma once

#include "mainwindow/ui/MainWindowLook.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray's icon and its menu: a double click updates, a click brings the
// window back, the menu repeats the Start menu's main items (each the
// command's own action, or an item of the tray's own caption triggering it).
class TrayController : public QObject
{
public:
    explicit TrayController(frmMain &window);

    void createTrayIcon();
    void TrayIcon1_Event10();
    void TrayIcon1_Event13();
    void TrayIcon1_Event14();

private:
    frmMain &m_w;
    Unseen<QSystemTrayIcon *> TrayIcon1; // nullptr where the desktop has no tray
    Unseen<QMenu *> mnuTrays;
    Unseen<QList<QAction *>> mnuTray;
};
