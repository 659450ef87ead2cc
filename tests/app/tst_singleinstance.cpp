#include "core/DataDir.h"
#include "core/Registry.h"
#include "ProcessWatch.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

// Two real copies of the program on one profile: the second ends at once.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondCopyEndsAtOnce()
    {
        TempProfile profile;
        profile.createProgramKey();
        SaveSetting(QStringLiteral("RunOnce"), 1);
        SaveSetting(QStringLiteral("Thanks"), 1);
        SaveSetting(QStringLiteral("SplashDelay"), 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(BW_PROGRAM), {});
        QVERIFY(first.waitForStarted(5000));

        // The first copy holds its lock once it runs.
        const QString lock = DataDir + QStringLiteral("/Brindlewick.lock");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 20000);
        // It has reached its event loop with the main window open: with no
        // splash delay, the first wait of its main thread for a timer is
        // the main loop's (the check for windows left, every 2 s).
        if (ProcessWatch::canSeeWaits())
            QTRY_VERIFY_WITH_TIMEOUT(ProcessWatch::waitsInPoll(first.processId(), 1, 2000), 20000);
        QCOMPARE(first.state(), QProcess::Running);

        // The second ends by itself, well within the bound: it waits for nothing.
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(BW_PROGRAM), {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardOutput().isEmpty());
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        if (!first.waitForFinished(20000)) {
            first.kill();
            first.waitForFinished(20000);
        }
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
