// Every wait of the program held by a server that never finishes its reply
// (silent, or trickling a byte a tenth of a second), with a window the user
// opens inside the wait and leaves open past the wait's bound: a box that
// refuses an action, the Settings window, a question, "Page Not Opened".
// The wait gives the server up at its bound all the same (the server sees
// its connection closed then, not when the window closes), what came of it
// is said once the window has closed, and the user's records are whole.
#include "support/MainWindowParts.h"
#include "ControlWalk.h"

#include "core/ErrorLog.h"
#include "platform/ui/WidgetDialogs.h"
#include "retrieval/ui/VersionCheck.h"
#include "services/FtpDownload.h"
#include "services/ui/News.h"
#include "services/ui/frmAdviser.h"
#include "services/ui/frmUpgrade.h"
#include "support/BrowserStandIn.h"
#include "support/DeadPort.h"
#include "support/ScriptedPeer.h"
#include "transport/SocketFetch.h"
#include "transport/TransferFetch.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// The program's real boxes, each noted as it is shown; the save dialog
// names a file in a folder of the test.
class NotedBoxes : public WidgetDialogs
{
public:
    QStringList said; // title and words of every box, in order
    QTemporaryDir folder;
    int message(const QString &prompt, int style, const QString &title) override
    {
        said << title + QLatin1Char('|') + prompt;
        return WidgetDialogs::message(prompt, style, title);
    }
    QObject *inform(const QString &prompt, int style, const QString &title) override
    {
        said << title + QLatin1Char('|') + prompt;
        return WidgetDialogs::inform(prompt, style, title);
    }
    bool reword(QObject *box, const QString &prompt, int style, const QString &title) override
    {
        said << title + QLatin1Char('|') + prompt;
        return WidgetDialogs::reword(box, prompt, style, title);
    }
    QString saveFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return folder.filePath(QStringLiteral("Brw504U.zip"));
    }
};

enum class Window { Refusal, Settings, Question, PageNotOpened };
const char *const WindowNames[] = {"a refusal box", "the Settings window", "a question", "Page Not Opened"};

// A shown message box of this title.
QMessageBox *shownBox(const QString &title)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible() && box->windowTitle() == title)
            return box;
    return nullptr;
}

QWidget *shownOptions()
{
    QWidget *form = optionsWindow();
    return form && form->isVisible() ? form : nullptr;
}

} // namespace

class TestWaitBounds : public ControlWalk
{
    Q_OBJECT

    NotedBoxes boxes;

    // A wait of the program: what its server says before it holds the
    // connection ("" nothing; an FTP login: the data connection is held),
    // what a trickling server sends and from when, the windows the user can
    // open inside it, how the server is named and the bound set (ms), how
    // the user starts it (a start that holds the wait returns after it),
    // where the program says what came of it and the words it says for a
    // silent server and a trickling one, and the user closing what the wait
    // opened.
    struct Wait
    {
        QString name;
        QString script;
        QByteArray trickle;
        ScriptedPeer::Start from;
        QList<Window> windows;
        std::function<void(const ScriptedPeer &, int bound, bool trickling)> setUp;
        std::function<void()> begin;
        std::function<QString()> said;
        QString silentWords, trickleWords;
        std::function<void()> finish;
    };

    // Runs act from the event loop once ready holds (act may hold a loop of its own).
    void once(std::function<bool()> ready, std::function<void()> act)
    {
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, ready, act] {
            if (!ready())
                return;
            poll->stop();
            poll->deleteLater();
            QTimer::singleShot(0, this, act);
        });
        poll->start(10);
    }

    // The run fetches this box's pages alone.
    static void tick(int box)
    {
        QList<SettingValue> boxes;
        for (int b = 0; b < BatchBoxCount; ++b)
            boxes << SettingValue{QStringLiteral("Update%1").arg(b), b == box ? 1 : 0};
        QVERIFY(StoreSettings(boxes));
        UnloadOptions();
    }

    QList<Wait> waits()
    {
        const QByteArray page = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
        const QList<Window> all = {Window::Refusal, Window::Settings, Window::Question, Window::PageNotOpened};
        const QList<Window> beside = {Window::Settings, Window::Question, Window::PageNotOpened};
        const auto boxWords = [this] { return boxes.said.join(QLatin1Char('\n')); };
        const auto panel = [this] { return parts(w).Panel1()[6]->text(); };
        const auto none = [] {};
        // A silent server is given up when nothing came for the bound, a
        // trickling one when the whole transfer took that long.
        const auto startUpgrade = [](const ScriptedPeer &peer, int bound, bool trickling) {
            SaveSetting(siteSettingName(Site::MakerFtp), peer.address());
            ShowUpgrade();
            upgradeWindow()->ftp->WaitSeconds = bound / 1000;
            upgradeWindow()->ftp->TransferSeconds = trickling ? bound / 1000 : 600;
            upgradeWindow()->lblNav[0]->setEnabled(true); // the window opens with it disabled
        };
        const auto closeUpgrade = [this] { click(upgradeWindow()->lblNav[3]); };
        return {
            {"error-log mail", "", "220 ", ScriptedPeer::Start::AtOnce, all,
             [](const ScriptedPeer &peer, int bound, bool) {
                 SaveSetting(QStringLiteral("EmailServer"), peer.address());
                 SmtpClient::DefaultWaitSeconds = bound / 1000;
             },
             [this] { perform(QStringLiteral("Start/Email/Send Error Log To Pellor")); }, boxWords,
             "SMTP service error, timed out while waiting for response",
             "SMTP service error, timed out while waiting for response", none},
            {"Update, a page over the socket", "", page, ScriptedPeer::Start::OnRequest, all,
             [](const ScriptedPeer &peer, int bound, bool) {
                 tick(8); // the option chains
                 SaveSetting(siteSettingName(Site::OptionsExchange), peer.address());
                 setWinsockWaitTimeout(bound);
             },
             [this] { perform(QStringLiteral("Start/Update/Update Selected Stock")); }, panel, "1 page not fetched",
             "1 page not fetched", none},
            {"Update, a page through the transfer control", "", page, ScriptedPeer::Start::OnRequest, all,
             [](const ScriptedPeer &peer, int bound, bool) {
                 tick(15); // the earnings surprises
                 SaveSetting(siteSettingName(Site::ResearchSite), peer.address());
                 setTransferTotalLimit(bound);
             },
             [this] { click(parts(w).Picture1()[0]); }, panel, "1 page not fetched", "1 page not fetched", none},
            {"version check", "", page, ScriptedPeer::Start::OnRequest, {Window::Question, Window::PageNotOpened},
             [](const ScriptedPeer &peer, int bound, bool) {
                 SaveSetting(siteSettingName(Site::MakerSite), peer.address());
                 VersionCheck::setTimeoutMs(bound);
             },
             [this] {
                 once(shownOptions, [this] { click(optionsWindow()->cmdUpgrade); });
                 perform(QStringLiteral("Start/Setting/Brindlewick Preferences"));
             },
             boxWords, "Error Connection is aborted due to timeout", "Error Connection is aborted due to timeout",
             [this] { click(optionsWindow()->cmd_cancel); }},
            {"tip", "", page, ScriptedPeer::Start::OnRequest, {Window::PageNotOpened},
             [](const ScriptedPeer &peer, int bound, bool) {
                 SaveSetting(siteSettingName(Site::MakerSite), peer.address());
                 setWinsockWaitTimeout(bound);
             },
             [this] {
                 once([] { return adviserWindow() && adviserWindow()->isVisible(); },
                      [this] { click(adviserWindow()->cmdUpdate); });
                 click(parts(w).Panel1()[3]);
             },
             [] { return adviserWindow() ? adviserWindow()->lblInfo->text() : QString(); }, "No tip fetched",
             "No tip fetched", [this] { click(adviserWindow()->cmdClose); }},
            {"news", "", "200 ", ScriptedPeer::Start::AtOnce, beside,
             [this](const ScriptedPeer &peer, int bound, bool) {
                 SaveSetting(QStringLiteral("NewsServer"), peer.address());
                 click(parts(w).Picture1()[2]);
                 newsWindow()->client.WaitSeconds = bound / 1000;
             },
             [this] { click(newsWindow()->cmdConnect); },
             [] { return newsWindow() ? newsWindow()->StatusBar1->text() : QString(); }, "No answer from 127.0.0.1",
             "No answer from 127.0.0.1", [this] { click(newsWindow()->cmdclose); }},
            {"upgrade, the control connection", "", "220 ", ScriptedPeer::Start::AtOnce, beside, startUpgrade,
             [this] { click(upgradeWindow()->lblNav[0]); }, boxWords, "DOZiva|No answer from 127.0.0.1 within",
             "DOZiva|No answer from 127.0.0.1 within", closeUpgrade},
            {"upgrade, the data connection", "220 ready\n331 password\n230 in\n200 binary\n200 port\n150 opening",
             "PK", ScriptedPeer::Start::AtOnce, beside, startUpgrade, [this] { click(upgradeWindow()->lblNav[0]); },
             boxWords, "DOZiva|Nothing came from 127.0.0.1 for", "DOZiva|The transfer from 127.0.0.1 took longer than",
             closeUpgrade},
        };
    }

    // The user opens the window inside the wait, as the user does it there.
    void open(const Wait &wait, Window window)
    {
        const bool inSettings = wait.name == QLatin1String("version check");
        switch (window) {
        case Window::Refusal:
            if (wait.name.startsWith(QLatin1String("Update")))
                perform(QStringLiteral("Start/Email/Send Error Log To Pellor"));
            else
                click(parts(w).Picture1()[0]); // Update, while the mail is being sent
            break;
        case Window::Settings: perform(QStringLiteral("Start/Setting/Brindlewick Preferences")); break;
        case Window::Question:
            if (inSettings)
                click(optionsWindow()->cmdEmpty);
            else
                perform(QStringLiteral("Tree/Delete"));
            break;
        case Window::PageNotOpened:
            if (inSettings)
                click(optionsWindow()->cmdHelp);
            else if (wait.name == QLatin1String("tip"))
                click(adviserWindow()->cmdHelp);
            else
                perform(QStringLiteral("Start/Help/Documentation"));
            break;
        }
    }

    // The window when it shows.
    static QWidget *shown(const Wait &wait, Window window)
    {
        switch (window) {
        case Window::Refusal:
            return shownBox(wait.name.startsWith(QLatin1String("Update")) ? QStringLiteral("Update running")
                                                                          : QStringLiteral("Mail being sent"));
        case Window::Settings: return shownOptions();
        case Window::Question:
            return shownBox(wait.name == QLatin1String("version check") ? QStringLiteral("Clear Cache?")
                                                                        : QStringLiteral("Delete share?"));
        case Window::PageNotOpened: return shownBox(QStringLiteral("Page Not Opened"));
        }
        return nullptr;
    }

    // One row: "" when it held; else what went wrong. A row whose window
    // came up only after the server was given up (a loaded machine) proved
    // nothing: *again is set, for a longer bound.
    QString walkRow(const Wait &wait, Window window, bool trickling, int bound, bool *again)
    {
        ScriptedPeer peer(wait.script);
        peer.hold(trickling ? wait.trickle : QByteArray(), wait.from);
        wait.setUp(peer, bound, trickling);
        boxes.said.clear();
        const QByteArray set = fileBytes(resolvePath(setFilePath(0)));
        const QByteArray trades = fileBytes(DataDir + QStringLiteral("/Portfolio.dat"));

        // A timer of the test's own, started with the held connection for the
        // bound: how late the machine runs timers just now. (A server given
        // up before it came was given up in time.)
        QTimer reference;
        reference.setSingleShot(true);
        reference.setTimerType(Qt::PreciseTimer);
        qint64 referenceAt = -1, windowUp = -1, windowClosed = -1, closedWithWindowUp = -1;
        connect(&reference, &QTimer::timeout, this, [&] { referenceAt = peer.sinceHold(); });
        peer.onHold = [&] {
            reference.start(bound);
            QTimer::singleShot(0, this, [&] { open(wait, window); });
        };
        // The user: leaves the window open until the server was given up (at
        // the latest long past the bound), then closes it, reads the boxes
        // that come after and, once the program has said what came of the
        // wait, closes what the wait opened. (Should the program hold on
        // for good, whatever is open is closed in the end.)
        const QString words = trickling ? wait.trickleWords : wait.silentWords;
        bool itClosed = false, finished = false, ended = false;
        QElapsedTimer row;
        row.start();
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            if (row.elapsed() > bound + 40000) {
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            QWidget *it = shown(wait, window);
            if (windowUp < 0 && it)
                windowUp = peer.sinceHold();
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            const bool past = peer.heldFor() >= 0 || peer.sinceHold() > bound + 8000;
            if (box && box != it && (past || windowUp < 0)) {
                QTest::keyClick(box, Qt::Key_Return); // said over the window, or after it: read
            } else if (it && !itClosed && past) {
                itClosed = true;
                windowClosed = peer.sinceHold();
                closedWithWindowUp = peer.heldFor();
                if (window == Window::Settings)
                    click(optionsWindow()->cmd_cancel);
                else
                    QTest::keyClick(it, Qt::Key_Escape);
            } else if (past && !it && !box && !finished && wait.said().contains(words)) {
                finished = true;
                if (wait.finish)
                    QTimer::singleShot(0, this, wait.finish);
            }
        });
        user.start(10);
        QTimer::singleShot(0, this, [&] {
            wait.begin();
            ended = true;
        });
        // (A start that holds the wait returns only after it: this waits on
        // from there.)
        const auto othersOpen = [this] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top != w && top->isVisible() && !qobject_cast<QMenu *>(top) && top->windowType() != Qt::ToolTip)
                    return true;
            return false;
        };
        const bool over = QTest::qWaitFor([&] { return ended && finished && !othersOpen(); }, 30000);
        user.stop();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != w && top->isVisible() && !qobject_cast<QMenu *>(top))
                top->close();

        // A window that came up only after the server was given up proved
        // nothing: again, with a longer bound.
        if (windowUp < 0 || (peer.heldFor() >= 0 && windowUp >= peer.heldFor())) {
            *again = true;
            return QStringLiteral("the window came up at %1 ms, after the server was given up at %2 ms")
                .arg(windowUp)
                .arg(peer.heldFor());
        }
        QStringList wrong;
        if (closedWithWindowUp < 0)
            wrong << QStringLiteral("the server was held until the window closed (bound %1 ms, the window closed "
                                    "at %2 ms, the connection at %3 ms)")
                         .arg(bound)
                         .arg(windowClosed)
                         .arg(peer.heldFor());
        else if ((referenceAt >= 0 && closedWithWindowUp > referenceAt + 500) || closedWithWindowUp < bound / 2)
            wrong << QStringLiteral("the server was given up at %1 ms (bound %2 ms; the test's own timer came at %3 ms)")
                         .arg(closedWithWindowUp)
                         .arg(bound)
                         .arg(referenceAt);
        if (!finished)
            wrong << QStringLiteral("not said: \"%1\" (said: %2)").arg(words, wait.said());
        if (!over)
            wrong << QStringLiteral("the action never ended");
        if (fileBytes(resolvePath(setFilePath(0))) != set || fileBytes(DataDir + QStringLiteral("/Portfolio.dat")) != trades)
            wrong << QStringLiteral("the records changed");
        return wrong.join(QStringLiteral("; "));
    }

private slots:
    void everyWaitGivesItsServerUpAtItsBound()
    {
        TempProfile profile;
        profile.createProgramKey();
        resetStocks();
        seedSet([](SetRecords &s) {
            s[0].Symbol = QStringLiteral("IBM");
            s[1].Symbol = QStringLiteral("ACME");
        });
        QVERIFY(SaveStocks());
        resetStocks();
        ErrorTrap(QStringLiteral("the sample error"), 5, QString(), QString(), false);
        SaveSetting(QStringLiteral("Email"), QStringLiteral("jo@example.org"));
        const DeadPort nowhere; // the sites no row names
        setAllSiteHosts(QStringLiteral("127.0.0.1:%1").arg(nowhere.port()));
        const BrowserStandIn noBrowser(3);
        setUrlOpenerHandler({});
        const auto restore = qScopeGuard([this] {
            SmtpClient::DefaultWaitSeconds = 50;
            setWinsockWaitTimeout(90000);
            setTransferTotalLimit(90000);
            VersionCheck::setTimeoutMs(30000);
            delete w;
            UnloadUpgrade();
            dropDeleted();
        });
        startWindow();
        DialogHandler *scripted = setDialogHandler(&boxes);
        const auto handlerBack = qScopeGuard([scripted] { setDialogHandler(scripted); });
        QVERIFY(stage(Stock, QString()).isEmpty()); // ACME chosen, whose share the question is about

        QStringList failed;
        int rows = 0;
        for (const Wait &wait : waits())
            for (const Window window : wait.windows)
                for (const bool trickling : {false, true}) {
                    QString wrong;
                    bool again = true;
                    for (int bound = 1000; again && bound <= 4000; bound *= 2) {
                        again = false;
                        wrong = walkRow(wait, window, trickling, bound, &again);
                    }
                    ++rows;
                    if (wrong.isEmpty())
                        continue;
                    failed << QStringLiteral("%1, %2, %3: %4")
                                  .arg(wait.name, QLatin1String(WindowNames[int(window)]),
                                       trickling ? QStringLiteral("trickling") : QStringLiteral("silent"), wrong);
                    qWarning("%s", qPrintable(failed.last()));
                }
        QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("%1 of %2 rows failed (each said above)").arg(failed.size()).arg(rows)));
    }
};

QTEST_MAIN(TestWaitBounds)
#include "tst_waitbounds.moc"
