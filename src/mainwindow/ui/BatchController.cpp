// The main window's part in the batch update: the Update command's run and
// its stop, the auto-update timer, and the table that ties each update box
// to its fetch routine.
#include "mainwindow/ui/BatchController.h"

#include "mainwindow/ui/frmMain.h"

#include "core/Activity.h"
#include "core/UpdateGuard.h"
#include "core/ui/BarSkin.h"
#include "core/ui/CommandActions.h"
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

#include <QScopeGuard>

BatchController::BatchController(frmMain &window) : m_w(window)
{
    Timer1 = new QTimer(&m_w);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, &BatchController::Timer1_Timer);
    Timer1->start();
    // Update stops the run under way; with none, it starts one.
    commands().define(Command::Update, this, [this](const CommandArg &) {
        if (runActive())
            StopUpdate();
        else
            UpdateAll();
    });
    commands().define(Command::StopUpdate, this, [this](const CommandArg &) { StopUpdate(); });
    commands().define(Command::UpdateSelectedStock, this,
                      [this](const CommandArg &) { pressUpdateFor(RunCovers::SelectedStock); });
    // A running minute goes on: the settings form calls this each time it loads.
    setUpdateTimerHook([this](bool on) {
        if (!on)
            Timer1->stop();
        else if (!Timer1->isActive())
            Timer1->start();
    });
}

BatchController::~BatchController()
{
    // The settings form outlives this window: its hook must not call it.
    setUpdateTimerHook(nullptr);
}

void BatchController::UpdateAll()
{
    ::UpdateAll(batchTable(), batchServices(), m_nextRunCovers);
}

void BatchController::StopUpdate()
{
    ::StopUpdate();
    emit m_w.stopRequested();
}

bool BatchController::runActive() const
{
    // A stopped run still passing its last boxes is not: the button then
    // asks for a new run, which is refused until the stopped one has ended.
    return updateRunning();
}

void BatchController::pressUpdateFor(RunCovers covers)
{
    // Read by the run that this press starts; a press that stops a run
    // leaves nothing behind for the next one.
    m_nextRunCovers = covers;
    const auto reset = qScopeGuard([this] { m_nextRunCovers = RunCovers::WholeSet; });
    commands().trigger(Command::Update);
}

BatchServices BatchController::batchServices() const
{
    BatchServices services;
    services.checkConnection = [] { return CheckConnection(); };
    services.boxTicked = OptionsBoxTicked;
    services.sendFeedback = sendFeedbackMail;
    return services;
}

BatchTable BatchController::batchTable() const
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
    for (int i = 0; i < fundKeys().size(); ++i) {
        const QString key = fundKeys()[i];
        table[61 + i] = [key](UpdateRun &run) { Update_Funds(run, key); };
    }
    for (short i = 0; i < 5; ++i)
        table[83 + i] = [i](UpdateRun &run) { Update_SplitCal(run, i); };
    for (int box = FirstBigMoversBox; box <= LastBigMoversBox; ++box) {
        const BigMoversReport r = bigMoversReportOfBox(box);
        table[box] = [r](UpdateRun &run) { UpdateBigMovers(run, r.report, r.code, r.exchange, r.title); };
    }
    return table;
}

void BatchController::Timer1_Timer()
{
    AutoUpdateTick([] { return CheckConnection(); }, [this] {
        if (!runActive())
            commands().trigger(Command::Update);
    });
}
