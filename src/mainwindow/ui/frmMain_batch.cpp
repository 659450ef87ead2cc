// The main window's part in the batch update: the toolbar's faces and its
// first button, the auto-update timer, the tray icon, and the table that
// ties each update box to its fetch routine.
#include "mainwindow/ui/frmMain.h"

#include "core/Connection.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "platform/Sleep.h"
#include "navigation/NodeDispatcher.h"
#include "transport/UpdateRun.h"
#include "sheets/market/PriceSheet.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"
#include "retrieval/AutoUpdate.h"
#include "retrieval/MarketFetch.h"
#include "retrieval/PriceFetch.h"
#include "retrieval/SymbolFetch.h"
#include "retrieval/ui/Options.h"
#include "services/Adviser.h"
#include "sheets/market/FundPages.h"
#include "sheets/symbol/Profile.h"
#include "sheets/market/IpoCalendars.h"
#include "sheets/market/SplitCalendars.h"
#include "sheets/market/UsIndices.h"
#include "sheets/market/WorldMarkets.h"
#include "sheets/market/IpoLists.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

// Swaps the pressed button's face to the B2 picture; MouseUp puts back B1, the same face
// setRunningLook gives the idle Update button.
void frmMain::Picture1_MouseDown(int Index)
{
    Picture1[Index]->setPicture(LoadResPicture(QStringLiteral("B2")));
}

void frmMain::Picture1_MouseUp(int Index)
{
    Picture1[Index]->setPicture(LoadResPicture(QStringLiteral("B1")));
}

void frmMain::Picture1_MouseMove(int Index)
{
    // While the first button reads Stop, a hover leaves its face alone so the running face stays.
    // Otherwise only the first move with ToolbarHot false loads B3, so the picture is not reloaded
    // on every mouse move.
    if (Index == 0 && lblDesc[0]->text() == QLatin1String("Stop"))
        return;
    if (!ToolbarHot) {
        Picture1[Index]->setPicture(LoadResPicture(QStringLiteral("B3")));
        ToolbarHot = true;
    }
}

// Reads the first label, which setRunningLook keeps at "Stop" or "Update".
QString frmMain::updateCaption() const
{
    return lblDesc[0]->text();
}

void frmMain::setRunningLook(bool running)
{
    // One caption serves both the toolbar label and the tray menu's first entry. The tray entries
    // are empty until createTrayIcon has run, hence the guard.
    const QString caption = running ? QStringLiteral("Stop") : QStringLiteral("Update");
    lblDesc[0]->setText(caption);
    if (!mnuTray.isEmpty())
        mnuTray[0]->setText(caption);
    Picture1[0]->setPicture(LoadResPicture(running ? QStringLiteral("B4") : QStringLiteral("B1")));
}

void frmMain::enableSetControls(bool enabled)
{
    // std::exchange stores the new value and returns the old one, so a repeated call with the same
    // value returns early; e.g. enabling twice touches the three controls only once.
    if (std::exchange(m_setControlsEnabled, enabled) == enabled)
        return;
    Panel1[1]->setEnabled(enabled);
    mnuSets->setEnabled(enabled);
    Picture1[4]->setEnabled(enabled);
}

// The run's reach comes from m_nextRunCovers, which pressUpdateFor sets just for the press that
// starts this run.
void frmMain::UpdateAll()
{
    ::UpdateAll(*this, batchTable(), batchServices(), m_nextRunCovers);
}

// Bundles the connection check, the options box test and the feedback mailer as callables the
// batch run calls back into.
BatchServices frmMain::batchServices() const
{
    BatchServices services;
    services.checkConnection = [] { return CheckConnection(); };
    services.boxTicked = OptionsBoxTicked;
    services.sendFeedback = sendFeedbackMail;
    return services;
}

// The key is the update box number, and the numbers are not contiguous: 0–19, 50–58, 60, funds
// from 61, split calendars 83–87, 88, and the big-movers range.
BatchTable frmMain::batchTable() const
{
    // Boxes whose fetch routine is not part of this build stay empty and
    // are not counted.
    BatchTable table;
    table[0] = [](UpdateRun &run) { ::UpdateRec(run); };
    table[1] = [](UpdateRun &run) { UpdatePrices(run); };
    table[2] = [](UpdateRun &run) { UpdateNews(run); };
    table[3] = [](UpdateRun &run) { UpdateReport(run, QStringLiteral("ABS"), QStringLiteral("   Updating Annual Balance Sheet...")); };
    table[4] = [](UpdateRun &run) { UpdateReport(run, QStringLiteral("AIS"), QStringLiteral("   Updating Annual Income Statement...")); };
    table[5] = [](UpdateRun &run) { UpdateEE(run); };
    table[6] = [](UpdateRun &run) { ::UpdateQR(run); };
    table[7] = [](UpdateRun &run) { ::UpdateIT(run); };
    table[8] = [](UpdateRun &run) { ::UpdateOptions(run); };
    table[9] = [](UpdateRun &run) { Update_Splits(run); };
    table[10] = [](UpdateRun &run) { Update_UpgradeHistory(run); };
    table[11] = [](UpdateRun &run) { Update_DowngradeHistory(run); };
    table[12] = [](UpdateRun &run) { Update_Momentum(run); };
    table[13] = [](UpdateRun &run) { Update_BrokerReports(run); };
    table[14] = [](UpdateRun &run) { Update_Profile(run); };
    table[88] = [](UpdateRun &run) { Update_SI(run); };
    table[15] = [](UpdateRun &run) { ::UpdateSurp(run); };
    table[16] = [](UpdateRun &run) { ::UpdateWinners(run); };
    table[17] = [](UpdateRun &run) { UpdateLosers(run); };
    table[18] = [](UpdateRun &run) { ::UpdateUpDown(run); };
    table[19] = [](UpdateRun &run) { ::UpdateAdvise(run); };
    table[50] = [](UpdateRun &run) { Update_US(run); };
    table[51] = [](UpdateRun &run) { Update_WMarket(run); };
    table[52] = [](UpdateRun &run) { Update_IPO_Last(run); };
    table[53] = [](UpdateRun &run) { Update_IPO_News(run); };
    table[54] = [](UpdateRun &run) { Update_IPO_Gain(run); };
    table[55] = [](UpdateRun &run) { Update_IPO_Loss(run); };
    table[56] = [](UpdateRun &run) { Update_IPO_Reg(run); };
    table[57] = [](UpdateRun &run) { ::Update_IPO_Price(run); };
    table[58] = [](UpdateRun &run) { Update_IPO_With(run); };
    table[60] = [](UpdateRun &run) { ::Update_OptSum(run); };
    // Each lambda captures its own copy of the key. For example, the third fund key (i = 2) lands
    // on box 63.
    for (int i = 0; i < fundKeys().size(); ++i) {
        const QString key = fundKeys()[i];
        table[61 + i] = [key](UpdateRun &run) { Update_Funds(run, key); };
    }
    // Yields boxes 83 to 87, each passing its calendar number 0–4.
    for (short i = 0; i < 5; ++i)
        table[83 + i] = [i](UpdateRun &run) { Update_SplitCal(run, i); };
    // The range is inclusive at both ends, and each box's report details are copied into its
    // lambda.
    for (int box = FirstBigMoversBox; box <= LastBigMoversBox; ++box) {
        const BigMoversReport r = bigMoversReportOfBox(box);
        table[box] = [r](UpdateRun &run) { UpdateBigMovers(run, r.report, r.code, r.exchange, r.title); };
    }
    return table;
}

// Pressing the first button while a run is active would stop it, so the timer presses it only when
// no run is under way.
void frmMain::Timer1_Timer()
{
    AutoUpdateTick([] { return CheckConnection(); }, [this] {
        if (!runActive())
            Picture1_Click(0);
    });
}

void frmMain::createTrayIcon()
{
    // Separators are stored in mnuTray too, so mnuTray[i] matches captions[i] and the index
    // mnuTray_Click receives. The menu is built even when there is no tray, which setRunningLook
    // relies on for entry 0.
    mnuTrays = new QMenu(QStringLiteral("Tray"), this);
    const char *const captions[] = {"Update", "-", "New Massage", "Tell It To Your Friend", "-",
                                    "Help", "About", "-", "Shut Down Brindlewick"};
    for (int i = 0; i < 9; ++i) {
        QAction *a = QLatin1String(captions[i]) == QLatin1String("-")
                         ? mnuTrays->addSeparator()
                         : mnuTrays->addAction(QString::fromLatin1(captions[i]));
        connect(a, &QAction::triggered, this, [this, i] { mnuTray_Click(i); });
        mnuTray << a;
    }
    // Without a system tray the menu exists, but no icon is created.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    TrayIcon1 = new QSystemTrayIcon(ProgramIcon(), this);
    TrayIcon1->setToolTip(QStringLiteral("Double Click To Update"));
    // Double click starts or stops an update, a single click restores a minimized window, and the
    // context click pops up the menu.
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::DoubleClick: TrayIcon1_Event10(); break;
        case QSystemTrayIcon::Trigger: TrayIcon1_Event13(); break;
        case QSystemTrayIcon::Context: TrayIcon1_Event14(); break;
        default: break;
        }
    });
    TrayIcon1->show();
}

void frmMain::TrayIcon1_Event10()
{
    Picture1_Click(0);
}

void frmMain::TrayIcon1_Event13()
{
    // A click does nothing unless the window is minimized.
    if (isMinimized())
        showNormal();
}

void frmMain::TrayIcon1_Event14()
{
    mnuTrays->popup(QCursor::pos());
}

void frmMain::mnuTray_Click(int Index)
{
    // Indexes 1, 4 and 7 are separators and fall to the default. Indexes 6 and 8 are passed on to
    // mnuStart_Click with the same number.
    switch (Index) {
    case 0: Picture1_Click(0); break;
    case 2: mnuEmail_Click(0); break;
    case 3: mnuEmail_Click(1); break;
    case 5: mnuHelp_Click(0); break;
    case 6: mnuStart_Click(6); break;
    case 8: mnuStart_Click(8); break;
    default: break;
    }
}
