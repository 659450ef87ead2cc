// Every window that opens a message box or a prompt of its own (and the
// boxes of the start itself), with the
// program's real boxes: the box opened with the user's clicks, then Escape
// or Enter pressed in it. The key belongs to the box - the window under it
// stays (or goes) as its own rules say, and nothing typed into it is lost.
#include "app/Main.h"
#include "core/Activity.h"
#include "core/DataDir.h"
#include "core/ErrorLog.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "core/UpdateGuard.h"
#include "support/OwnerReset.h"
#include "core/ui/frmSplash.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/Latin1File.h"
#include "platform/ui/WidgetDialogs.h"
#include "platform/UrlOpener.h"
#include "core/StockSet.h"
#include "portfolio/ui/Properties.h"
#include "portfolio/ui/StkSet.h"
#include "portfolio/ui/frmPurchace.h"
#include "reports/ui/SummaryOpt.h"
#include "retrieval/ui/Options.h"
#include "services/SmtpClient.h"
#include "services/ui/News.h"
#include "services/ui/frmEmail.h"
#include "services/ui/frmSupport.h"
#include "services/ui/frmUpgrade.h"
#include "support/FtpServer.h"
#include "platform/ui/WindowDisposal.h"
#include "support/DeadPort.h"
#include "support/DropDeleted.h"
#include "support/Seed.h"
#include "support/TempProfile.h"
#include "support/UserInput.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>
#include <QScopeGuard>

namespace {

// A key for the next box that opens: the box is known by a text of its
// title or message; typed goes into a prompt's field first.
struct Press
{
    QString box;
    int key = Qt::Key_Escape;
    QString typed;
    std::function<bool()> when = {}; // the key waits until this holds
};

// Presses keys into the real boxes as they open, the way a user does: into
// the field or button of the box that has the focus.
class BoxKeys : public QObject
{
public:
    explicit BoxKeys(QList<Press> presses) : m_presses(std::move(presses))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(10);
    }

    QStringList unmatched; // boxes that came with no key meant for them
    int pending() const { return int(m_presses.size()); }

private:
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (m_pressing || !box || box == m_last || !box->isVisible()
            || !(qobject_cast<QMessageBox *>(box) || qobject_cast<QInputDialog *>(box)))
            return;
        QString text = box->windowTitle();
        if (auto *message = qobject_cast<QMessageBox *>(box))
            text += QLatin1Char('\n') + message->text();
        Press press{QString(), Qt::Key_Return, QString()};
        if (!m_presses.isEmpty() && text.contains(m_presses.first().box)) {
            if (m_presses.first().when && !m_presses.first().when())
                return;
            press = m_presses.takeFirst();
        } else {
            unmatched << text;
        }
        m_last = box;
        m_pressing = true;
        if (!press.typed.isEmpty()) {
            auto *field = box->findChild<QLineEdit *>();
            QVERIFY(field);
            field->selectAll();
            QTest::keyClicks(field, press.typed);
        }
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, Qt::Key(press.key));
        m_pressing = false;
    }

    QList<Press> m_presses;
    QTimer m_poll;
    QPointer<QWidget> m_last;
    bool m_pressing = false;
};

// A port held bound for the whole run where nothing listens.
int deadPort()
{
    static DeadPort dead;
    return dead.port();
}

QWidget *labelButton(QWidget *window, const QString &caption)
{
    for (auto *label : window->findChildren<QLabel *>())
        if (label->isVisible() && label->text() == caption)
            return label;
    return nullptr;
}

} // namespace

class TestBoxKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    WidgetDialogs m_boxes;
    DialogHandler *m_previous = nullptr;
    QPointer<QWidget> m_focusBefore; // where the keys were as the first box took them
    QPointer<QWidget> m_lastFocus;

private slots:
    void initTestCase()
    {
        // (The window system may take the keys from the window before it
        // gives them to the box.)
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            const QWidget *active = QApplication::activeWindow();
            const bool box = qobject_cast<const QMessageBox *>(active) || qobject_cast<const QInputDialog *>(active);
            if (box && !m_focusBefore)
                m_focusBefore = old ? old : m_lastFocus.data();
            if (!box && now)
                m_lastFocus = now;
        });
    }

    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
        SaveSetting(QStringLiteral("Email"), QStringLiteral("jo@example.org"));
        SmtpClient::DefaultPort = deadPort(); // no mail goes anywhere
        m_previous = setDialogHandler(&m_boxes);
        m_focusBefore = nullptr;
    }

    void cleanup()
    {
        setDialogHandler(m_previous);
        UnloadSupport();
        UnloadNews();
        UnloadEmail();
        UnloadOptions();
        UnloadUpgrade();
        delete summaryOptions();
        delete setEditor();
        delete purchaseWindow();
        delete frmMain::instance();
        UnloadSplash();
        resetMain();
        dropDeleted();
        QCoreApplication::processEvents();
        SmtpClient::DefaultPort = 25;
        m_profile.reset();
    }

    void keyInBox_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("then"); // a second box the first one leads to ("" none)
        const auto row = [](const char *name, const char *window, const char *box, int key, const char *typed = "",
                            const char *then = "") {
            QTest::newRow(name) << QString::fromLatin1(window) << QString::fromLatin1(box) << key
                                << QString::fromLatin1(typed) << QString::fromLatin1(then);
        };
        // The request stays in the window when no server is given, and when
        // the mail could not go; only a sent request closes the window.
        row("support, mail server prompt, Escape", "support", "Mail Server", Qt::Key_Escape);
        row("support, mail server prompt, Enter", "support", "Mail Server", Qt::Key_Return, "127.0.0.1",
            "Your support request was not sent");
        row("support, not sent, Escape", "support sending", "Your support request was not sent", Qt::Key_Escape);
        row("support, not sent, Enter", "support sending", "Your support request was not sent", Qt::Key_Return);
        row("news reader, add group, Escape", "news add", "Add Group", Qt::Key_Escape);
        row("news reader, add group, Enter", "news add", "Add Group", Qt::Key_Return, "alt.boxes.test");
        row("news reader, load all groups, Escape", "news list", "Load All Groups?", Qt::Key_Escape);
        row("news reader, load all groups, Enter", "news list", "Load All Groups?", Qt::Key_Return);
        row("news reader, setting not saved, Escape", "news server", "Setting not saved", Qt::Key_Escape);
        row("news reader, setting not saved, Enter", "news server", "Setting not saved", Qt::Key_Return);
        row("summary, no section, Escape", "summary", "You have to select at least one option.", Qt::Key_Escape);
        row("summary, no section, Enter", "summary", "You have to select at least one option.", Qt::Key_Return);
        row("mail, no server, Escape", "mail", "Please fill empty fileds", Qt::Key_Escape);
        row("mail, no server, Enter", "mail", "Please fill empty fileds", Qt::Key_Return);
        row("mail, not sent, Escape", "mail sending", "Connection refused", Qt::Key_Escape);
        row("mail, not sent, Enter", "mail sending", "Connection refused", Qt::Key_Return);
        row("start, damaged files, Escape", "start damaged", "Damaged files", Qt::Key_Escape);
        row("start, damaged files, Enter", "start damaged", "Damaged files", Qt::Key_Return);
        row("start, lock file, Escape", "start lock", "Lock file", Qt::Key_Escape);
        row("start, lock file, Enter", "start lock", "Lock file", Qt::Key_Return);
        row("set editor, update running, Escape", "set editor", "Update running", Qt::Key_Escape);
        row("set editor, update running, Enter", "set editor", "Update running", Qt::Key_Return);
        row("set editor, draft changed, Escape", "set editor draft", "Stock groups changed", Qt::Key_Escape);
        row("set editor, draft changed, Enter", "set editor draft", "Stock groups changed", Qt::Key_Return);
        row("card, stock gone, Escape", "card", "is no longer in the stock group", Qt::Key_Escape);
        row("card, stock gone, Enter", "card", "is no longer in the stock group", Qt::Key_Return);
        row("card, not a number, Escape", "card numbers", "Numbers only", Qt::Key_Escape);
        row("card, not a number, Enter", "card numbers", "Numbers only", Qt::Key_Return);
        row("purchase, more than held, Escape", "purchase", "Sell Less Then 50", Qt::Key_Escape);
        row("purchase, more than held, Enter", "purchase", "Sell Less Then 50", Qt::Key_Return);
        row("main window, chat, Escape", "main", "Coming Soon..", Qt::Key_Escape);
        row("main window, chat, Enter", "main", "Coming Soon..", Qt::Key_Return);
        row("options, help not written, Escape", "options help", "Help", Qt::Key_Escape);
        row("options, help not written, Enter", "options help", "Help", Qt::Key_Return);
        row("options, page not opened, Escape", "options browser", "Page Not Opened", Qt::Key_Escape);
        row("options, page not opened, Enter", "options browser", "Page Not Opened", Qt::Key_Return);
        row("upgrade, downloaded, Escape", "upgrade", "Download complate.", Qt::Key_Escape);
        row("upgrade, downloaded, Enter", "upgrade", "Download complate.", Qt::Key_Return);
        row("error, not logged, Escape", "error", "could not be written into the log file: Is a directory", Qt::Key_Escape);
        row("error, not logged, Enter", "error", "could not be written into the log file: Is a directory", Qt::Key_Return);
    }

    void keyInBox()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, then);
        QList<Press> presses{{box, key, typed, {}}};
        if (!then.isEmpty())
            presses << Press{then, Qt::Key_Return, QString(), {}};

        QPointer<QWidget> shown;
        std::function<void()> check;
        if (window.startsWith(QLatin1String("support"))) {
            const bool stored = window == QLatin1String("support sending");
            SaveSetting(QStringLiteral("EmailServer"), stored ? QStringLiteral("127.0.0.1") : QString());
            ShowSupport(nullptr, 0);
            frmSupport *w = supportWindow();
            shown = w;
            QVERIFY(QTest::qWaitForWindowActive(w));
            w->chkError->setChecked(false);
            w->txtDesc->setFocus();
            QTest::keyClicks(w->txtDesc, QStringLiteral("Charts fail"));
            BoxKeys keys(presses);
            clickOn(labelButton(w, QStringLiteral("Submit")));
            QTRY_COMPARE(keys.pending(), 0);
            QVERIFY2(keys.unmatched.size() <= 1, qPrintable(keys.unmatched.join(QLatin1Char('|'))));
            QCOMPARE(supportWindow(), w);
            QCOMPARE(w->txtDesc->toPlainText(), QStringLiteral("Charts fail"));
            QCOMPARE(QuerySetting(QStringLiteral("EmailServer")).toString(),
                     stored || !typed.isEmpty() ? QStringLiteral("127.0.0.1") : QString());
        } else if (window == QLatin1String("news server")) {
            // A server that cannot be stored (the settings file read-only)
            // is said; the box's key leaves it typed and Apply ready.
            ShowNews(nullptr);
            News *w = newsWindow();
            shown = w;
            QVERIFY(QTest::qWaitForWindowActive(w));
            clickOn(w->lblNav[2]);
            w->txtServer->setFocus();
            QTest::keyClicks(w->txtServer, QStringLiteral("news.typed.example"));
            QVERIFY(QFile::setPermissions(m_profile->settingsFile(), QFile::ReadOwner));
            BoxKeys keys(presses);
            clickOn(w->cmdApply);
            QTRY_COMPARE(keys.pending(), 0);
            QVERIFY(keys.unmatched.isEmpty());
            QVERIFY(QFile::setPermissions(m_profile->settingsFile(), QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(w->txtServer->text(), QStringLiteral("news.typed.example"));
            QVERIFY(w->cmdApply->isEnabled());
            QCOMPARE(QuerySetting(QStringLiteral("NewsServer")).toString(), QString());
        } else if (window.startsWith(QLatin1String("news"))) {
            ShowNews(nullptr);
            News *w = newsWindow();
            shown = w;
            QVERIFY(QTest::qWaitForWindowActive(w));
            const QString status = w->StatusBar1->text();
            BoxKeys keys(presses);
            clickOn(window == QLatin1String("news add") ? w->cmdAdd : w->cmdServerList);
            QTRY_COMPARE(keys.pending(), 0);
            QVERIFY(keys.unmatched.isEmpty());
            QCOMPARE(newsWindow(), w);
            if (typed.isEmpty()) {
                QCOMPARE(w->List1->count(), 0);
                QCOMPARE(w->StatusBar1->text(), status); // No is the answer: nothing asked of the server
            } else {
                QCOMPARE(w->List1->count(), 1);
                QCOMPARE(w->List1->item(0)->text(), typed);
            }
        } else if (window.startsWith(QLatin1String("set editor"))) {
            // IBM removed in the editor. During a run the draft is refused;
            // Escape on the editor asks whether to apply it. The box's key
            // leaves the draft in the editor and the set as it was, but for
            // the question's Enter, which applies it and closes the editor.
            seedSet([](SetRecords &r) {
                r[0].Symbol = QStringLiteral("IBM");
                r[1].Symbol = QStringLiteral("ACME");
            });
            QVERIFY(SaveStocks());
            ShowStkSet(nullptr);
            QPointer<StkSet> w = setEditor();
            shown = w;
            QVERIFY(QTest::qWaitForWindowActive(w));
            const QRect first = w->lstStk->visualItemRect(w->lstStk->item(0));
            QTest::mouseClick(w->lstStk->viewport(), Qt::LeftButton, {}, first.center());
            clickOn(w->lblAction[1]);
            const bool asked = window == QLatin1String("set editor draft");
            setUpdateRunning(!asked);
            // Off again however the check below ends (a failed one returns early).
            const auto runOff = qScopeGuard([] { setUpdateRunning(false); });
            BoxKeys keys(presses);
            if (asked)
                QTest::keyClick(w->lstStk, Qt::Key_Escape);
            else
                clickOn(w->cmdApply);
            QTRY_COMPARE(keys.pending(), 0);
            setUpdateRunning(false);
            QVERIFY(keys.unmatched.isEmpty());
            const bool applied = asked && key == Qt::Key_Return;
            QCOMPARE(readSetFile(0)[1].Symbol, applied ? QString() : QStringLiteral("ACME"));
            if (applied) {
                QTRY_VERIFY(!w); // applied and closed
                return;
            }
            QCOMPARE(setEditor(), w);
            QCOMPARE(w->lstStk->count(), 1);
        } else if (window == QLatin1String("card")) {
            // The card's stock leaves the set while the card is open:
            // Enter on the card says so, and the box's key leaves the card
            // open with what was typed, and the set as it was.
            seedSet([](SetRecords &r) {
                r[0].Symbol = QStringLiteral("IBM");
                r[1].Symbol = QStringLiteral("ACME");
            });
            QVERIFY(SaveStocks());
            Properties *w = ShowProperties(nullptr, stockSet().refOf(0));
            shown = w;
            QVERIFY(QTest::qWaitForWindowActive(w));
            QVERIFY(stockSet().remove(stockSet().refOf(0)).done());
            w->txtTarget[1]->setFocus();
            w->txtTarget[1]->selectAll();
            QTest::keyClicks(w->txtTarget[1], QStringLiteral("45"));
            BoxKeys keys(presses);
            QTest::keyClick(w->txtTarget[1], Qt::Key_Return);
            QTRY_COMPARE(keys.pending(), 0);
            QVERIFY(keys.unmatched.isEmpty());
            QVERIFY(shown && w->isVisible());
            QCOMPARE(w->txtTarget[1]->text(), QStringLiteral("45"));
            QCOMPARE(readSetFile(0)[0].Symbol, QStringLiteral("ACME"));
            QCOMPARE(readSetFile(0)[0].HighTarget, 0.0f);
        } else if (window == QLatin1String("card numbers")) {
            // A key no number takes is answered; the box's key leaves the
            // card open with what was typed before it, and nothing stored.
            seedSet([](SetRecords &r) { r[0].Symbol = QStringLiteral("IBM"); });
            QVERIFY(SaveStocks());
            Properties *w = ShowProperties(nullptr, stockSet().refOf(0));
            shown = w;
            QVERIFY(QTest::qWaitForWindowActive(w));
            w->txtTarget[0]->setFocus();
            w->txtTarget[0]->selectAll();
            BoxKeys keys(presses);
            QTest::keyClicks(w->txtTarget[0], QStringLiteral("4x"));
            QTRY_COMPARE(keys.pending(), 0);
            QVERIFY(keys.unmatched.isEmpty());
            QVERIFY(shown && w->isVisible());
            QCOMPARE(w->txtTarget[0]->text(), QStringLiteral("4"));
            QCOMPARE(readSetFile(0)[0].LowTarget, 0.0f);
        } else if (window == QLatin1String("purchase")) {
            // Selling more than the purchase holds is answered; the field
            // goes back to what it holds.
            ShowPurchase(nullptr, 0, PurchaseRequest{PurchaseRequest::Sell, QStringLiteral("IBM"), 1, 50});
            frmPurchace *w = purchaseWindow();
            shown = w;
            QVERIFY(QTest::qWaitForWindowActive(w));
            BoxKeys keys(presses);
            typeInto(w->txtShares, QStringLiteral("60"));
            QTRY_COMPARE(keys.pending(), 0);
            QCOMPARE(w->txtShares->text(), QStringLiteral("50"));
        } else if (window == QLatin1String("main")) {
            frmMain::Show();
            shown = frmMain::instance();
            QVERIFY(QTest::qWaitForWindowActive(shown));
            BoxKeys keys(presses);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
            QTRY_COMPARE(keys.pending(), 0);
        } else if (window == QLatin1String("summary")) {
            ShowSummaryOpt(nullptr, QPoint(100, 400));
            SummaryOpt *w = summaryOptions();
            shown = w;
            QVERIFY(QTest::qWaitForWindowActive(w));
            for (QCheckBox *section : w->chk) {
                if (!section->isChecked())
                    continue;
                const QPoint box(section->height() / 2, section->height() / 2); // the tick box itself
                QTest::mouseMove(section, box);
                QTest::mouseClick(section, Qt::LeftButton, {}, box);
                QVERIFY(!section->isChecked());
            }
            BoxKeys keys(presses);
            clickOn(w->cndGenerate);
            QTRY_COMPARE(keys.pending(), 0);
            QCOMPARE(summaryOptions(), w);
            QVERIFY(w->chk[0]->isChecked()); // ticked for the user
            QCOMPARE(QuerySetting(QStringLiteral("SummaryOpt")).toString(), QString());
        } else if (window.startsWith(QLatin1String("start"))) {
            SaveSetting(QStringLiteral("RunOnce"), 1);
            SaveSetting(QStringLiteral("Thanks"), 1);
            SaveSetting(QStringLiteral("SplashDelay"), 0);
            if (window == QLatin1String("start lock")) {
                QVERIFY(QDir(DataDir).mkpath(QStringLiteral("Brindlewick.lock"))); // a folder in its place
            } else {
                seedSet([&](SetRecords &s) { s[0].Symbol = QStringLiteral("STK0"); });
                QVERIFY(SaveStocks());
                QVERIFY(saveFileAtomically(setFilePath(0), readBinaryFile(setFilePath(0)).value().left(5)));
                resetStocks();
            }
            BoxKeys keys(presses);
            QVERIFY(Main()); // the box is answered, and the start goes on
            QCOMPARE(keys.pending(), 0);
            QVERIFY(keys.unmatched.isEmpty());
            shown = frmMain::instance();
        } else if (window.startsWith(QLatin1String("options"))) {
            // Help pages that cannot be written (a file where their folder
            // goes) are said, and nothing opens; a browser that does not
            // start is said too. Options stays either way.
            const bool written = window == QLatin1String("options browser");
            if (!written) {
                QFile inTheWay(DataDir + QStringLiteral("/help"));
                QVERIFY(inTheWay.open(QIODevice::WriteOnly));
            }
            int opened = 0;
            setUrlOpenerHandler([&](const QUrl &) {
                ++opened;
                return false;
            });
            Options &w = LoadOptions();
            w.show();
            shown = &w;
            QVERIFY(QTest::qWaitForWindowActive(&w));
            BoxKeys keys(presses);
            clickOn(w.cmdHelp);
            QTRY_COMPARE(keys.pending(), 0);
            setUrlOpenerHandler({});
            QVERIFY(keys.unmatched.isEmpty());
            QCOMPARE(opened, written ? 1 : 0);
            QCOMPARE(optionsWindow(), &w);
        } else if (window == QLatin1String("upgrade")) {
            // The download's end is said as its window closes: the box
            // stays once the window is gone, until the user's key.
            FtpServer server;
            START_TEST_SERVER(server);
            QVERIFY(QDir(server.root()).mkpath(QStringLiteral("pellor")));
            QVERIFY(saveFileAtomically(server.root() + QStringLiteral("/pellor/Brw504U.zip"), QByteArray(4096, 'z')));
            SaveSetting(siteSettingName(Site::MakerFtp), QStringLiteral("127.0.0.1:%1").arg(server.port()));
            struct : WidgetDialogs
            {
                QString path;
                QString saveFile(const QString &, const QString &, const QString &, const QString &) override { return path; }
            } boxes;
            boxes.path = m_profile->root() + QStringLiteral("/Brw504U.zip");
            setDialogHandler(&boxes);
            ShowUpgrade();
            frmUpgrade *w = upgradeWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            presses.first().when = [] { return !upgradeWindow() && windowsAwaitingDeletion() == 0; };
            BoxKeys keys(presses);
            w->lblNav[0]->setEnabled(true); // the window opens with it disabled
            clickOn(w->lblNav[0]);
            QTRY_COMPARE_WITH_TIMEOUT(keys.pending(), 0, 30000);
            setDialogHandler(&m_boxes);
            QVERIFY(keys.unmatched.isEmpty());
            QVERIFY(QFile::exists(boxes.path));
            QTRY_VERIFY(!QApplication::activeModalWidget());
            return; // the window went with the download's end
        } else if (window == QLatin1String("error")) {
            // Escape is Cancel, which turns these boxes off for good; Enter
            // keeps them.
            QVERIFY(QDir(DataDir).mkdir(QStringLiteral("ErrorLog.txt")));
            BoxKeys keys(presses);
            ErrorTrap(QStringLiteral("Disk full"), 61, QString::fromLatin1(ErrSource), QStringLiteral("Misc_Main"), true);
            QCOMPARE(keys.pending(), 0);
            QVERIFY(keys.unmatched.isEmpty());
            QCOMPARE(QuerySetting(QStringLiteral("ErrorTraping")).toString(),
                     key == Qt::Key_Escape ? QStringLiteral("1") : QString());
            return; // a box of its own, over no window
        } else {
            frmEmail *w = ShowEmail(nullptr, 0);
            shown = w;
            QVERIFY(QTest::qWaitForWindowActive(w));
            // No server typed is asked for; one that refuses is said.
            if (window == QLatin1String("mail sending")) {
                w->txtServer->setText(QStringLiteral("127.0.0.1"));
                w->txtToEmail->setText(QStringLiteral("friend@example.com"));
            } else
                w->txtServer->clear();
            w->txtBody->setFocus();
            QTest::keyClicks(w->txtBody, QStringLiteral("keep me"));
            BoxKeys keys(presses);
            clickOn(w->cmdSend);
            QTRY_COMPARE(keys.pending(), 0);
            QCOMPARE(emailWindow(), w);
            QCOMPARE(w->txtBody->toPlainText(), QStringLiteral("keep me"));
        }
        // Nothing of the window was pulled away after the box: it is still
        // there when events have run, and takes the user's keys again, in
        // the control that had them.
        dropDeleted();
        QCoreApplication::processEvents();
        QVERIFY(shown && shown->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), shown.data());
        if (window == QLatin1String("mail"))
            m_focusBefore = emailWindow()->txtServer; // the field the box asks for
        if (!window.startsWith(QLatin1String("start"))) {
            QVERIFY(m_focusBefore);
            QCOMPARE(QApplication::focusWidget(), m_focusBefore.data());
        }
    }
};

QTEST_MAIN(TestBoxKeys)
#include "tst_boxkeys.moc"
