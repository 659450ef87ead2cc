#include "mainwindow/ui/frmMain.h"

#include "core/Activity.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "mainwindow/SpokenSummaries.h"
#include "navigation/ZoomDispatch.h"
#include "platform/Dialogs.h"
#include "platform/Sleep.h"
#include "platform/Speech.h"
#include "platform/Twips.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/PictureBox.h"
#include "portfolio/PortfolioSheets.h"
#include "portfolio/StockSetNames.h"
#include "retrieval/MarketFetch.h"
#include "retrieval/PriceFetch.h"
#include "retrieval/SymbolFetch.h"
#include "transport/UpdateRun.h"
#include "transport/SocketFetch.h"
#include "retrieval/ui/Options.h"
#include "services/Adviser.h"
#include "services/MailJobs.h"
#include "services/ui/frmSpeech.h"
#include "sheets/ColLayout.h"
#include "sheets/market/AnalystActions.h"
#include "sheets/market/BigMovers.h"
#include "sheets/market/FundPages.h"
#include "sheets/market/IpoCalendars.h"
#include "sheets/market/IpoLists.h"
#include "sheets/market/UsIndices.h"
#include "sheets/market/WorldMarkets.h"
#include "sheets/symbol/EarningsSheets.h"
#include "sheets/symbol/Statements.h"

#include <QScopeGuard>
#include <QAction>
#include <QComboBox>
#include <QLabel>

// Operations of the sheets, the set menu and the fetch routines: the window
// answers each through the part of the program that owns it.
void frmMain::FG_Coverage()
{
    ::FG_Coverage(FillTarget::MainGrid);
}
void frmMain::FG_ABS() { ::FG_ABS(FillTarget::MainGrid); }
void frmMain::FG_AIS() { ::FG_AIS(FillTarget::MainGrid); }

void frmMain::mnuUpdate_Click(int Index)
{
    switch (Index) {
    case 0: pressUpdateFor(RunCovers::WholeSet); break;
    case 1: pressUpdateFor(RunCovers::SelectedStock); break;
    default:
        // Hang-up: there is no dial-up connection to end here.
        break;
    }
}
void frmMain::pressUpdateFor(RunCovers covers)
{
    // Read by the run that this press starts; a press that stops a run
    // leaves nothing behind for the next one.
    m_nextRunCovers = covers;
    const auto reset = qScopeGuard([this] { m_nextRunCovers = RunCovers::WholeSet; });
    Picture1_Click(0);
}
void frmMain::Ticker_Market_News() {}
void frmMain::FixLayOut()
{
    ::FixLayOut(*FGModel);
}
void frmMain::LoadSets()
{
    // Not made yet: its making reads them.
    if (mnuSet.made().isEmpty())
        return;
    const QStringList names = StockSet::namesOf(short(SetNameCount));
    for (int n = 0; n < SetNameCount; ++n) {
        const QString &name = names[n];
        mnuSet[n]->setData(name);
        mnuSet[n]->setText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}
void frmMain::FG_Portfolio_All() { ::FG_Portfolio_All(FillTarget::MainGrid); }
void frmMain::FG_PortfolioLog() { ::FG_PortfolioLog(FillTarget::MainGrid); }
void frmMain::Parse_US() { ::Parse_US(); }
void frmMain::FG_EC() { ::FG_EC(); }
void frmMain::Zoom_FG()
{
    ZoomSheet(CurType);
}
void frmMain::FG_IPO_Price() { ::FG_IPO_Price(FillTarget::MainGrid); }
void frmMain::FG_IPO_Gain() { ::FG_IPO_Gain(FillTarget::MainGrid); }
void frmMain::FG_IPO_Loss() { ::FG_IPO_Loss(FillTarget::MainGrid); }
void frmMain::Pares_BR(const QString &FileName, const QString &Caption) { ::Pares_BR(FileName, Caption); }
void frmMain::FG_IPO_Last() { ::FG_IPO_Last(FillTarget::MainGrid); }
void frmMain::FG_IPO_News() { ::FG_IPO_News(FillTarget::MainGrid); }
void frmMain::FG_IPO_With() { ::FG_IPO_With(FillTarget::MainGrid); }
void frmMain::FG_WMarket() { ::FG_WMarket(FillTarget::MainGrid); }
void frmMain::SendErrorLog()
{
    activity().run(LongKind::Mail, [this] { ::SendErrorLog([this](const QString &text) { setPanelText(6, text); }); });
}
void frmMain::Speak(short Mode)
{
    const QString text = SpokenSummary(Mode);
    frmSpeech *speech = LoadSpeech(this);
    speech->lblWait->show();
    const int top = Twips::toPixelsY(Twips::fromPixelsY(NewsTicker1->y(), this) + 700, this);
    speech->move(mapToGlobal(QPoint(width() / 2 - speech->width() / 2, top)));
    speech->show();
    DoEvents();
    // The voice chosen in the settings window (loaded hidden when needed,
    // its list filled so that the stored voice is the one chosen).
    Options &options = LoadOptions();
    options.fillVoices();
    speechEngine().setVoiceMode(options.cobVoice->currentIndex() + 1);
    DoEvents();
    speech->speak(text);
    DoEvents();
    speech->lblWait->hide();
}
FlexGrid *frmMain::mainGrid()
{
    return FGModel;
}

QSize frmMain::gridViewSize() const
{
    return FG && FG->isVisible() ? FG->size() : QSize();
}
