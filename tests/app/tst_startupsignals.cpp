#include "core/DataDir.h"
#include "core/Registry.h"
#include "ProcessWatch.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <functional>

// A log-out (SIGTERM, SIGHUP) while the real program starts, at moments the
// test tells from outside the process: the program ends by itself, at once,
// with the lock freed. Nothing of the user's has changed yet.
namespace {

// The moments, each a state of the child the test can see.
enum class Moment {
    Caught,       // it catches the signals: its first instruction has run
    Locked,       // it holds the lock file
    SplashWait,   // its event loop waits for the splash's long delay
    FirstRunLoad, // a first run: the settings form is loading (its own wait)
    FirstRunForm, // a first run: the settings form is up
};

bool settingsHold(const TempProfile &profile, const char *text)
{
    QFile file(profile.settingsFile());
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

} // namespace

Q_DECLARE_METATYPE(Moment)

class TestStartupSignals : public QObject
{
    Q_OBJECT

private slots:
    void logOutEndsTheStart_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<Moment>("moment");
        const std::pair<const char *, Moment> moments[] = {
            {"signals caught", Moment::Caught},
            {"lock taken", Moment::Locked},
            {"splash wait", Moment::SplashWait},
            {"first-run form loading", Moment::FirstRunLoad},
            {"first-run form up", Moment::FirstRunForm},
        };
        for (const auto &[name, signal] : {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGHUP", SIGHUP}})
            for (const auto &[when, moment] : moments)
                QTest::addRow("%s, %s", name, when) << signal << moment;
    }

    void logOutEndsTheStart()
    {
        QFETCH(int, signal);
        QFETCH(Moment, moment);
        if (moment == Moment::SplashWait && !ProcessWatch::canSeeWaits())
            QSKIP("the program's waits cannot be seen from here");
        TempProfile profile;
        const bool firstRun = moment == Moment::FirstRunLoad || moment == Moment::FirstRunForm;
        if (!firstRun) {
            profile.createProgramKey();
            SaveSetting(QStringLiteral("RunOnce"), 1);
            SaveSetting(QStringLiteral("Thanks"), 1);
            // Longer than the bound the program is given to end in: a
            // log-out not heard until the delay is over fails.
            SaveSetting(QStringLiteral("SplashDelay"), 20);
        }
        const QString lock = DataDir + QStringLiteral("/Brindlewick.lock");

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(BW_PROGRAM), {});
        QVERIFY(program.waitForStarted(10000));
        const qint64 pid = program.processId();
        // Whatever happens below, no copy outlives the test.
        auto watchdog = qScopeGuard([&] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished(10000);
            }
        });

        const std::function<bool()> reached[] = {
            [&] { return ProcessWatch::catches(pid, signal); },
            [&] { return QFile::exists(lock); },
            // Before the main window only the splash's delay waits this long.
            [&] { return QFile::exists(lock) && ProcessWatch::waitsInPoll(pid, 5000, 20000); },
            [&] { return settingsHold(profile, "Path=") && !settingsHold(profile, "RunOnce"); },
            [&] { return settingsHold(profile, "RunOnce=1"); },
        };
        QVERIFY2(QTest::qWaitFor(reached[int(moment)], 30000), "the moment never came");
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(pid), signal);

        const bool ended = program.waitForFinished(15000);
        const QByteArray said = program.readAll();
        QVERIFY2(ended, "the program still runs after the log-out");
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, said.constData());
        QVERIFY2(!QFile::exists(lock), "the lock file was left behind");
    }
};

QTEST_GUILESS_MAIN(TestStartupSignals)
#include "tst_startupsignals.moc"
