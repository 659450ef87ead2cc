// A server's words on the screen, along every route that shows them (real
// message boxes, status lines, text boxes): cut to a readable length, one
// box at a time, and in a box shown as the text they are, opening nothing.
#include "support/MainWindowParts.h"
#include "FreshMainWindow.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/Latin1File.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/WidgetDialogs.h"
#include "retrieval/BatchRun.h"
#include "retrieval/ui/Options.h"
#include "services/Adviser.h"
#include "services/FtpDownload.h"
#include "services/SmtpClient.h"
#include "services/ui/News.h"
#include "services/ui/frmAdviser.h"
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
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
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

// A route from a server's words to the screen: the server's refusal (%1
// the words, their lines joined by `more`), the window the user opens
// once, and what the user does there. The words show in a box, or where
// `shown` reads them (a status line, a text box: "" until they show), in
// at most `letters` letters and `breaks` line breaks.
struct Route
{
    const char *name;
    const char *refusal;
    const char *more;
    std::function<void()> open;
    std::function<void()> act;
    std::function<QString()> shown = {};
    qsizetype letters = 1200, breaks = 10;
};

const char *const MailRefusal = "220 ready\n250 hi\n550-%1\r\n550 No.";
const char *const PageRefusal = "\nHTTP/1.0 500 %1\n";
// A news server that has one group of one article.
const char *const NewsGroup = "200 ready\n200 reader\n211 1 1 %1 misc.test\n423 No such article";
const char *const NewsArticle = "200 ready\n200 reader\n211 1 1 1 misc.test\n223 1 <a@b> selected\n"
                                "221 1 <a@b> head\r\nSubject: hi\r\nDate: today\r\n.\n421 No next\n430 %1";

// An Update from the toolbar with only `boxes` ticked (and, with none, a
// feedback mail queued): the words show in the status panel at its end.
Route update(const char *name, const char *refusal, const char *more, const QList<int> &boxes)
{
    return {name, refusal, more,
            [boxes] {
                for (int box = 0; box < BatchBoxCount; ++box)
                    SaveSetting(QStringLiteral("Update%1").arg(box), int(boxes.contains(box)));
                SaveSetting(QStringLiteral("Q_Message"), boxes.isEmpty() ? QStringLiteral("Age: 30") : QString());
                frmMain::Show();
            },
            [] { QTest::mouseClick(parts(frmMain::instance()).Picture1()[0], Qt::LeftButton); },
            [] {
                const MainWindowParts w = parts(frmMain::instance());
                return w.lblDesc()[0]->text() == QLatin1String("Update") ? w.Panel1()[6]->fullText() : QString();
            },
            300, 0};
}
// The reader connected, its group opened with a double click.
void openNewsGroup()
{
    ShowNews(nullptr);
    News *w = newsWindow();
    QTest::keyClick(w, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 10000);
    const QPoint group = w->List1->visualItemRect(w->List1->item(0)).center();
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, group);
    QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, group);
}

QList<QMessageBox *> shownBoxes()
{
    QList<QMessageBox *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            shown << box;
    return shown;
}

const QList<Route> &routes()
{
    static const QList<Route> all = {
        {"error-log mail", MailRefusal, "\r\n550-", [] { frmMain::Show(); },
         [] {
             for (QAction *a : parts(frmMain::instance()).mnuEmail()->actions())
                 if (a->text() == QLatin1String("Send Error Log To Pellor"))
                     a->trigger();
         }},
        {"send-mail window", MailRefusal, "\r\n550-",
         [] { ShowEmail(nullptr, 0)->txtToEmail->setText(QStringLiteral("friend@example.com")); },
         [] { QTest::mouseClick(emailWindow()->cmdSend, Qt::LeftButton); }},
        {"support request", MailRefusal, "\r\n550-",
         [] {
             ShowSupport(nullptr, 0);
             supportWindow()->chkError->setChecked(false);
             supportWindow()->txtDesc->setPlainText(QStringLiteral("It stops."));
         },
         [] { QTest::keyClick(supportWindow(), Qt::Key_S, Qt::AltModifier); }},
        {"version check", PageRefusal, "\r\nX-Line: ", [] { LoadOptions().show(); },
         [] { QTest::mouseClick(optionsWindow()->cmdUpgrade, Qt::LeftButton); }},
        {"upgrade download", "220 Ready.\n530 %1", "\r\n530 ", [] { ShowUpgrade(); },
         [] {
             upgradeWindow()->lblNav[0]->setEnabled(true); // the window opens with it disabled
             QTest::mouseClick(upgradeWindow()->lblNav[0], Qt::LeftButton);
         }},
        {"news group", NewsGroup, "\r\n", [] {}, openNewsGroup,
         [] {
             const QString status = newsWindow()->StatusBar1->text();
             return status.startsWith(QLatin1String("Downloading")) ? status : QString();
         },
         300, 0},
        {"news article", NewsArticle, "\r\n", [] {},
         [] {
             openNewsGroup();
             News *w = newsWindow();
             QTRY_COMPARE_WITH_TIMEOUT(w->FGModel->Rows(), 3, 10000);
             QTest::mouseClick(w->FG->viewport(), Qt::LeftButton, {}, w->FG->cellRect(2, 1).center());
         },
         [] { return newsWindow()->Text2->toPlainText(); }},
        {"adviser tip", "\nHTTP/1.0 200 OK\r\n\r\nThe Brindlewick tip: %1\n", "\r\n", [] { ShowAdviser(nullptr, 0, {}); },
         [] {
             QTest::mouseClick(adviserWindow()->cmdUpdate, Qt::LeftButton);
             QTest::keyClick(adviserWindow()->txtTip, Qt::Key_Escape);
             ShowAdviser(nullptr, 0, {}); // the tip fetched shows when the window opens again
         },
         [] { return adviserWindow()->txtTip->toPlainText(); },
         qsizetype(TipWords.lines) * (TipWords.lineLetters + 1) + 100, TipWords.lines},
        update("Update's feedback mail", MailRefusal, "\r\n550-", {}),
        update("Update's pages", PageRefusal, "\r\nX-Line: ", {15, 16, 19, 83, 84}),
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
        QVERIFY(saveFileAtomically(DataDir + QStringLiteral("/Server.lst"), "misc.test\r\n"));
    }
    void cleanup()
    {
        UnloadEmail();
        UnloadSupport();
        UnloadOptions();
        UnloadUpgrade();
        UnloadNews();
        UnloadAdviser();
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
            if (!routes()[i].shown)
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
            const ScriptedPeer peer(QString::fromLatin1(r.refusal).arg(h.text));
            SmtpClient::DefaultPort = peer.port();
            SaveSetting(siteSettingName(Site::MakerSite), peer.address());
            SaveSetting(siteSettingName(Site::MakerFtp), peer.address());
            const qsizetype before = seen.size();
            r.act();
            QTRY_COMPARE_WITH_TIMEOUT(seen.size(), before + 1, 30000);
            QVERIFY2(seen.last().contains(h.text), qPrintable(seen.last()));
        }
    }

    // A refusal's box leaves the window to the user at once: the command
    // returns while the box is up, and a second refusal meanwhile takes its
    // place with a count. The window closed under the box takes nothing of
    // it along; the box's own key then closes it.
    void secondRefusalTakesTheBoxsPlace_data()
    {
        QTest::addColumn<int>("route");
        for (int i = 0; i < routes().size(); ++i)
            if (!routes()[i].shown)
                QTest::newRow(routes()[i].name) << i;
    }
    void secondRefusalTakesTheBoxsPlace()
    {
        QFETCH(int, route);
        const Route &r = routes()[route];
        RealBoxes boxes;
        setDialogHandler(&boxes);
        // A box that holds the command runs a loop of its own until it is
        // answered: such a box is answered here. (A box that only informs
        // may be seen while the command lets pending events run after it.)
        QPointer<QMessageBox> before;
        bool acting = false, heldTheCommand = false;
        const int ownLevel = QThread::currentThread()->loopLevel();
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (acting && box && box != before && QThread::currentThread()->loopLevel() > ownLevel
                && !std::exchange(heldTheCommand, true))
                box->defaultButton()->click();
        });
        watch.start(20);
        r.open();
        const ScriptedPeer peer(QString::fromLatin1(r.refusal).arg(QStringLiteral("Mailbox full")));
        SmtpClient::DefaultPort = peer.port();
        setAllSiteHosts(peer.address());
        for (const char *count : {"", "\r\n\r\n(This replaces 1 earlier message.)"}) {
            before = shownBoxes().value(0);
            acting = true;
            r.act();
            acting = false;
            QVERIFY2(!heldTheCommand, "the command waited for the box's answer");
            QTRY_VERIFY_WITH_TIMEOUT(shownBoxes().size() == 1 && shownBoxes()[0]->text().endsWith(QLatin1String(count)),
                                     30000);
            QVERIFY2(shownBoxes()[0]->text().contains(QLatin1String("Mailbox full")), qPrintable(shownBoxes()[0]->text()));
        }
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && !qobject_cast<QMessageBox *>(top) && top != frmMain::instance())
                top->close();
        dropDeleted();
        QCOMPARE(shownBoxes().size(), 1);
        QWidget *box = shownBoxes()[0];
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        QTRY_VERIFY(shownBoxes().isEmpty());
    }

    // Each route meets words of 1 MB (one line with no blank) and of 300
    // lines: one box is up at a time, showing a few lines of some hundred
    // letters, and the program answers while it is up. Where the words show
    // in a status line or a text box, no box opens and they keep its bound.
    void longWordsMakeOneReadableBox_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QStringList>("lines");
        QStringList many;
        for (int i = 1; i <= 300; ++i)
            many << QStringLiteral("line %1 of words that go on and on").arg(i);
        for (int i = 0; i < routes().size(); ++i) {
            QTest::addRow("%s, 1 MB", routes()[i].name) << i << QStringList{QString(1000000, QLatin1Char('w'))};
            QTest::addRow("%s, 300 lines", routes()[i].name) << i << many;
        }
    }
    void longWordsMakeOneReadableBox()
    {
        QFETCH(int, route);
        QFETCH(QStringList, lines);
        const Route &r = routes()[route];
        RealBoxes boxes;
        setDialogHandler(&boxes);
        qsizetype seen = 0, mostUp = 0, answered = 0;
        const auto read = [&](const QString &text) {
            QTimer::singleShot(0, this, [&answered] { ++answered; }); // the program answers
            ++seen;
            QVERIFY2(text.size() <= r.letters && text.count(QLatin1Char('\n')) <= r.breaks, qPrintable(text.left(300)));
        };
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const QList<QMessageBox *> up = shownBoxes();
            mostUp = qMax(mostUp, up.size());
            for (QMessageBox *box : std::as_const(up)) {
                const QString text = box->text();
                box->defaultButton()->click();
                read(text);
            }
        });
        watch.start(20);
        r.open();
        const ScriptedPeer peer(QString::fromLatin1(r.refusal).arg(lines.join(QLatin1String(r.more))));
        SmtpClient::DefaultPort = peer.port();
        setAllSiteHosts(peer.address());
        SaveSetting(QStringLiteral("NewsServer"), peer.address());
        const QFileInfo log(DataDir + QStringLiteral("/ErrorLog.txt"));
        const qint64 logged = log.size();
        r.act();
        if (r.shown) {
            QTRY_VERIFY_WITH_TIMEOUT(!r.shown().isEmpty(), 30000);
            read(r.shown());
        }
        QTRY_VERIFY_WITH_TIMEOUT(seen && !(upgradeWindow() && upgradeWindow()->ftp->active()), 30000);
        QCOMPARE(mostUp, r.shown ? 0 : 1);
        // The error log keeps at most a part of the words, whatever they are.
        QVERIFY(QFileInfo(log.filePath()).size() - logged < 4 * LoggedWordsLetters);
        QTRY_COMPARE(answered, seen);
    }
};

QTEST_MAIN(TestServerWords)
#include "tst_serverwords.moc"
