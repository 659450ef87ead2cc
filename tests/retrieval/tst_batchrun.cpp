#include "core/DataDir.h"
#include "support/OwnerReset.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/UpdateGuard.h"
#include "retrieval/AutoUpdate.h"
#include "retrieval/BatchRun.h"
#include "transport/UpdateRun.h"
#include "transport/SocketFetch.h"
#include "transport/TransferFetch.h"
#include "core/Portfolio.h"
#include "core/Sites.h"
#include "core/StockSet.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "retrieval/PriceFetch.h"
#include "services/Adviser.h"
#include "services/SmtpClient.h"
#include "support/DeadPort.h"
#include "support/FileSizeLimit.h"
#include "support/FloodPeer.h"
#include "support/site/FixtureSite.h"
#include "support/RecordingMainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include "core/Activity.h"
#include "core/Commands.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QScopeGuard>

#include <optional>

#include <cerrno>

namespace {
// The Update button's caption as the owner of what runs sets it,
// remembering every change.
class FakeToolbar : public QObject
{
public:
    QString caption = QStringLiteral("Update");
    QStringList looks;
    FakeToolbar()
    {
        connect(&activity(), &Activity::changed, this, [this] {
            if (const QString now = commandText(Command::Update); now != caption)
                looks << (caption = now);
        });
    }
};

struct Run
{
    FakeToolbar toolbar;
    RecordingMainWindow window;
    QStringList counter;   // every text the task counter showed
    QList<int> ran;        // boxes whose routine ran
    QList<int> mailsSent;  // one entry per feedback mail attempt
    bool mailAccepted = true;
    BatchTable table;
    BatchServices services;

    explicit Run(QList<int> withRoutine)
    {
        for (int box : withRoutine)
            table[box] = [this, box](UpdateRun &) {
                ran << box;
                counter << window.panels[7];
            };
        services.checkConnection = [] { return true; };
        services.sendFeedback = [this](const QString &, const QString &, const QString &) {
            mailsSent << 1;
            return mailAccepted ? QString() : QStringLiteral("Connection refused by smtp.example.org");
        };
    }
};

void tickOnly(const QList<int> &boxes)
{
    for (int box = 0; box < BatchBoxCount; ++box)
        SaveSetting(QStringLiteral("Update%1").arg(box), boxes.contains(box) ? 1 : 0);
}
} // namespace

class TestBatchRun : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

private slots:
    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
        resetSharedState();
        TimerCount = 0;
    }

    void cleanup() { m_profile.reset(); }

    void counterCountsDownTheTickedBoxes()
    {
        Run run({0, 1, 7, 21});
        tickOnly({1, 7, 21, 44, 59}); // 44 and 59 have no routine
        UpdateAll(run.table, run.services);
        QCOMPARE(run.ran, (QList<int>{1, 7, 21}));
        // The tasks left of all, as each task starts.
        QCOMPARE(run.counter, (QStringList{QStringLiteral("3/3"), QStringLiteral("2/3"), QStringLiteral("1/3")}));
        QCOMPARE(run.window.panels[7], QString()); // emptied at the end
        QCOMPARE(run.toolbar.looks, (QStringList{QStringLiteral("Stop"), QStringLiteral("Update")}));
        QVERIFY(!updateRunning());
    }

    // Pages that could not be had are not passed over in silence: the
    // status panel counts them at the end and the log names each address.
    // A run where everything came keeps the panel as the transfers left it.
    void failedFetchesAreCountedAndLogged()
    {
        const DeadPort deadPort;
        const QString dead = QStringLiteral("http://127.0.0.1:%1/").arg(deadPort.port());
        Run run({0, 1});
        tickOnly({0, 1});
        run.table[0] = [&](UpdateRun &step) { GetUrlToFile(step, DataDir + QStringLiteral("/a.Sh"), dead + QStringLiteral("a"), QString()); };
        run.table[1] = [&](UpdateRun &step) { GetUrlToFile(step, DataDir + QStringLiteral("/b.Sh"), dead + QStringLiteral("b"), QString()); };
        UpdateAll(run.table, run.services);
        QCOMPARE(run.window.panels[6], QStringLiteral("2 pages not fetched"));
        QFile log(DataDir + QStringLiteral("/ErrorLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY(text.contains("Where: Update " + dead.toLatin1() + "a"));
        QVERIFY(text.contains("Where: Update " + dead.toLatin1() + "b"));

        Run good({0});
        tickOnly({0});
        UpdateAll(good.table, good.services);
        QCOMPARE(good.window.panels[6], QString());
    }

    // A site that refuses every connection asks once per run, not once per
    // page: the first refusal of each run shows its box, the others go to
    // the status panel and, counted, to the log. Outside a run every
    // refusal keeps its box.
    void refusingSiteAsksOncePerRun()
    {
        const DeadPort deadPort;
        const QString dead = QStringLiteral("http://127.0.0.1:%1/").arg(deadPort.port());
        const auto fetchThree = [&](UpdateRun &step) {
            for (const char *page : {"a", "b", "c"})
                SocketFetch(step, DataDir + QStringLiteral("/%1.Sh").arg(QLatin1String(page)),
                            dead + QLatin1String(page), QString());
        };
        for (int round = 1; round <= 2; ++round) {
            ScriptedDialogs dialogs;
            Run run({0, 1});
            tickOnly({0, 1});
            run.table[0] = fetchThree;
            run.table[1] = fetchThree;
            UpdateAll(run.table, run.services);
            QCOMPARE(dialogs.shown().size(), 1);
            QVERIFY(dialogs.shown().first().prompt.startsWith(QLatin1String("Error Connection is forcefully rejected")));
            QCOMPARE(run.window.panels[6], QStringLiteral("6 pages not fetched"));
        }
        // Outside a run every refusal asks.
        ScriptedDialogs dialogs;
        UpdateRun alone;
        fetchThree(alone);
        QCOMPARE(dialogs.shown().size(), 3);
    }

    // Pages that came but could not be stored (the disk full) leave the
    // old files, and the run's end says so in the status panel.
    void pagesThatCannotBeStoredAreSaid()
    {
        FixtureSite site;
        QVERIFY(site.start());
        const QString page = DataDir + QStringLiteral("/a.Sh");
        QFile old(page);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old page") == 8);
        old.close();
        setWriteFault([](const QString &path) { return path.endsWith(QLatin1String("/a.Sh")) ? ENOSPC : 0; });
        Run run({0});
        tickOnly({0});
        run.table[0] = [&](UpdateRun &step) { GetUrlToFile(step, page, site.url(QStringLiteral("/q?s=IBM")), QString()); };
        UpdateAll(run.table, run.services);
        setWriteFault(nullptr);
        QCOMPARE(run.window.panels[6], QStringLiteral("1 page could not be stored"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old page"));
        QFile log(DataDir + QStringLiteral("/ErrorLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("No space left on device"));
    }

    void missingSettingsCountAsTicked()
    {
        Run run({3, 88});
        UpdateAll(run.table, run.services);
        QCOMPARE(run.ran, (QList<int>{3, 88}));
    }

    // After Stop no routine starts, the adviser tip (box 19) included, so
    // a hung tip site holds nothing up. The records are the user's again at
    // once, the counter stays where Stop found it, and the panel says how
    // many of the tasks were not done.
    void stopLetsTheRemainingBoxesPassWithoutWork()
    {
        QTemporaryDir root;
        FixtureSite site(root.path());
        QVERIFY(site.start());
        setAllSiteHosts(site.host());
        site.setBehaviour(QStringLiteral("/pellor/tip.txt"), {FixtureSite::Mode::Hang, 0, 0});
        setWinsockWaitTimeout(3000);
        Run run({0, 1, 19});
        tickOnly({0, 1, 19});
        bool runningAfterStop = true;
        run.table[0] = [&](UpdateRun &) {
            StopUpdate();
            runningAfterStop = updateRunning();
        };
        run.table[19] = [](UpdateRun &step) { ::UpdateAdvise(step); };
        UpdateAll(run.table, run.services);
        QCOMPARE(run.ran, QList<int>{});
        QCOMPARE(site.requestCount(), 0);
        QVERIFY(!runningAfterStop);
        QCOMPARE(run.window.panels[6], QStringLiteral("Update stopped: 3 of 3 tasks not done"));
        QCOMPARE(run.toolbar.caption, QStringLiteral("Update"));
        QCOMPARE(run.window.panels[7], QStringLiteral("3/3"));
        resetSocketFetch();
    }

    // Update pressed while a stopped run still passes its last boxes (the
    // toolbar already reads "Update") starts no second run inside it.
    void noRunStartsWhileOneIsActive()
    {
        Run run({0, 1});
        tickOnly({0, 1});
        int presses = 0;
        run.table[0] = [&](UpdateRun &) {
            StopUpdate();
            if (++presses == 1)
                UpdateAll(run.table, run.services);
        };
        UpdateAll(run.table, run.services);
        QCOMPARE(presses, 1);
        QCOMPARE(run.ran, QList<int>{});
    }

    // The queued feedback that cannot go stays queued without a box: each
    // run says so in the status panel, the error log has it once. Stop
    // while it waits for a silent server ends that wait at once.
    void unsentFeedbackIsSaidWithoutABox()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        DeadPort dead;
        SmtpClient::DefaultPort = dead.port(); // nothing listens there
        SaveSetting(QStringLiteral("EmailServer"), QStringLiteral("127.0.0.1"));
        SaveSetting(QStringLiteral("Q_Message"), QStringLiteral("Age: 30"));
        ScriptedDialogs dialogs;
        Run run({1});
        tickOnly({});
        run.services.sendFeedback = sendFeedbackMail;
        for (int i = 0; i < 2; ++i) {
            UpdateAll(run.table, run.services);
            // The reason is said where the user reads that it did not go.
            QCOMPARE(run.window.panels[6], QStringLiteral("Feedback mail not sent (Connection refused by 127.0.0.1)"));
        }
        QCOMPARE(dialogs.shown().size(), 0);
        QFile log(DataDir + QStringLiteral("/ErrorLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QCOMPARE(text.count("Where: Update feedback mail"), 1);
        QVERIFY(text.contains("Connection refused by 127.0.0.1"));

        SmtpClient::DefaultPort = silent.serverPort();
        connect(&silent, &QTcpServer::newConnection, this, [&] { StopUpdate(); });
        tickOnly({1});
        bool late = false;
        QTimer::singleShot(20000, this, [&late] { late = true; });
        UpdateAll(run.table, run.services);
        SmtpClient::DefaultPort = 25;
        QVERIFY(!late);
        QCOMPARE(run.ran, QList<int>{});
        QCOMPARE(QuerySetting(QStringLiteral("Q_Message")).toString(), QStringLiteral("Age: 30"));
    }

    // A mail server that trickles its greeting a byte at a time, without
    // end, holds the run no longer than the mail's wait: the run goes on
    // with its pages and ends, the status panel names the server that did
    // not answer, and the feedback stays queued.
    void tricklingMailServerDoesNotHoldTheRun()
    {
        FloodPeer peer(FloodPeer::Kind::Trickle);
        START_TEST_SERVER(peer);
        SmtpClient::DefaultPort = peer.port();
        SmtpClient::DefaultWaitSeconds = 2;
        const auto restore = qScopeGuard([] {
            SmtpClient::DefaultPort = 25;
            SmtpClient::DefaultWaitSeconds = 50;
        });
        SaveSetting(QStringLiteral("EmailServer"), QStringLiteral("127.0.0.1"));
        SaveSetting(QStringLiteral("Q_Message"), QStringLiteral("Age: 30"));
        ScriptedDialogs dialogs;
        Run run({1});
        tickOnly({1});
        run.services.sendFeedback = sendFeedbackMail;
        // Only a run held without end is stopped from outside.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [&run] { StopUpdate(); });
        guard.start(60000);
        UpdateAll(run.table, run.services);
        QCOMPARE(run.window.panels[6], QStringLiteral("Feedback mail not sent (SMTP service error, timed out while "
                                                      "waiting for response: no answer from 127.0.0.1 within 2 seconds)"));
        QCOMPARE(run.ran, QList<int>{1});
        QCOMPARE(dialogs.shown().size(), 0);
        QCOMPARE(QuerySetting(QStringLiteral("Q_Message")).toString(), QStringLiteral("Age: 30"));
    }

    void noConnectionOnlyRunsTheClosingSteps()
    {
        Run run({0});
        run.services.checkConnection = [] { return false; };
        UpdateAll(run.table, run.services, RunCovers::SelectedStock);
        QVERIFY(run.ran.isEmpty());
        QVERIFY(!updateRunning());
        QCOMPARE(run.toolbar.looks, (QStringList{QStringLiteral("Stop"), QStringLiteral("Update")}));
    }

    void selectedStockModeNeedsAStock()
    {
        Run run({0});
        ScriptedDialogs dialogs;
        UpdateAll(run.table, run.services, RunCovers::SelectedStock);
        QVERIFY(run.ran.isEmpty());
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().prompt, QStringLiteral("You have to select one stock."));
        QCOMPARE(dialogs.shown().first().title, QStringLiteral("Select stock and try again"));
        QCOMPARE(run.toolbar.caption, QStringLiteral("Update"));
    }

    void queuedFeedbackIsClearedOnlyWhenSent()
    {
        SaveSetting(QStringLiteral("EmailServer"), QStringLiteral("smtp.example.org"));
        SaveSetting(QStringLiteral("Q_Message"), QStringLiteral("Age: 30"));
        Run run({});
        run.mailAccepted = false;
        UpdateAll(run.table, run.services);
        QCOMPARE(run.mailsSent.size(), 1);
        QCOMPARE(QuerySetting(QStringLiteral("Q_Message")).toString(), QStringLiteral("Age: 30"));
        QVERIFY(run.window.panels[6] != QStringLiteral("Mail Sent"));

        // Sent, but the settings cannot take it off the queue: said at the end.
        run.mailAccepted = true;
        {
            FileSizeLimit full(16);
            UpdateAll(run.table, run.services);
        }
        QCOMPARE(run.mailsSent.size(), 2);
        QCOMPARE(QuerySetting(QStringLiteral("Q_Message")).toString(), QStringLiteral("Age: 30"));
        QCOMPARE(run.window.panels[6],
                 QStringLiteral("Feedback mail sent, but it stays queued (the settings file could not be written)"));

        UpdateAll(run.table, run.services);
        QCOMPARE(run.mailsSent.size(), 3);
        QCOMPARE(QuerySetting(QStringLiteral("Q_Message")).toString(), QString());

        // Two characters or fewer are neither sent nor cleared.
        SaveSetting(QStringLiteral("Q_Message"), QStringLiteral("ok"));
        UpdateAll(run.table, run.services);
        QCOMPARE(run.mailsSent.size(), 3);
        QCOMPARE(QuerySetting(QStringLiteral("Q_Message")).toString(), QStringLiteral("ok"));
    }

    void missingMailServerIsAskedFor()
    {
        SaveSetting(QStringLiteral("Q_Message"), QStringLiteral("Age: 30"));
        ScriptedDialogs dialogs;
        dialogs.answer(Msg::OK);
        dialogs.answerInput(QString()); // no server given: the mail stays queued
        Run run({});
        UpdateAll(run.table, run.services);
        QCOMPARE(run.mailsSent.size(), 0);
        QCOMPARE(dialogs.shown().size(), 2);
        QCOMPARE(dialogs.shown().at(0).prompt, QStringLiteral("Enter mail server in options"));
        QCOMPARE(dialogs.shown().at(0).title, QStringLiteral("Missing mail server"));
        QCOMPARE(dialogs.shown().at(1).title, QStringLiteral("Mail Server"));
        QCOMPARE(QuerySetting(QStringLiteral("Q_Message")).toString(), QStringLiteral("Age: 30"));
    }

    void timerCountsMinutesAndStartsARun()
    {
        RecordingMainWindow window;
        BaseCaption = QStringLiteral("Brindlewick");
        UpdateInterval = 5;
        int presses = 0;
        QStringList captions;
        for (int minute = 1; minute <= 5; ++minute) {
            AutoUpdateTick([] { return true; }, [&] { ++presses; });
            captions << window.windowCaption;
        }
        QCOMPARE(presses, 1);
        QCOMPARE(captions.first(), QStringLiteral("Brindlewick   Update Every: 5 Mintues,  Remain: 4 Mintues."));
        QCOMPARE(captions.at(3), QStringLiteral("Brindlewick   Update Every: 5 Mintues,  Remain: 1 Mintues."));
        QCOMPARE(captions.last(), QStringLiteral("Brindlewick   Update Every: 5 Mintues,  Remain: 5 Mintues."));

        // During a run started by hand the count goes back down.
        TimerCount = 7;
        UpdateInterval = 30;
        setUpdateRunning(true);
        // Off again however the check below ends (a failed one returns early).
        const auto runOff = qScopeGuard([] { setUpdateRunning(false); });
        for (int i = 0; i < 3; ++i)
            AutoUpdateTick([] { return true; }, [&] { ++presses; });
        setUpdateRunning(false);
        QCOMPARE(TimerCount, short(4));

        // Refused connection at the threshold: no run, the count restarts.
        const QString before = window.windowCaption;
        UpdateInterval = 1;
        TimerCount = 0;
        AutoUpdateTick([] { return false; }, [&] { ++presses; });
        QCOMPARE(presses, 1);
        QCOMPARE(TimerCount, short(0));
        QCOMPARE(window.windowCaption, before);

        // Manual updates: nothing at all.
        UpdateInterval = 0;
        AutoUpdateTick([] { return true; }, [&] { ++presses; });
        QCOMPARE(window.windowCaption, before);
    }

    // A run whose saves of the set and the portfolio fail (a full disk)
    // says so at its end beside the pages; the quotes stay in the records
    // and the next save files them. With the disk freed before the run's
    // end, its closing saves file them and nothing is said.
    void failedSavesAreSaidAtTheEnd()
    {
        for (const bool freed : {false, true}) {
            failedSaves(freed);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void failedSaves(bool freed)
    {
        TempProfile profile;
        profile.createProgramKey();
        QVERIFY(QDir().mkpath(DataDir + QStringLiteral("/Cache/DataSheet")));
        FixtureSite site;
        QVERIFY(site.start());
        setAllSiteHosts(site.host());
        SetRecords stocks;
        stocks[0].Symbol = QStringLiteral("ACME");
        resetStocks(stocks);
        PortArray trades;
        for (int i = 1; i <= 40; ++i) // a portfolio file larger than the disk's room
            trades[size_t(i)] = PortRec{QStringLiteral("ACME"), QString(200, QLatin1Char('d')), 10, 1, 0, QString(),
                                        QStringLiteral("Buy"), 0, qint16(i)};
        resetPortfolio(trades);
        QVERIFY(SaveStocks() && WritePortfolio());
        const QByteArray setBefore = readBinaryFile(resolvePath(setFilePath())).value();
        Run run({1});
        run.table[1] = [freed](UpdateRun &step) {
            std::optional<FileSizeLimit> mine;
            if (freed)
                mine.emplace(8192);
            UpdatePrices(step);
        };
        tickOnly({1});
        {
            std::optional<FileSizeLimit> full;
            if (!freed)
                full.emplace(8192);
            UpdateAll(run.table, run.services);
        }
        const QString said = run.window.panels[6];
        if (freed) {
            QVERIFY2(!said.contains(QLatin1String("could not be saved")), qPrintable(said));
            const QString lastSale = Sets[0].LastSale;
            QVERIFY(!lastSale.isEmpty());
            resetPortfolio();
            QVERIFY(ReadPortfolio().done());
            QCOMPARE(Port[1].Extra, lastSale);
            QCOMPARE(readSetFile(0)[0].Name, QStringLiteral("Acme Widgets Inc"));
            return;
        }
        QVERIFY2(said.contains(QLatin1String("The stock set could not be saved: File too large"))
                     && said.contains(QLatin1String("The portfolio could not be saved: File too large")),
                 qPrintable(said));
        QCOMPARE(Sets[0].Name, QStringLiteral("Acme Widgets Inc"));
        QCOMPARE(Port[1].Extra, Sets[0].LastSale);
        QCOMPARE(readBinaryFile(resolvePath(setFilePath())).value(), setBefore);
        QVERIFY(SaveStocks() && WritePortfolio());
        QCOMPARE(readSetFile(0)[0].Name, QStringLiteral("Acme Widgets Inc"));
    }
};

QTEST_GUILESS_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
