/*
 * Builds the tray menu and, where the desktop has a tray, the tray icon. Its first entries are the
 * shared command actions themselves, so their captions and states follow the commands. The icon's
 * activation reasons are mapped to three handlers: a double click updates, a click restores the
 * window, and the context request pops up the menu.
 */
#include "mainwindow/ui/TrayController.h"

#include "mainwindow/ui/frmMain.h"

#include "core/ui/CommandActions.h"
#include "platform/ui/ResourcePictures.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

TrayController::TrayController(frmMain &window) : m_w(window), TrayIcon1(&window), mnuTrays(&window), mnuTray(&window)
{
}

void TrayController::createTrayIcon()
{
    mnuTrays = new QMenu(QStringLiteral("Tray"), &m_w);
    mnuTrays->setObjectName(QStringLiteral("mnuTrays"));
    // The first three are the commands' own actions (the first reads "Stop"
    // during a run); the others carry the tray's own captions.
    for (Command shared : {Command::Update, Command::NewMessage, Command::TellFriend}) {
        // The separator goes before NewMessage only, which sets Update apart. It is also appended
        // to mnuTray so that the list keeps the menu's order.
        if (shared == Command::NewMessage)
            mnuTray << mnuTrays->addSeparator();
        mnuTrays->addAction(commands().action(shared));
        // The command's own action is added, so its caption (for example "Stop" during a run) and
        // its enabled state show here unchanged.
        mnuTray << commands().action(shared);
    }
    mnuTray << mnuTrays->addSeparator();
    mnuTray << commands().addItem(mnuTrays, Command::Documentation, QStringLiteral("Help"));
    mnuTray << commands().addItem(mnuTrays, Command::About, QStringLiteral("About"));
    mnuTray << mnuTrays->addSeparator();
    mnuTray << commands().addItem(mnuTrays, Command::ShutDown, QStringLiteral("Shut Down Brindlewick"));
    // With no system tray, the menu is still made, but no icon is created.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    TrayIcon1 = new QSystemTrayIcon(ProgramIcon(), &m_w);
    TrayIcon1.made()->setToolTip(QStringLiteral("Double Click To Update"));
    connect(TrayIcon1.made(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::DoubleClick: TrayIcon1_Event10(); break;
        case QSystemTrayIcon::Trigger: TrayIcon1_Event13(); break;
        case QSystemTrayIcon::Context: TrayIcon1_Event14(); break;
        default: break;
        }
    });
    TrayIcon1.made()->show();
}

void TrayController::TrayIcon1_Event10()
{
    commands().trigger(Command::Update);
}

void TrayController::TrayIcon1_Event13()
{
    // A click restores only a minimized window; a window that is shown normally is left as it is.
    if (m_w.isMinimized())
        m_w.showNormal();
}

void TrayController::TrayIcon1_Event14()
{
    // The context menu opens at the pointer's screen position.
    mnuTrays->popup(QCursor::pos());
}
