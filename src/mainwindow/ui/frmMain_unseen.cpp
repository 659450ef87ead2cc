// The parts of the main window its first paint does not show: the menus,
// the tray's icon, the window's icon and the dividers' cursors. They are
// made once the window has first been painted, or at the first use of any
// menu if that comes sooner, so that no key, click or caller ever finds one
// missing.
#include "mainwindow/ui/frmMain.h"

#include "core/SharedState.h"
#include "portfolio/StockSetNames.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"

#include <QAction>
#include <QMenu>

void frmMain::makeUnseenParts()
{
    if (m_unseenMade)
        return;
    m_unseenMade = true;
    setWindowIcon(ProgramIcon());
    for (PictureBox *divider : {picSplit2, Splitter})
        showRestingCursor(divider);
    createTickerMenu();
    createReportsMenu();
    createStartMenu();
    createConsultationMenu();
    checkConsultationItem();
    createTreeMenu();
    createSetMenu();
    createGridMenu();
    createTrayIcon();
    mnuTray[0]->setText(updateCaption());
}

void frmMain::showRestingCursor(PictureBox *divider)
{
    // Until then the making sets it.
    if (m_unseenMade)
        divider->setMouseIcon(LoadResCursor(103));
}

void frmMain::createSetMenu()
{
    mnuSets = new QMenu(QStringLiteral("Sets"), this);
    mnuSets->setObjectName(QStringLiteral("mnuSets"));
    for (int i = 0; i < SetNameCount; ++i) {
        QAction *a = mnuSets->addAction(QString());
        a->setCheckable(true);
        a->setChecked(i == 0);
        connect(a, &QAction::triggered, this, [this, i] { mnuSet_Click(short(i)); });
        mnuSet << a;
    }
    // What the start showed meanwhile: the sets' names and the set shown,
    // and no choice of another set while a run writes into this one.
    LoadSets();
    showSetMark();
    mnuSets->setEnabled(!runActive());
}
