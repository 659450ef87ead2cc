/*
 * Tests the options window's upgrade check. Each case makes a temporary profile and points the
 * maker-site setting at a local fixture site or a bare TCP peer. It then clicks the upgrade button
 * and inspects the dialogs shown, which windows stay open and the kept copy of the version file. A
 * whole reply holding the marker line closes the options window and opens the upgrade window. Any
 * other whole reply reports the latest version, and every fault reports a failure and keeps no
 * copy. cleanup unloads both forms, drops pending deletions and restores the 30-second limit, so
 * each test starts from the same state.
 */
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "platform/Latin1File.h"
#include "platform/NetworkState.h"
#include "platform/SocketControl.h"
#include "retrieval/ui/Options.h"
#include "retrieval/ui/VersionCheck.h"
#include "services/ui/frmUpgrade.h"
#include "support/DeadPort.h"
#include "support/DropDeleted.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// The prompt expected when a whole reply lacks the marker line.
const QString Latest = QStringLiteral("You have the last version.");

QString versionFile()
{
    // Where the check keeps its copy of the reply; tests read it back or check that it is absent.
    return DataDir + QStringLiteral("/Brw53.txt");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure QVERIFY returns from this helper only, recording the failure; the calling test
    // goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        UnloadOptions();
        UnloadUpgrade();
        dropDeleted();
        // failedExchangeEndsWithAMessage lowers the limit to 400 ms; restoring it here keeps later
        // tests from timing out early.
        VersionCheck::setTimeoutMs(30000);
    }

    void markerOpensTheUpgradeWindow()
    {
        TempProfile profile;
        profile.createProgramKey();
        QTemporaryDir root;
        // The marker must match in this letter case: the "other letter case" row shows that a
        // lowercase line gets the latest-version prompt.
        writeFile(root.filePath(QStringLiteral("Brw53.txt")), "Brindlewick 5.4\r\nNew version Available\r\n");
        FixtureSite site(root.path());
        QVERIFY(site.start());
        SaveSetting(siteSettingName(Site::MakerSite), site.host());
        ScriptedDialogs dialogs;
        Options &form = LoadOptions();
        QPointer<QLabel> info(form.lblInfo);

        // The click returns only after the check has ended, so the checks below read its outcome
        // with no waiting.
        form.cmdUpgrade_Click();

        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(info->text(), QStringLiteral("Checking Brindlewick Updates"));
        QVERIFY(!optionsWindow());
        QVERIFY(upgradeWindow() && upgradeWindow()->isVisible());
        // value(0) gives an empty array when no request came, so a missing request fails the
        // comparison rather than the index.
        QCOMPARE(site.requests().value(0), QByteArray("GET ") + site.url(QStringLiteral("/Brw53.txt")).toLatin1() +
                                               " HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n");
        // Kept as received, headers included, with a closing line end.
        const QString kept = readLatin1File(versionFile()).value_or(QString());
        QVERIFY(kept.startsWith(QStringLiteral("HTTP/1.0 200")));
        // The file's own CRLF plus the one the check adds gives the doubled line end.
        QVERIFY(kept.endsWith(QStringLiteral("New version Available\r\n\r\n")));
    }

    // Only a whole, non-empty 200 reply is the version file: without the
    // marker it says the version is the latest; an error page, a file cut
    // short, an empty one, a reply that ends in its headers or one larger
    // than 8 MB make the check fail, say so and keep no copy (the reply is
    // given up at 8 MB, not read to its end).
    void onlyAWholeReplyAnswers_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: the site has none (404)
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fault"); // "" : the latest version
        const int normal = int(FixtureSite::Mode::Normal);
        QTest::newRow("other letter case") << QByteArray("new version available\r\n") << normal << 0 << QString();
        QTest::newRow("empty file") << QByteArray("") << normal << 0 << "the version file was empty";
        QTest::newRow("no such file") << QByteArray() << normal << 0 << "HTTP/1.0 404";
        QTest::newRow("server error") << QByteArray("New version Available") << normal << 500 << "HTTP/1.0 500";
        QTest::newRow("cut short") << QByteArray("New version Available").repeated(100)
                                   << int(FixtureSite::Mode::ShortReply) << 0 << "cut short";
        // 40 << 20 is 41,943,040 bytes, five times the 8 MB bound, so the reply must be given up
        // partway.
        QTest::newRow("40 MB") << QByteArray(40 << 20, 'x') << normal << 0 << "larger than 8 MB";
        // Answered whole by a peer that then closes: the mode holds -1.
        QTest::newRow("headers, then a close") << QByteArray("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n") << -1
                                               << 0 << "before its headers did";
        QTest::newRow("no length, no body") << QByteArray("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n")
                                            << -1 << 0 << "the version file was empty";
        QTest::newRow("blank body") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\n\r\n") << -1 << 0
                                    << "the version file was empty";
    }

    void onlyAWholeReplyAnswers()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QString, fault);
        TempProfile profile;
        profile.createProgramKey();
        QTemporaryDir root;
        // A null array leaves the site without the file, so it answers 404; an empty but non-null
        // array writes a zero-length file.
        if (!file.isNull())
            writeFile(root.filePath(QStringLiteral("Brw53.txt")), file);
        FixtureSite site(root.path());
        QVERIFY(site.start());
        // qMax turns the -1 of the raw-peer rows into mode 0 for the unused fixture; the last
        // field carries the status, which the server-error row sets to 500.
        site.setBehaviour(QStringLiteral("/Brw53.txt"), {FixtureSite::Mode(qMax(0, mode)), 0, status});
        SaveSetting(siteSettingName(Site::MakerSite), site.host());
        QTcpServer peer;
        // For raw rows a bare server answers the first read with the row's bytes exactly as given
        // and then disconnects. The setting is overwritten to send the check there rather than to
        // the fixture.
        if (mode < 0) {
            QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
            QObject::connect(&peer, &QTcpServer::newConnection, &peer, [&peer, file] {
                QTcpSocket *c = peer.nextPendingConnection();
                QObject::connect(c, &QTcpSocket::readyRead, c, [c, file] {
                    c->readAll();
                    c->write(file);
                    c->disconnectFromHost();
                });
            });
            SaveSetting(siteSettingName(Site::MakerSite), QStringLiteral("127.0.0.1:%1").arg(peer.serverPort()));
        }
        ScriptedDialogs dialogs;
        Options &form = LoadOptions();

        form.cmdUpgrade_Click();

        // Every row, success or fault, ends in exactly one dialog.
        QCOMPARE(dialogs.shown().size(), 1);
        if (fault.isEmpty()) {
            QCOMPARE(dialogs.shown()[0].prompt, Latest);
            QCOMPARE(dialogs.shown()[0].title, QStringLiteral("No Upgrade Available"));
        } else {
            QVERIFY2(dialogs.shown()[0].prompt.startsWith(QStringLiteral("The check for a new version failed: "))
                         && dialogs.shown()[0].prompt.contains(fault),
                     qPrintable(dialogs.shown()[0].prompt));
            QCOMPARE(dialogs.shown()[0].title, QStringLiteral("Check for Upgrade"));
            QVERIFY(!QFileInfo::exists(versionFile()));
        }
        QCOMPARE(optionsWindow(), &form);
        QVERIFY(!upgradeWindow());
        // After the check the options window is still the same form and its button is usable
        // again.
        QVERIFY(form.cmdUpgrade->isEnabled());
    }

    // A server that never answers or a refused connection ends the check
    // with a message; an old copy of the file is not taken for the answer.
    void failedExchangeEndsWithAMessage_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("no answer") << false
                                   << "Error Connection is aborted due to timeout or other failure 10060";
        QTest::newRow("refused") << true << "Error Connection is forcefully rejected 10061";
    }

    void failedExchangeEndsWithAMessage()
    {
        QFETCH(bool, refused);
        QFETCH(QString, message);
        TempProfile profile;
        profile.createProgramKey();
        // A stale copy holding the marker is written first; the expected outcome is still an
        // error, so an old file is never read as the answer.
        writeFile(versionFile(), "New version Available\r\n");
        FixtureSite site;
        QVERIFY(site.start());
        site.setBehaviour(QStringLiteral("/Brw53.txt"), {FixtureSite::Mode::Hang, 0, 0});
        QString host = site.host();
        // The port stays bound with nothing listening, so connecting to it is refused.
        const DeadPort closed;
        if (refused)
            host = QStringLiteral("127.0.0.1:%1").arg(closed.port());
        SaveSetting(siteSettingName(Site::MakerSite), host);
        // 400 ms lets the hang case end quickly; the 30-second guard is 75 times that.
        VersionCheck::setTimeoutMs(400);
        ScriptedDialogs dialogs;
        Options &form = LoadOptions();
        // Only a check that outlives its own time limit many times over is
        // ended from outside; the test then fails on it.
        bool heldOn = false;
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [&heldOn, &form] {
            heldOn = true;
            // Closing the socket from outside lets the click return, so the test fails on heldOn
            // instead of hanging.
            form.Winsock1().Close();
        });
        guard.start(30000);

        form.cmdUpgrade_Click();

        QVERIFY(!heldOn);
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown()[0].prompt, message);
        QVERIFY(!upgradeWindow());
        QCOMPARE(optionsWindow(), &form);
        QCOMPARE(form.Winsock1().State(), 0);
    }

    void offlineChecksNothing()
    {
        TempProfile profile;
        profile.createProgramKey();
        FixtureSite site;
        QVERIFY(site.start());
        SaveSetting(siteSettingName(Site::MakerSite), site.host());
        SaveSetting(QStringLiteral("Prompt"), QStringLiteral("1"));
        // The check is told the network is unreachable; the handler is reset right after the click
        // so later tests get the default.
        setNetworkReachableHandler([] { return false; });
        ScriptedDialogs dialogs;
        // The one dialog, titled Not Connected, is answered No; the site must then get no request
        // at all.
        dialogs.answer(Msg::No);
        Options &form = LoadOptions();

        form.cmdUpgrade_Click();

        setNetworkReachableHandler({});
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown()[0].title, QStringLiteral("Not Connected"));
        QCOMPARE(site.requestCount(), 0);
        QVERIFY(optionsWindow());
    }
};

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
