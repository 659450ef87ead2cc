// Shut Down while the program is busy or another window is open. The
// program runs in a child process started as main() starts it, on a
// profile the test made, and the user shuts it down: while its Update
// waits for BOLT's quote, which the site never answers; or with each other
// window open, by Alt+X, the Start menu, the tray's menu or the close box,
// with and without "Confirm on exit". The process must end, releasing its
// single-instance lock, with the set file whole.
#include "support/MainWindowParts.h"
#include "app/Main.h"
#include "app/MainLoop.h"
#include "core/StockSet.h"
#include "core/DataDir.h"
#include "core/ErrorLog.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/SessionEnd.h"
#include "platform/SingleInstance.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/WidgetDialogs.h"
#include "platform/ui/WindowDisposal.h"
#include "portfolio/ui/Properties.h"
#include "portfolio/ui/StkSet.h"
#include "reports/ui/Zoom.h"
#include "retrieval/ui/Options.h"
#include "services/ui/News.h"
#include "services/ui/frmAdviser.h"
#include "services/ui/frmEmail.h"
#include "services/ui/frmSpeech.h"
#include "services/ui/frmSupport.h"
#include "retrieval/BatchRun.h"
#include "services/ui/GRP.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/Seed.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

const char *const ProgramArg = "--as-program";
const char *const QuitArg = "--quit-with"; // window, way, confirm
const char *const SessionArg = "--log-out";
const char *const BusyQuitArg = "--busy-quit";
const char *const EarlyLogOutArg = "--log-out-before-loop"; // handled, pending

// The file the test writes once the site has been asked for BOLT's quote.
QString pressNowFile()
{
    return DataDir + QStringLiteral("/press-alt-x");
}

// The names the program's settings and folders are found by; the program
// ends only when it is told to.
void nameTheProgram()
{
    QApplication::setOrganizationName(QStringLiteral("Pellor"));
    QApplication::setApplicationName(QStringLiteral("Brindlewick"));
    QApplication::setQuitOnLastWindowClosed(false);
}

// The program's application as main() makes it, every box taking its
// default answer.
struct ProgramApp
{
    ProgramApp(int &argc, char **argv) : app(argc, argv) { nameTheProgram(); installZoomWindows(); }
    QApplication app;
    ScriptedDialogs dialogs;
};

// The program as main() runs it, every box taking its default answer;
// every 50 ms once the main window shows, act takes the user's next step
// (user: the timer that paces them).
int runWithUser(int argc, char **argv, const std::function<void(frmMain *, QTimer &)> &act)
{
    ProgramApp program(argc, argv);
    QApplication &app = program.app;
    if (!Main())
        return 3;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, &app, [&] {
        frmMain *w = frmMain::instance();
        if (w && w->isVisible())
            act(w, user);
    });
    user.start(50);
    setOutermostLoopLevel(1);
    return app.exec();
}

// The program as main() runs it; the Update starts with a click on its
// toolbar button, and Alt+X comes while BOLT's quote is awaited.
int runAsProgram(int argc, char **argv)
{
    ProgramApp program(argc, argv);
    QApplication &app = program.app;
    if (!Main())
        return 3;
    // Two timers: a timer does not fire again while its own slot runs, and
    // the run goes on inside the click.
    QTimer clicker, presser;
    QObject::connect(&clicker, &QTimer::timeout, &app, [&] {
        frmMain *w = frmMain::instance();
        if (!w || !w->isVisible())
            return;
        clicker.stop();
        QTest::mouseMove(parts(w).Picture1()[0]);
        QTest::mouseClick(parts(w).Picture1()[0], Qt::LeftButton);
    });
    QObject::connect(&presser, &QTimer::timeout, &app, [&] {
        frmMain *w = frmMain::instance();
        if (!w || !QFile::exists(pressNowFile()))
            return;
        presser.stop();
        QTest::keyClick(w, Qt::Key_X, Qt::AltModifier);
    });
    clicker.start(20);
    presser.start(20);
    setOutermostLoopLevel(1);
    return app.exec();
}

// The user's click on a menu item where the menu shows it.
void clickItem(QMenu *menu, QAction *item)
{
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
}

QWidget *openWindow(frmMain *w, const QString &window)
{
    if (window == QLatin1String("news reader")) {
        QTest::keyClick(w, Qt::Key_O, Qt::AltModifier); // just opened
        return newsWindow();
    }
    if (window == QLatin1String("speech"))
        return LoadSpeech(w)->show(), speechWindow();
    if (window == QLatin1String("zoom")) {
        w->grid().FG_Current(); // the price sheet, zoomed with the toolbar's button
        QTest::mouseMove(parts(w).Picture1()[3]);
        QTest::mouseClick(parts(w).Picture1()[3], Qt::LeftButton);
        return nullptr;
    }
    if (window == QLatin1String("properties"))
        return ShowProperties(w, stockSet().refOf(0));
    if (window == QLatin1String("adviser"))
        return ShowAdviser(w, 0, {}), adviserWindow();
    if (window == QLatin1String("mail"))
        return ShowEmail(w, 0);
    if (window == QLatin1String("support"))
        return ShowSupport(w, 0), supportWindow();
    if (window == QLatin1String("set editor"))
        return ShowStkSet(w), setEditor();
    if (window == QLatin1String("relax")) {
        // The ripple started with the user's click on "Start", from an
        // event of its own.
        ShowGRP();
        QTimer::singleShot(0, w, [] {
            if (GRP *relax = relaxWindow())
                QTest::mouseClick(relax->Command1, Qt::LeftButton);
        });
        return relaxWindow();
    }
    if (window == QLatin1String("options")) {
        // Modal: its own loop runs from here on.
        QTimer::singleShot(0, w, [w] { ShowOptions(w, 0); });
        return nullptr;
    }
    return w;
}

// The program as main() runs it, with real message boxes: once its window
// shows, the other window opens, and then the user shuts down the way the
// test names. A question box is answered with Enter.
int quitAsProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    nameTheProgram();
    const QString window = QString::fromLocal8Bit(argv[2]);
    const QString way = QString::fromLocal8Bit(argv[3]);
    WidgetDialogs dialogs;
    setDialogHandler(&dialogs);
    installZoomWindows();
    if (!Main())
        return 3;
    // Boxes are answered by a timer of their own: a timer does not fire
    // again while its own slot runs, and the question opens inside one.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &app, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start(50);
    int step = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, &app, [&] {
        frmMain *w = frmMain::instance();
        if (!w || !w->isVisible())
            return;
        switch (step) {
        case 0:
            openWindow(w, window);
            ++step;
            break;
        case 1: {
            // Once the other window shows.
            bool shown = window == QLatin1String("none");
            for (QWidget *top : QApplication::topLevelWidgets())
                shown = shown || (top != w && top->isVisible() && !qobject_cast<QMenu *>(top));
            if (!shown)
                return;
            ++step;
            if (way == QLatin1String("Alt+X")) {
                // Over the main window: in the Relax window Alt+X is its
                // own "E&xit".
                if (window == QLatin1String("relax"))
                    QApplication::setActiveWindow(w);
                QTest::keyClick(w, Qt::Key_X, Qt::AltModifier);
            } else if (way == QLatin1String("Start menu")) {
                QTest::mouseMove(parts(w).Panel1()[0]);
                QTest::mouseClick(parts(w).Panel1()[0], Qt::LeftButton);
            } else if (way == QLatin1String("tray")) {
                w->tray().TrayIcon1_Event14(); // the tray icon's right click
            } else {
                w->close(); // the close box
            }
            break;
        }
        case 2:
            if (parts(w).mnuStart()->isVisible())
                clickItem(parts(w).mnuStart(), parts(w).mnuStartItems()[8]);
            else if (parts(w).mnuTrays()->isVisible())
                clickItem(parts(w).mnuTrays(), parts(w).mnuTray()[8]);
            ++step;
            break;
        default: break;
        }
    });
    user.start(50);
    setOutermostLoopLevel(1);
    return app.exec();
}

// The file the program writes once a rating is kept in memory only (its
// save failed on a full disk) and the disk has room again.
QString limitKeptFile()
{
    return DataDir + QStringLiteral("/limit-kept");
}

// The program as main() runs it; the run's rating of the first stock comes
// while the disk is full, then the disk is freed. The test logs out.
int logOutAsProgram(int argc, char **argv)
{
    return runWithUser(argc, argv, [](frmMain *w, QTimer &user) {
        user.stop();
        bool saved = true;
        {
            FileSizeLimit full(1024);
            saved = stockSet().setRating(QStringLiteral("IBM"), 3.5f) && SaveStocks();
        }
        // A draft in the set editor, never confirmed: ACME removed.
        QTest::mouseClick(parts(w).Picture1()[4], Qt::LeftButton);
        if (StkSet *editor = setEditor(); editor && editor->lstStk->count() == 2) {
            const QRect acme = editor->lstStk->visualItemRect(editor->lstStk->item(1));
            QTest::mouseClick(editor->lstStk->viewport(), Qt::LeftButton, {}, acme.center());
            QTest::mouseClick(editor->lblAction[1], Qt::LeftButton);
        }
        QFile kept(limitKeptFile());
        if (!saved && kept.open(QIODevice::WriteOnly))
            kept.close();
    });
}

// The program as main() runs it, logged out once its main window shows:
// the log-out is handled before the main loop runs, or waits for it.
int logOutBeforeTheLoopAsProgram(int argc, char **argv)
{
    ProgramApp program(argc, argv);
    if (!Main() || !frmMain::instance()->isVisible())
        return 3;
    ::raise(SIGTERM);
    const bool handled = qstrcmp(argv[2], "handled") == 0;
    for (QDeadlineTimer bound(20000); handled && !sessionEndHandled() && !bound.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return sessionEndHandled() == handled ? runMainLoop(program.app) : 5;
}

// The file the program writes when a Shut Down was given up and the
// program is still there to use.
QString quitKeptFile()
{
    return DataDir + QStringLiteral("/quit-kept");
}

// The program as main() runs it: the adviser window fetches its tip, which
// comes only after Shut Down's patience; the close box is pressed then, and
// once more when the tip has come.
int busyQuitAsProgram(int argc, char **argv)
{
    int step = 0;
    return runWithUser(argc, argv, [&step](frmMain *w, QTimer &) {
        frmAdviser *adviser = adviserWindow();
        if (step == 0) {
            ++step;
            ShowAdviser(w, 0, {});
            QTimer::singleShot(0, w, [] {
                if (frmAdviser *a = adviserWindow())
                    QTest::mouseClick(a->cmdUpdate, Qt::LeftButton);
            });
        } else if (step == 1 && adviser && !adviser->cmdUpdate->isEnabled()) {
            ++step;
            w->close(); // the adviser stays busy: the quit is given up
            QFile kept(quitKeptFile());
            if (w->isVisible() && adviserWindow() && kept.open(QIODevice::WriteOnly))
                kept.close();
        } else if (step == 2 && (!adviser || adviser->cmdUpdate->isEnabled())) {
            ++step;
            w->close(); // the tip has come: now the program ends
        }
    });
}

// A profile of a program that has started before, that quits with or
// without its question, and a set holding these stocks.
void programProfile(TempProfile &profile, bool confirm, const QStringList &symbols)
{
    profile.createProgramKey();
    SaveSetting(QStringLiteral("RunOnce"), 1);
    SaveSetting(QStringLiteral("Thanks"), 1);
    SaveSetting(QStringLiteral("SplashDelay"), 0);
    SaveSetting(QStringLiteral("ShutDown"), confirm ? 1 : 0);
    SetRecords records;
    for (int i = 0; i < symbols.size(); ++i)
        records[size_t(i)].Symbol = symbols[i];
    resetStocks(records);
    QVERIFY(SaveStocks());
}

// The program started in a child process, as the test's arguments say.
void startProgram(QProcess &program, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(program.waitForStarted(10000));
}

// The program ended well within the bound, as it does, without being killed.
void programEnds(QProcess &program, int bound)
{
    const bool ended = program.waitForFinished(bound);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    QVERIFY2(ended, "the program still runs after Shut Down");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

} // namespace

class TestShutDownBusy : public QObject
{
    Q_OBJECT

private slots:
    void shutDownWithAnotherWindowOpen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("confirm");
        for (const char *window : {"none", "news reader", "speech", "zoom", "properties", "adviser", "mail",
                                   "support", "set editor", "options", "relax"})
            QTest::addRow("%s, close box", window) << QString::fromLatin1(window) << "close box" << true;
        for (const char *window : {"news reader", "speech", "properties", "relax"})
            for (const char *way : {"Alt+X", "Start menu", "tray"})
                for (const bool confirm : {false, true})
                    QTest::addRow("%s, %s%s", window, way, confirm ? ", confirmed" : "")
                        << QString::fromLatin1(window) << QString::fromLatin1(way) << confirm;
    }
    void shutDownWithAnotherWindowOpen()
    {
        QFETCH(QString, window);
        QFETCH(QString, way);
        QFETCH(bool, confirm);
        TempProfile profile;
        programProfile(profile, confirm, {QStringLiteral("IBM")});
        QProcess program;
        startProgram(program, {QLatin1String(QuitArg), window, way});
        programEnds(program, 60000);
        SingleInstance next(defaultDataDir());
        QVERIFY(next.acquire() != SingleInstance::HeldByAnother);
        QCOMPARE(readSetFile(0)[0].Symbol, QStringLiteral("IBM"));
    }

    // A log-out (SIGTERM, SIGHUP) files what Shut Down files: the rating the
    // set kept in memory after its save failed reaches the set file; the
    // set editor's draft the user never confirmed does not, and the error
    // log says it was dropped.
    void logOutFilesTheRecords_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void logOutFilesTheRecords()
    {
        QFETCH(int, signal);
        TempProfile profile;
        programProfile(profile, true, {QStringLiteral("IBM"), QStringLiteral("ACME")});
        QProcess program;
        startProgram(program, {QLatin1String(SessionArg)});
        QVERIFY2(QTest::qWaitFor([] { return QFile::exists(limitKeptFile()); }, 60000),
                 "the rating's save did not fail on the full disk");
        QCOMPARE(readSetFile(0)[0].Rating, 0.0f);
        ::kill(pid_t(program.processId()), signal);
        programEnds(program, 30000);
        const SetRecords filed = readSetFile(0);
        QCOMPARE(filed[0].Rating, 3.5f);
        QCOMPARE(filed[1].Symbol, QStringLiteral("ACME"));
        QVERIFY(ReadErrorLog().contains(QLatin1String("stock-set editor were never applied; they were dropped")));
        SingleInstance next(defaultDataDir());
        QVERIFY(next.acquire() != SingleInstance::HeldByAnother);
    }

    // A log-out once the main window shows and before the main loop runs
    // (handled then, or waiting for the loop) ends the program.
    void logOutBeforeTheMainLoop()
    {
        for (const char *handler : {"handled", "pending"}) {
            TempProfile profile;
            programProfile(profile, false, {QStringLiteral("IBM")});
            QProcess program;
            startProgram(program, {QLatin1String(EarlyLogOutArg), QLatin1String(handler)});
            programEnds(program, 30000);
        }
    }

    // A window busy past Shut Down's patience keeps the program, usable;
    // the next Shut Down, once the window is free, ends it.
    void aQuitGivenUpLeavesTheNextOneWorking()
    {
        TempProfile profile;
        programProfile(profile, false, {QStringLiteral("IBM")});
        FixtureSite site;
        QVERIFY(site.start());
        setAllSiteHosts(site.host());
        site.setBehaviour(QStringLiteral("/pellor/tip.txt"), {FixtureSite::Mode::Normal, 15000});
        QProcess program;
        startProgram(program, {QLatin1String(BusyQuitArg)});
        programEnds(program, 90000);
        QVERIFY2(QFile::exists(quitKeptFile()), "the first Shut Down did not leave the program usable");
        SingleInstance next(defaultDataDir());
        QVERIFY(next.acquire() != SingleInstance::HeldByAnother);
    }

    // Shut Down (Alt+X) during an Update, or Ctrl+C in the terminal that
    // started the program (SIGINT), taken as a log-out: the program ends,
    // the run goes no further, the lock is released and the set is whole.
    void shutDownDuringAnUpdateEndsTheProgram_data()
    {
        QTest::addColumn<bool>("interrupt");
        QTest::newRow("Alt+X") << false;
        QTest::newRow("SIGINT") << true;
    }
    void shutDownDuringAnUpdateEndsTheProgram()
    {
        QFETCH(bool, interrupt);
        TempProfile profile;
        programProfile(profile, false, {QStringLiteral("IBM"), QStringLiteral("ACME"), QStringLiteral("BOLT"),
                                        QStringLiteral("CRWN")});
        // Prices (transfer control) and the splits pages (socket) of every stock.
        for (int box = 0; box < BatchBoxCount; ++box)
            SaveSetting(QStringLiteral("Update%1").arg(box), box == 1 || box == 9 ? 1 : 0);
        FixtureSite site;
        QVERIFY(site.start());
        setAllSiteHosts(site.host());
        site.setBehaviour(QStringLiteral("/fq/quotecom/quote?symbols=BOLT"), {FixtureSite::Mode::Hang});
        QProcess program;
        startProgram(program, {QLatin1String(ProgramArg)});
        const auto askedForBolt = [&] {
            for (const QByteArray &r : site.requests())
                if (r.contains("symbols=BOLT"))
                    return true;
            return false;
        };
        QVERIFY2(QTest::qWaitFor(askedForBolt, 60000), "the run never asked for BOLT's quote");
        if (interrupt) {
            ::kill(pid_t(program.processId()), SIGINT);
        } else {
            QFile press(pressNowFile());
            QVERIFY(press.open(QIODevice::WriteOnly));
            press.close();
        }

        // A few seconds, generously bounded: before, the run went on after
        // the window had gone, each socket wait spinning to its limit.
        programEnds(program, 30000);
        for (const QByteArray &r : site.requests())
            QVERIFY2(!r.contains("Whattoget=splits"), "the run went on fetching after Shut Down");

        // The lock went with it, and the set is whole with every stock.
        SingleInstance next(defaultDataDir());
        QVERIFY(next.acquire() != SingleInstance::HeldByAnother);
        QVERIFY(ReadStocks().done());
        QCOMPARE(SetCount, short(4));
        QCOMPARE(Sets[3].Symbol, QStringLiteral("CRWN"));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], ProgramArg) == 0)
        return runAsProgram(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], QuitArg) == 0)
        return quitAsProgram(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], BusyQuitArg) == 0)
        return busyQuitAsProgram(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], SessionArg) == 0)
        return logOutAsProgram(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], EarlyLogOutArg) == 0)
        return logOutBeforeTheLoopAsProgram(argc, argv);
    QApplication app(argc, argv);
    TestShutDownBusy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shutdownbusy.moc"
