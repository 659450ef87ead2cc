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
#include "services/FtpDownload.h"
#include "services/SmtpClient.h"
#include "services/ui/frmEmail.h"
#include "services/ui/frmSupport.h"
#include "services/ui/frmUpgrade.h"
#include "support/DropDeleted.h"
#include "support/HostileTexts.h"
#include "support/ScriptedPeer.h"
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
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <utility>

namespace {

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

// A route from a server's words to a box: the script of the server that
// refuses (%1 its reply), the reply made of the words' lines, the window the
// user opens once, and what the user does there.
struct Route
{
    const char *name;
    const char *script;
    std::function<QString(const QStringList &lines)> reply;
    std::function<void()> open;
    std::function<void()> act;
};

const char *const MailRefusal = "220 ready\n250 hi\n%1";

// A reply of one code: its lines "ddd-" but the last, "ddd ".
std::function<QString(const QStringList &)> replyOf(const QString &code)
{
    return [code](const QStringList &lines) {
        QStringList coded;
        for (qsizetype i = 0; i < lines.size(); ++i)
            coded << code + (i + 1 < lines.size() ? QLatin1Char('-') : QLatin1Char(' ')) + lines[i];
        return coded.join(QStringLiteral("\r\n"));
    };
}

const QList<Route> &routes()
{
    static const QList<Route> all = {
        {"error-log mail", MailRefusal, replyOf(QStringLiteral("550")), [] { frmMain::Show(); },
         [] {
             for (QAction *a : frmMain::instance()->menus().mnuEmail->actions())
                 if (a->text() == QLatin1String("Send Error Log To Pellor"))
                     a->trigger();
         }},
        {"send-mail window", MailRefusal, replyOf(QStringLiteral("550")),
         [] { ShowEmail(nullptr, 0)->txtToEmail->setText(QStringLiteral("friend@example.com")); },
         [] { QTest::mouseClick(emailWindow()->cmdSend, Qt::LeftButton); }},
        {"support request", MailRefusal, replyOf(QStringLiteral("550")),
         [] {
             ShowSupport(nullptr, 0);
             supportWindow()->chkError->setChecked(false);
             supportWindow()->txtDesc->setPlainText(QStringLiteral("It stops."));
         },
         [] { QTest::keyClick(supportWindow(), Qt::Key_S, Qt::AltModifier); }},
        // The status line and headers of an error page.
        {"version check", "\n%1\n",
         [](const QStringList &lines) { return QStringLiteral("HTTP/1.0 500 ") + lines.join(QStringLiteral("\r\nX-Line: ")); },
         [] { LoadOptions().show(); }, [] { QTest::mouseClick(optionsWindow()->cmdUpgrade, Qt::LeftButton); }},
        // A refusal of one line; lines each a reply of their own that the
        // login does not expect.
        {"upgrade download", "220 Ready.\n%1",
         [](const QStringList &lines) {
             return lines.size() == 1 ? QStringLiteral("530 ") + lines[0]
                                      : QStringLiteral("250 ") + lines.join(QStringLiteral("\r\n250 "));
         },
         [] { ShowUpgrade(); },
         [] {
             upgradeWindow()->ftp->WaitSeconds = 1;
             upgradeWindow()->lblNav[0]->setEnabled(true); // the window opens with it disabled
             QTest::mouseClick(upgradeWindow()->lblNav[0], Qt::LeftButton);
         }},
    };
    return all;
}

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
        QStringList seen; // each box's words as shown, when shown as text with no link opened
        bool reading = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || std::exchange(reading, true))
                return;
            auto *words = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            desktop.opened.clear();
            clickLabelText(words);
            const bool asText = words->textFormat() == Qt::PlainText && desktop.opened.isEmpty();
            seen << (asText ? shownText(words) : QStringLiteral("shown as markup, or a link opened"));
            box->defaultButton()->click();
            reading = false;
        });
        watch.start(20);
        r.open();
        for (const HostileText &h : hostileTexts()) {
            if (!QByteArrayList{"link to a local file", "script element", "bold text"}.contains(h.name))
                continue;
            const ScriptedPeer peer(QString::fromLatin1(r.script).arg(r.reply({h.text})));
            SmtpClient::DefaultPort = peer.port();
            SaveSetting(siteSettingName(Site::MakerSite), peer.address());
            SaveSetting(siteSettingName(Site::MakerFtp), peer.address());
            const qsizetype before = seen.size();
            r.act();
            QTRY_COMPARE_WITH_TIMEOUT(seen.size(), before + 1, 30000);
            QVERIFY2(seen.last().contains(h.text), qPrintable(seen.last()));
        }
    }

    // Each route meets a reply of 1 MB (one line, no blank in it) and one of
    // 300 lines: no more than one box is up at a time, each shows a few
    // lines of some hundred letters, and the program answers while it is up.
    void longRepliesMakeOneReadableBox_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QStringList>("lines");
        QStringList many;
        for (int i = 1; i <= 300; ++i)
            many << QStringLiteral("line %1 of a reply that goes on and on").arg(i);
        for (int i = 0; i < routes().size(); ++i) {
            QTest::addRow("%s, 1 MB", routes()[i].name) << i << QStringList{QString(1000000, QLatin1Char('w'))};
            QTest::addRow("%s, 300 lines", routes()[i].name) << i << many;
        }
    }
    void longRepliesMakeOneReadableBox()
    {
        QFETCH(int, route);
        QFETCH(QStringList, lines);
        const Route &r = routes()[route];
        RealBoxes boxes;
        setDialogHandler(&boxes);
        QList<QPointer<QMessageBox>> seen;
        qsizetype mostUp = 0, answered = 0;
        QStringList tooLong;
        const auto boxesUp = [] {
            QList<QMessageBox *> up;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                    up << box;
            return up;
        };
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const QList<QMessageBox *> up = boxesUp();
            mostUp = qMax(mostUp, up.size());
            for (QMessageBox *box : up) {
                if (box->text().size() > 1200 || box->text().count(QLatin1Char('\n')) > 10)
                    tooLong << box->text().left(200);
                if (!seen.contains(box))
                    QTimer::singleShot(0, this, [&answered] { ++answered; }); // handled while it is up
                seen << box;
                box->defaultButton()->click();
            }
        });
        watch.start(20);
        r.open();
        const ScriptedPeer peer(QString::fromLatin1(r.script).arg(r.reply(lines)));
        SmtpClient::DefaultPort = peer.port();
        SaveSetting(siteSettingName(Site::MakerSite), peer.address());
        SaveSetting(siteSettingName(Site::MakerFtp), peer.address());
        r.act();
        // Said, and (the download) ended.
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty() && !(upgradeWindow() && upgradeWindow()->ftp->active())
                                     && boxesUp().isEmpty(),
                                 30000);
        QCOMPARE(mostUp, 1);
        QVERIFY2(tooLong.isEmpty(), qPrintable(tooLong.join(QStringLiteral("\n---\n"))));
        QTRY_COMPARE_WITH_TIMEOUT(answered, seen.size(), 5000);
    }
};

QTEST_MAIN(TestServerWords)
#include "tst_serverwords.moc"
