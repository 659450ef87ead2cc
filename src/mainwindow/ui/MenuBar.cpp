// The menus of the label menu bar: the Start menu with its Update, Email,
// Setting and Help submenus, the set menu, Reports and Consultation.
#include "mainwindow/ui/MenuBar.h"

#include "mainwindow/ui/frmMain.h"

#include "core/Activity.h"
#include "core/ui/CommandActions.h"
#include "core/SharedState.h"
#include "core/StockSet.h"
#include "core/UpdateGuard.h"
#include "portfolio/StockSetNames.h"
#include "reports/Reports.h"
#include "reports/ui/ReportCommands.h"
#include "sheets/market/MarketLists.h"
#include "services/MailJobs.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/ui/DimScreen.h"
#include "core/ui/frmSplash.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "core/Version.h"
#include "retrieval/ui/Options.h"
#include "services/ui/GRP.h"
#include "services/ui/Thanks.h"
#include "services/ui/frmEmail.h"
#include "services/ui/frmSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QAction>
#include <QMenu>

namespace {
struct HelpTopic
{
    const char *caption;
    int context; // 0: no help page
};
const HelpTopic HelpTopics[] = {{"Documentation", 1001},   {"Getting Started", 1012},
                                {"How To..", 1011},        {"References", 1013},
                                {"Keyboard Shortcut", 1009}, {"Tecnical Support or Questions", 1008},
                                {"-", 0},                  {"Relax", 0}};
const char *const SettingPages[] = {"Daily Consulting", "Stock Data",   "Market Data",            "Funds",
                                    "Voice Option",     "Network Setting", "Brindlewick Preferences"};
} // namespace

MenuBar::MenuBar(frmMain &window)
    : m_w(window), mnuStart(&window), mnuStartItems(&window), mnuEmail(&window), mnuSetting(&window),
      mnuHelp(&window), mnuUpdateMenu(&window), mnuUpdate(&window), mnuConsMenu(&window), mnuCons(&window),
      mnuReports(&window), mnuReport(&window), mnuSets(&window), mnuSet(&window)
{
    commands().define(Command::NewMessage, this, [this](const CommandArg &) { mnuEmail_Click(0); });
    commands().define(Command::TellFriend, this, [this](const CommandArg &) { mnuEmail_Click(1); });
    commands().define(Command::SendErrorLog, this, [this](const CommandArg &) { SendErrorLog(); });
    commands().define(Command::Documentation, this, [this](const CommandArg &) { mnuHelp_Click(0); });
    commands().define(Command::Relax, this, [this](const CommandArg &) { mnuHelp_Click(7); });
    commands().define(Command::About, this, [this](const CommandArg &) { mnuStart_Click(6); });
    commands().define(Command::ShutDown, this, [this](const CommandArg &) { mnuStart_Click(8); });
    defineReportCommands();
}

void MenuBar::popupStart(const QPoint &at)
{
    mnuStart->popup(at);
}

void MenuBar::popupSets(const QPoint &at)
{
    mnuSets->popup(at);
}

void MenuBar::popupReports(const QPoint &at)
{
    mnuReports->popup(at);
}

void MenuBar::createStartMenu()
{
    mnuStart = new QMenu(QStringLiteral("Start"), &m_w);
    mnuStart->setObjectName(QStringLiteral("mnuStarts"));

    mnuUpdateMenu = new QMenu(QStringLiteral("U&pdate"), &m_w);
    mnuUpdateMenu->setObjectName(QStringLiteral("mnuUpdate"));
    // The whole group's Update is the Update button's command; there is no item 2.
    mnuUpdate << commands().addItem(mnuUpdateMenu, Command::Update, QStringLiteral("Update Selected Group"));
    QAction *selected = commands().action(Command::UpdateSelectedStock);
    selected->setText(QStringLiteral("Update Selected Stock"));
    mnuUpdateMenu->addAction(selected);
    mnuUpdate << selected << nullptr << mnuUpdateMenu->addSeparator() << mnuUpdateMenu->addAction(QStringLiteral("Hang-up"));
    // "Hang-up" is offered only while a connection is up.
    connect(mnuUpdateMenu, &QMenu::aboutToShow, this, [this] { mnuStart_Click(0); });

    mnuEmail = new QMenu(QStringLiteral("&Email"), &m_w);
    const char *const mailItems[] = {"New Massage", "Tell It To Your Friend", "Bug Report",
                                     "Send Error Log To Pellor", "Send Feedback To Pellor", "Technical Support "};
    // New message, the invitation and the error log are commands of their own (the tray has the first two).
    const Command mailCommands[] = {Command::NewMessage, Command::TellFriend, Command::NewMessage, Command::SendErrorLog};
    for (int i = 0; i < 6; ++i) {
        if (i == 0 || i == 1 || i == 3) {
            QAction *a = commands().action(mailCommands[i]);
            a->setText(QString::fromLatin1(mailItems[i]));
            mnuEmail->addAction(a);
            continue;
        }
        QAction *a = mnuEmail->addAction(QString::fromLatin1(mailItems[i]));
        connect(a, &QAction::triggered, this, [this, i] { mnuEmail_Click(i); });
    }
    mnuSetting = new QMenu(QStringLiteral("&Setting"), &m_w);
    for (int i = 0; i < 7; ++i) {
        QAction *a = mnuSetting->addAction(QString::fromLatin1(SettingPages[i]));
        connect(a, &QAction::triggered, this, [this, i] { mnuSetting_Click(i); });
    }
    mnuHelp = new QMenu(QStringLiteral("&Help"), &m_w);
    for (int i = 0; i < 8; ++i) {
        if (QLatin1String(HelpTopics[i].caption) == QLatin1String("-")) {
            mnuHelp->addSeparator();
            continue;
        }
        if (i == 0 || i == 7) { // the documentation (the tray's Help) and F9's Relax are commands
            QAction *a = commands().action(i == 0 ? Command::Documentation : Command::Relax);
            a->setText(QString::fromLatin1(HelpTopics[i].caption));
            mnuHelp->addAction(a);
            continue;
        }
        QAction *a = mnuHelp->addAction(QString::fromLatin1(HelpTopics[i].caption));
        connect(a, &QAction::triggered, this, [this, i] { mnuHelp_Click(i); });
    }

    mnuStartItems = QList<QAction *>(9, nullptr);
    mnuStartItems[0] = mnuStart->addMenu(mnuUpdateMenu);
    mnuStartItems[1] = mnuStart->addSeparator();
    mnuStartItems[2] = mnuStart->addMenu(mnuEmail);
    mnuStartItems[4] = mnuStart->addMenu(mnuSetting);
    mnuStartItems[5] = mnuStart->addMenu(mnuHelp);
    // About and Shut Down are commands (the tray has them, Alt+X shuts down).
    QAction *about = commands().action(Command::About);
    about->setText(QStringLiteral("&About Brindlewick"));
    QAction *shutDown = commands().action(Command::ShutDown);
    shutDown->setText(QStringLiteral("Sh&ut Down  (Alt X)"));
    mnuStart->addAction(about);
    mnuStartItems[6] = about;
    mnuStartItems[7] = mnuStart->addSeparator();
    mnuStart->addAction(shutDown);
    mnuStartItems[8] = shutDown;
}

void MenuBar::mnuStart_Click(int Index)
{
    switch (Index) {
    case 0:
        // There is no dial-up connection here to hang up.
        mnuUpdate[4]->setEnabled(false);
        break;
    case 6:
        // About: the splash window, modal over the main window.
        ShowAbout(&m_w);
        break;
    case 8:
        // Shut down, after the question when the user asked for one.
        if (!(QueryValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Pellor\\Brindlewick5\\"),
                         QStringLiteral("ShutDown"))
              == 0)) {
            DimForm(&m_w);
            const int answer = MsgBox(QStringLiteral("Do you realy want to quit Brindlewick?"),
                                      Msg::YesNo + Msg::Question, QStringLiteral("Shut Down Brindlewick"));
            if (answer != Msg::Yes) {
                ResetScreen();
                return;
            }
        }
        m_w.ExitApp();
        break;
    default:
        break;
    }
}

void MenuBar::mnuSetting_Click(int Index)
{
    SaveSetting(QStringLiteral("FrmNav"), QString::number(Index));
    emit m_w.settingsRequested(Index);
    ShowOptions(&m_w, m_w.ticker().top(), Index);
}

void MenuBar::mnuHelp_Click(int Index)
{
    if (Index < 0 || Index > 7)
        return;
    if (Index == 7) {
        ShowGRP(); // "Relax"
        return;
    }
    if (HelpTopics[Index].context != 0)
        OpenHelpTopic(HelpTopics[Index].context, DataDir);
}

void MenuBar::mnuEmail_Click(int Index)
{
    const int tickerTop = m_w.ticker().top();
    switch (Index) {
    case 0:
    case 1:
    case 2: {
        frmEmail *mail = ShowEmail(&m_w, tickerTop);
        if (Index == 1) {
            mail->txtSubject->setText(QStringLiteral("You have to try it!"));
            mail->txtBody->setPlainText(
                QStringLiteral("Hi,\r\nI find this private adviser amazing!\r\nYou must try it, download it from: \"")
                + QString::fromLatin1(UpgradeArchiveUrl) + QStringLiteral("\" or, go to \"")
                + QString::fromLatin1(HomePageUrl) + QStringLiteral("\".\r\n\r\nRegards"));
        } else if (Index == 2) {
            mail->txtSubject->setText(QStringLiteral("I would like to report on bug!"));
            mail->txtToEmail->setText(QString::fromLatin1(SupportAddress));
            mail->txtBody->setPlainText(QStringLiteral("Hello, I'm using ") + QString::fromLatin1(TrademarkText)
                                        + QStringLiteral(". \r\n"));
            mail->chkError->setChecked(true);
            mail->chkError->setVisible(true);
        }
        break;
    }
    case 3: SendErrorLog(); break;
    case 4: ShowThanks(); break;
    case 5: ShowSupport(&m_w, tickerTop); break;
    default: break;
    }
}

void MenuBar::SendErrorLog()
{
    activity().run(LongKind::Mail, [this] { ::SendErrorLog([this](const QString &text) { m_w.setPanelText(6, text); }); });
}

void MenuBar::mnuUpdate_Click(int Index)
{
    // Item 4, Hang-up: there is no dial-up connection to end here.
    if (Index == 0 || Index == 1)
        mnuUpdate[Index]->trigger();
}

void MenuBar::createReportsMenu()
{
    const char *const captions[] = {"HTML", "Tab Delimited Text", "Comma Delimited Text", "Quicken Pre 5.0",
                                    "Quicken  5.0 Or Later", "MetaStock", "Quote Link", "Prodigy Quotetrack", "Excel",
                                    "Microsoft Money", "Access ", "Word", "Oracle", "SQL Server", "Microsoft Mail",
                                    "Clipboard", "XML"};
    mnuReports = new QMenu(QStringLiteral("Reports"), &m_w);
    for (int i = 0; i < 17; ++i) {
        QAction *a = mnuReports->addAction(QString::fromLatin1(captions[i]));
        a->setEnabled(i == 16);
        connect(a, &QAction::triggered, this, [this, i] { mnuReport_Click(i); });
        mnuReport << a;
    }
    connect(mnuReports, &QMenu::aboutToShow, this, &MenuBar::mnuReports_Click);
}

void MenuBar::mnuReports_Click()
{
    static const QStringList symbolSheets = {"ABS", "AIS", "QR", "IT", "EC", "ER", "EH", "EG", "Call", "Put", "SI"};
    for (int i = 0; i < mnuReport.size(); ++i) {
        bool on = false;
        if (CurType == QLatin1String("Current"))
            on = i <= 8 || i == 15 || i == 16;
        else if (symbolSheets.contains(CurType))
            on = i == 0;
        mnuReport[i]->setEnabled(on);
    }
}

void MenuBar::mnuReport_Click(int Index)
{
    // By value: a selection made meanwhile is not followed.
    triggerReportCommand(Index, CurType, CurSymbol);
}

void MenuBar::createConsultationMenu()
{
    // The items carry check marks only: choosing one runs nothing.
    const char *const captions[] = {"Stock Prices", "Top 25  Earnings Surprises", "Percentage Winners",
                                    "Percentage Losers ", "Largest % Gain In Price ", "Largest % Loss In Price",
                                    "Largest % Gain In Volume", "Largest % Loss In Volume", "52 Week Price Highs ",
                                    "52 Week Price Lows", "Most Actives Stock  ", "Upgrades", "Downgrades",
                                    "Coverage Initiated", "Broad Market Overviews ",
                                    "Most Recent Corporate Earnings Releases "};
    mnuConsMenu = new QMenu(QStringLiteral("Consultation"), &m_w);
    for (int i = 0; i < 16; ++i) {
        QAction *a = mnuConsMenu->addAction(QString::fromLatin1(captions[i]));
        a->setCheckable(true);
        a->setVisible(i < 14);
        mnuCons << a;
    }
    connect(mnuConsMenu, &QMenu::aboutToShow, this, &MenuBar::checkConsultationItem);
}

void MenuBar::checkConsultationItem()
{
    // Not made yet: its making puts the mark.
    const QList<QAction *> &items = mnuCons.made();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == ConsultationShown);
}

void MenuBar::createSetMenu()
{
    mnuSets = new QMenu(QStringLiteral("Sets"), &m_w);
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
    commands().follow(mnuSets.made(), Command::Stocks);
}

void MenuBar::LoadSets()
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

void MenuBar::showSetMark()
{
    // Not made yet: its making puts the mark.
    if (CurSetNo < 0 || CurSetNo >= mnuSet.made().size())
        return;
    for (QAction *a : mnuSet.made())
        a->setChecked(false);
    mnuSet.made()[CurSetNo]->setChecked(true);
}

void MenuBar::showSetChoice()
{
    if (CurSetNo < 0 || CurSetNo >= SetNameCount)
        return;
    showSetMark();
    // Written only when it changes: every start chooses the stored set.
    // A choice that cannot be kept is said; the set is shown all the same.
    StoreSettings({{QStringLiteral("LastGroup"), QString::number(CurSetNo)}},
                  QStringLiteral("The next start shows the stock group shown before."));
}

void MenuBar::mnuSet_Click(short index)
{
    // A stored set number out of range (a damaged "LastGroup") means set 0.
    if (index < 0 || index >= SetNameCount)
        index = 0;
    // The set's owner refuses while a run writes quotes into the records,
    // and keeps a set whose alert limits cannot be saved. The menu's mark
    // and the stored choice follow the set shown.
    sayFailure(stockSet().switchTo(index), QStringLiteral("Stock group not saved"));
}
