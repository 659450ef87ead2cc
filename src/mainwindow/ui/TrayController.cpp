#include "mainwindow/ui/TrayController.h"

#include "mainwindow/ui/frmMain.h"

#include "platform/ui/ResourcePictures.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

TrayController::TrayController(frmMain &window) : TrayIcon1(&window), mnuTrays(&window), mnuTray(&window), m_w(window)
{
}

void TrayController::createTrayIcon()
{
    mnuTrays = new QMenu(QStringLiteral("Tray"), &m_w);
    const char *const captions[] = {"Update", "-", "New Massage", "Tell It To Your Friend", "-",
                                    "Help", "About", "-", "Shut Down Brindlewick"};
    for (int i = 0; i < 9; ++i) {
        QAction *a = QLatin1String(captions[i]) == QLatin1String("-")
                         ? mnuTrays->addSeparator()
                         : mnuTrays->addAction(QString::fromLatin1(captions[i]));
        connect(a, &QAction::triggered, this, [this, i] { mnuTray_Click(i); });
        mnuTray << a;
    }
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
    m_w.toolbar().Picture1_Click(0);
}

void TrayController::TrayIcon1_Event13()
{
    if (m_w.isMinimized())
        m_w.showNormal();
}

void TrayController::TrayIcon1_Event14()
{
    mnuTrays->popup(QCursor::pos());
}

void TrayController::mnuTray_Click(int Index)
{
    switch (Index) {
    case 0: m_w.toolbar().Picture1_Click(0); break;
    case 2: m_w.menus().mnuEmail_Click(0); break;
    case 3: m_w.menus().mnuEmail_Click(1); break;
    case 5: m_w.menus().mnuHelp_Click(0); break;
    case 6: m_w.menus().mnuStart_Click(6); break;
    case 8: m_w.menus().mnuStart_Click(8); break;
    default: break;
    }
}
