// A server's words in the real message boxes, along every route that shows
// them: shown as the text they are, and a click on them opens nothing.
#include "FreshMainWindow.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/Latin1File.h"
#include "platform/ui/WidgetDialogs.h"
#include "retrieval/ui/Options.h"
#include "services/SmtpClient.h"
#include "services/ui/frmEmail.h"
#include "services/ui/frmSupport.h"
#include "services/ui/frmUpgrade.h"
#include "support/DropDeleted.h"
#include "support/HostileTexts.h"
#include "support/ShownText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <utility>

namespace {

// A server that greets, answers each line it receives with the next of its
// answers, and hangs up when none is left.
class ScriptedPeer : public QObject
{
public:
    ScriptedPeer(const QByteArray &greeting, const QList<QByteArray> &answers)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this, greeting, answers] {
            QTcpSocket *c = m_server.nextPendingConnection();
            c->write(greeting);
            connect(c, &QTcpSocket::readyRead, c, [c, left = answers]() mutable {
                while (c->canReadLine() && c->state() == QAbstractSocket::ConnectedState) {
                    c->readLine();
                    if (left.isEmpty())
                        c->disconnectFromHost();
                    else
                        c->write(left.takeFirst());
                }
            });
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

// The program's own boxes; the save dialog names a file in a folder of the test.
class RealBoxes : public WidgetDialogs
{
public:
    QTemporaryDir folder;
    QString saveFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return folder.filePath(QStringLiteral("Brw504U.zip"));
    }
};

// A route from a server's words to a box: the window the user opens once,
// the server it reaches, and what the user does there to reach it.
struct Route
{
    enum Server { Mail, Web, Ftp };
    const char *name;
    Server server;
    std::function<void()> open;
    std::function<void()> act;
};

const QList<Route> &routes()
{
    static const QList<Route> all = {
        {"error-log mail", Route::Mail, [] { frmMain::Show(); },
         [] {
             for (QAction *a : frmMain::instance()->mnuEmail->actions())
                 if (a->text() == QLatin1String("Send Error Log To Pellor"))
                     a->trigger();
         }},
        {"send-mail window", Route::Mail,
         [] { ShowEmail(nullptr, 0)->txtToEmail->setText(QStringLiteral("friend@example.com")); },
         [] { QTest::mouseClick(emailWindow()->cmdSend, Qt::LeftButton); }},
        {"support request", Route::Mail,
         [] {
             ShowSupport(nullptr, 0);
             supportWindow()->chkError->setChecked(false);
             supportWindow()->txtDesc->setPlainText(QStringLiteral("It stops."));
         },
         [] { QTest::keyClick(supportWindow(), Qt::Key_S, Qt::AltModifier); }},
        {"version check", Route::Web, [] { LoadOptions().show(); },
         [] { QTest::mouseClick(optionsWindow()->cmdUpgrade, Qt::LeftButton); }},
        {"upgrade download", Route::Ftp, [] { ShowUpgrade(); },
         [] {
             upgradeWindow()->lblNav[0]->setEnabled(true); // the window opens with it disabled
             QTest::mouseClick(upgradeWindow()->lblNav[0], Qt::LeftButton);
         }},
    };
    return all;
}

// A refusal holding the words, as each kind of server sends it.
std::unique_ptr<ScriptedPeer> refusing(Route::Server server, const QString &words)
{
    const QByteArray w = words.toLatin1();
    switch (server) {
    case Route::Mail:
        return std::make_unique<ScriptedPeer>("220 ready\r\n", QList<QByteArray>{"250 hi\r\n", "550 " + w + "\r\n"});
    case Route::Web: return std::make_unique<ScriptedPeer>("", QList<QByteArray>{"HTTP/1.0 500 " + w + "\r\n\r\n"});
    default: return std::make_unique<ScriptedPeer>("220 Ready.\r\n", QList<QByteArray>{"530 " + w + "\r\n"});
    }
}

// A message box as the user met it.
struct SeenBox
{
    Qt::TextFormat format;
    QString shown;
    QList<QUrl> opened;
};

} // namespace

class TestServerWords : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

private slots:
    void init()
    {
        m_profile = freshMainWindowProfile();
        SaveSetting(QStringLiteral("EmailServer"), QStringLiteral("127.0.0.1"));
        SaveSetting(QStringLiteral("Email"), QStringLiteral("jo@example.org"));
        SaveSetting(QStringLiteral("FrmNav"), QStringLiteral("6")); // the settings page with "Check for Upgrade"
        QVERIFY(saveFileAtomically(DataDir + QStringLiteral("/ErrorLog.txt"), "--------------\r\nDescription: boom\r\n"));
    }
    void cleanup()
    {
        UnloadEmail();
        UnloadSupport();
        UnloadOptions();
        UnloadUpgrade();
        delete frmMain::instance();
        dropDeleted();
        setDialogHandler(nullptr);
        SmtpClient::DefaultPort = 25;
        m_profile.reset();
    }

    // Each route's window, opened once, meets a server that refuses with a
    // link to a local file, a script element, bold text: the real box shows
    // the words as they are, and a click on them hands nothing to the desktop.
    void serverWordsInBoxesStayText_data()
    {
        QTest::addColumn<int>("route");
        for (int i = 0; i < routes().size(); ++i)
            QTest::newRow(routes()[i].name) << i;
    }
    void serverWordsInBoxesStayText()
    {
        QFETCH(int, route);
        const Route &r = routes()[route];
        RealBoxes boxes;
        setDialogHandler(&boxes);
        DesktopOpens desktop;
        QList<SeenBox> seen;
        bool reading = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || std::exchange(reading, true))
                return;
            auto *words = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            const qsizetype before = desktop.opened.size();
            clickLabelText(words);
            seen << SeenBox{words->textFormat(), shownText(words), desktop.opened.mid(before)};
            box->defaultButton()->click();
            reading = false;
        });
        watch.start(20);
        r.open();
        for (const HostileText &h : hostileTexts()) {
            if (!QByteArrayList{"link to a local file", "script element", "bold text"}.contains(h.name))
                continue;
            const std::unique_ptr<ScriptedPeer> peer = refusing(r.server, h.text);
            SmtpClient::DefaultPort = peer->port();
            SaveSetting(siteSettingName(Site::MakerSite), peer->address());
            SaveSetting(siteSettingName(Site::MakerFtp), peer->address());
            const qsizetype before = seen.size();
            r.act();
            QTRY_COMPARE_WITH_TIMEOUT(seen.size(), before + 1, 30000);
            QCOMPARE(seen.last().format, Qt::PlainText);
            QVERIFY2(seen.last().shown.contains(h.text), qPrintable(seen.last().shown));
            QCOMPARE(seen.last().opened, QList<QUrl>());
        }
    }
};

QTEST_MAIN(TestServerWords)
#include "tst_serverwords.moc"
