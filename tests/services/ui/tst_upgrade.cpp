// The upgrade download: a real FTP server for the whole exchange, a
// scripted one for the ends a real server does not produce.
#include "core/Registry.h"
#include "core/Sites.h"
#include "platform/Latin1File.h"
#include "services/FtpDownload.h"
#include "services/ui/frmUpgrade.h"
#include "support/DropDeleted.h"
#include "support/FloodPeer.h"
#include "support/FtpServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An FTP server that walks the login like a real one, then answers the
// transfer as the test says: sends part of the file and a given last reply
// (none when empty), or falls silent.
class ScriptedFtp : public QObject
{
public:
    QByteArray file;
    int sendBytes = -1;          // bytes of the file sent (-1: all)
    qint64 announced = -1;       // bytes the transfer's first reply announces (-1: the file's)
    QByteArray lastReply = "226 Transfer complete.\r\n";
    QByteArray userReply = "331 Password please.\r\n";
    bool silent = false;

    ScriptedFtp()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_control = m_server.nextPendingConnection();
            if (silent)
                return;
            m_control->write("220-Scripted server\r\n220 Ready.\r\n");
            QObject::connect(m_control, &QTcpSocket::readyRead, this, [this] { answer(); });
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void answer()
    {
        while (m_control->canReadLine()) {
            const QByteArray line = m_control->readLine().trimmed();
            if (line.startsWith("USER"))
                m_control->write(userReply);
            else if (line.startsWith("PASS"))
                m_control->write("230 Logged in.\r\n");
            else if (line.startsWith("TYPE"))
                m_control->write("200 Binary.\r\n");
            else if (line.startsWith("PORT")) {
                const QList<QByteArray> n = line.mid(5).split(',');
                m_dataPort = quint16(n.value(4).toInt() * 256 + n.value(5).toInt());
                m_control->write("200 PORT ok.\r\n");
            } else if (line.startsWith("RETR")) {
                m_control->write("150 Opening BINARY connection ("
                                 + QByteArray::number(announced < 0 ? file.size() : announced) + " bytes).\r\n");
                auto *data = new QTcpSocket(this);
                data->connectToHost(QHostAddress::LocalHost, m_dataPort);
                QVERIFY(data->waitForConnected(5000));
                data->write(sendBytes < 0 ? file : file.left(sendBytes));
                data->waitForBytesWritten(5000);
                data->disconnectFromHost();
                if (!lastReply.isEmpty())
                    m_control->write(lastReply);
            }
        }
    }
    QTcpServer m_server;
    QTcpSocket *m_control = nullptr;
    quint16 m_dataPort = 0;
};

QByteArray randomBytes(int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    QTemporaryDir m_out;

    QString target() const { return m_out.path() + QStringLiteral("/Brw504U.zip"); }

    // Runs one download from the window; answers its end message.
    frmUpgrade *download(quint16 port, ScriptedDialogs &dialogs, int waitSeconds = 20)
    {
        SaveSetting(siteSettingName(Site::MakerFtp), QStringLiteral("127.0.0.1:%1").arg(port));
        ShowUpgrade();
        frmUpgrade *w = upgradeWindow();
        w->ftp->WaitSeconds = waitSeconds;
        dialogs.answerSave(target());
        dialogs.answer(Msg::OK);
        QSignalSpy ended(w->ftp, &FtpDownload::finished);
        w->lblNav[0]->setEnabled(true); // the window opens with it disabled
        w->lblNav_Click(0);
        [&] { QVERIFY(ended.wait(waitSeconds * 1000 + 30000)); }();
        [&] { QVERIFY(!QApplication::overrideCursor()); }(); // the hourglass is gone
        return w;
    }

private slots:
    void init()
    {
        m_profile.reset(); // the old profile restores its settings before the new one starts
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
        QFile::remove(target());
    }
    void cleanup()
    {
        UnloadUpgrade();
        dropDeleted(); // gone before the next test, not left to the process's end
    }

    void downloadsFromARealServer()
    {
        FtpServer server;
        START_TEST_SERVER(server);
        const QByteArray archive = randomBytes(200 * 1024);
        QDir(server.root()).mkpath(QStringLiteral("pellor"));
        QFile f(server.root() + QStringLiteral("/pellor/Brw504U.zip"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(archive);
        f.close();

        // An older archive already at the chosen path is replaced whole.
        QVERIFY(saveFileAtomically(target(), QByteArray(300 * 1024, 'o')));
        ScriptedDialogs dialogs;
        SaveSetting(siteSettingName(Site::MakerFtp), QStringLiteral("127.0.0.1:%1").arg(server.port()));
        ShowUpgrade();
        frmUpgrade *w = upgradeWindow();
        QVERIFY(!w->lblNav[0]->isEnabled());
        QSignalSpy progress(w->ftp, &FtpDownload::progress);
        w = download(quint16(server.port()), dialogs);
        QCOMPARE(dialogs.shown().last().prompt, QStringLiteral("Download complate.\r\nClose Brindlewick, unzip Brw504U.zip and run setup.exe"));
        QFile got(target());
        QVERIFY(got.open(QIODevice::ReadOnly));
        QVERIFY(got.readAll() == archive);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(archive.size()));
        const QString sent = w->Text1->toPlainText();
        QVERIFY(sent.startsWith(QStringLiteral("USER anonymous\nPASS brw@pellor.net\nTYPE I\nPORT 127,0,0,1,")));
        QVERIFY(sent.contains(QStringLiteral("\nRETR /pellor/Brw504U.zip\n")));
    }

    void anIncompleteTransferLeavesNoFile_data()
    {
        QTest::addColumn<int>("sendBytes");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<QByteArray>("lastReply");
        QTest::addColumn<QString>("why");
        QTest::newRow("cut short") << 1000 << qint64(-1) << QByteArray("226 Transfer complete.\r\n")
                                   << QStringLiteral("cut short: 1000 of 4096");
        QTest::newRow("451") << 4096 << qint64(-1) << QByteArray("451 Local error in processing.\r\n")
                             << QStringLiteral("Error! 451 Local error");
        // A file larger than announced is no file the server meant, and is
        // not called cut short.
        QTest::newRow("larger than announced") << 4096 << qint64(1000) << QByteArray("226 Transfer complete.\r\n")
                                               << QStringLiteral("The server sent more than it announced: ");
        // A size over the bound is refused, whatever the server would send.
        QTest::newRow("10 GB announced") << 4096 << (qint64(10) << 30) << QByteArray("226 Transfer complete.\r\n")
                                         << QStringLiteral("The server announced a file of 10737418240 bytes, more than "
                                                           "the upgrade's bound of 64 MB: the download was refused");
    }
    void anIncompleteTransferLeavesNoFile()
    {
        QFETCH(int, sendBytes);
        QFETCH(qint64, announced);
        QFETCH(QByteArray, lastReply);
        QFETCH(QString, why);
        ScriptedFtp peer;
        peer.file = randomBytes(4096);
        peer.sendBytes = sendBytes;
        peer.announced = announced;
        peer.lastReply = lastReply;
        ScriptedDialogs dialogs;
        download(peer.port(), dialogs);
        QVERIFY(!QFile::exists(target()));
        QVERIFY(dialogs.shown().last().prompt.contains(why));
        QCOMPARE(dialogs.shown().last().title, QStringLiteral("DOZiva"));
        QVERIFY(upgradeWindow()); // the window stays for another try
    }

    // The bytes go to a temporary file: while they come, and after a
    // download that fails, a file already at the chosen path is untouched.
    void aFailedDownloadLeavesTheFileThere()
    {
        const auto content = [this] {
            QFile f(target());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QVERIFY(saveFileAtomically(target(), "an archive the user already had"));
        ScriptedFtp peer;
        peer.file = randomBytes(4096);
        peer.sendBytes = 1000;
        peer.lastReply.clear(); // the server says nothing after the data
        ShowUpgrade();
        QByteArrayList seen;
        connect(upgradeWindow()->ftp, &FtpDownload::progress, this, [&] { seen << content(); });
        ScriptedDialogs dialogs;
        download(peer.port(), dialogs, 2);
        QCOMPARE(seen.value(0), QByteArray("an archive the user already had"));
        QCOMPARE(seen.count(seen.value(0)), seen.size());
        QCOMPARE(content(), QByteArray("an archive the user already had"));
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Files), QStringList{QStringLiteral("Brw504U.zip")});
    }

    // A login answered with 300 replies it does not expect says so once,
    // and gives the server up at the reply's wait.
    void unexpectedRepliesAreSaidOnce()
    {
        ScriptedFtp peer;
        peer.userReply = QByteArray("250 Not what was asked.\r\n").repeated(300);
        ScriptedDialogs dialogs;
        download(peer.port(), dialogs, 1);
        QCOMPARE(dialogs.shown().size(), 3); // the save dialog, the replies, the end
        QCOMPARE(dialogs.shown()[1].prompt, QStringLiteral("Error! 250 Not what was asked."));
        QVERIFY(dialogs.shown()[2].prompt.startsWith(QStringLiteral("No answer from 127.0.0.1 within 1 second")));
    }

    void aSilentServerEndsWithinTheWait()
    {
        ScriptedFtp peer;
        peer.silent = true;
        ScriptedDialogs dialogs;
        download(peer.port(), dialogs, 1);
        QVERIFY(dialogs.shown().last().prompt.startsWith(QStringLiteral("No answer from 127.0.0.1")));
        QVERIFY(!QFile::exists(target()));
    }

    // Servers that never stop, none of which a wait may outlast: a
    // greeting that never reaches its line end is given up at the line's
    // bound; a greeting or a reply to USER trickled a byte at a time ends
    // at the reply's wait, counted from its start; a file sent without end
    // and with no size announced ends at the size bound, one trickled at
    // the transfer's time limit. Each end is said and no file is left, not
    // even a temporary one.
    void anEndlessServerIsGivenUp_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("wholeLines");
        QTest::addColumn<int>("waitSeconds");
        QTest::addColumn<QString>("why");
        QTest::newRow("endless greeting") // its "220 " greeting serves for FTP's too
            << int(FloodPeer::Kind::Smtp) << 0 << 60 << QStringLiteral("Error! The server's reply is too large (8 MB a reply, 1 MB a line)");
        QTest::newRow("trickled greeting") << int(FloodPeer::Kind::Trickle) << 0 << 3
                                           << QStringLiteral("No answer from 127.0.0.1 within 3 seconds");
        QTest::newRow("trickled reply to USER") << int(FloodPeer::Kind::Trickle) << 1 << 3
                                                << QStringLiteral("No answer from 127.0.0.1 within 3 seconds");
        QTest::newRow("endless file, no size") << int(FloodPeer::Kind::FtpFlood) << 0 << 3
                                               << QStringLiteral("The server sent more than 1 MB without announcing "
                                                                 "the file's size: the download was given up at that bound");
        QTest::newRow("trickled file") << int(FloodPeer::Kind::FtpTrickle) << 0 << 3
                                       << QStringLiteral("The transfer from 127.0.0.1 took longer than 2 seconds: it "
                                                         "was given up");
    }
    void anEndlessServerIsGivenUp()
    {
        QFETCH(int, kind);
        QFETCH(int, wholeLines);
        QFETCH(int, waitSeconds);
        QFETCH(QString, why);
        FloodPeer peer(FloodPeer::Kind(kind), wholeLines);
        START_TEST_SERVER(peer);
        ShowUpgrade();
        upgradeWindow()->ftp->SizeBound = 1 << 20;
        upgradeWindow()->ftp->TransferSeconds = 2;
        ScriptedDialogs dialogs;
        download(quint16(peer.port()), dialogs, waitSeconds);
        QCOMPARE(dialogs.shown().last().prompt,
                 why + QStringLiteral("\r\nThe upgrade was not downloaded; nothing of it was kept."));
        QCOMPARE(QDir(m_out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void rateAndTimeLeft()
    {
        ShowUpgrade();
        frmUpgrade *w = upgradeWindow();
        w->Timer1_Timer();
        QCOMPARE(w->Label2->text(), QStringLiteral("0 KB/s"));
        QCOMPARE(w->Label3->text(), QStringLiteral("Dun"));
        w->ftp->TotalBytes = 4096;
        w->ftp->BytesReceived = 512;
        w->Timer1_Timer();
        QCOMPARE(w->Label2->text(), QStringLiteral(".5 KB/s"));
        QCOMPARE(w->Label3->text(), QStringLiteral("7 Sec left."));
    }
};

QTEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
