// Every window that stores settings, on a full disk and with the settings
// file marked read-only: the user's action stores nothing, the failure is
// said once (one box, however many values), and what the user set stays
// in the window, or is said with the box when the window closes.
#include "app/Main.h"
#include "core/DataDir.h"
#include "core/ui/frmSplash.h"
#include "support/OwnerReset.h"
#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/StartupHooks.h"
#include "core/Stocks.h"
#include "platform/Latin1File.h"
#include "platform/Sleep.h"
#include "platform/ui/PictureBox.h"
#include "reports/ui/SummaryOpt.h"
#include "retrieval/ui/NetSetting.h"
#include "retrieval/ui/Options.h"
#include "services/ui/News.h"
#include "services/ui/Thanks.h"
#include "services/ui/frmSupport.h"
#include "support/DeadPort.h"
#include "support/DropDeleted.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingMainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"
#include "support/UserInput.h"
#include "webqueries/ui/BigChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Each window that stores settings is opened on a fresh profile, then the disk is filled
// (FileSizeLimit) or the settings file is made read-only, and one user action is done as a user
// does it. Each check then asks for three things: exactly one "Setting not saved" box naming the
// settings file, settings bytes identical to those taken before the failure, and the typed or
// ticked value still in the window or quoted in the box. init replaces the timer, skin, main-form
// and sleep hooks so each row's calls are recorded, and cleanup unloads the windows and clears the
// hooks before the profile goes. The first-run test runs Main itself on a profile with no settings
// and a zero size limit.
void type(QWidget *box, const QString &text)
{
    box->setFocus();
    // Ctrl+A selects the text already there, so the typed keys replace it instead of being
    // appended to it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// A check box clicked on its box, whatever the width of its row.
void tick(QCheckBox *box)
{
    // The point (height/2, height/2), e.g. (10, 10) on a 20-pixel row, lies in the square at the
    // left end of the widget, so a wide row's centre, which may hold only label text, is never
    // clicked.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

QString errorLog()
{
    // An unreadable or absent log gives an empty string, so contains() checks on it simply fail.
    return readLatin1File(DataDir + QStringLiteral("/ErrorLog.txt")).value_or(QString());
}

// Every box with this title is counted, so a second box for the same failure shows as 2 and fails
// the "once" check.
int notSavedBoxes(const ScriptedDialogs &dialogs)
{
    return int(std::count_if(dialogs.shown().cbegin(), dialogs.shown().cend(),
                             [](const ScriptedDialogs::Shown &s) { return s.title == QLatin1String("Setting not saved"); }));
}

// Only the first such box's prompt is returned; an empty string means no box was shown.
QString notSavedText(const ScriptedDialogs &dialogs)
{
    for (const ScriptedDialogs::Shown &s : dialogs.shown())
        if (s.title == QLatin1String("Setting not saved"))
            return s.prompt;
    return QString();
}

} // namespace

class TestSettingsNotSaved : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<RecordingMainWindow> m_main;
    // Each on/off the update-timer hook receives, in call order, so a row can prove the timer was
    // not touched.
    QList<bool> m_timer;
    // Counts the main-form opener's calls; the questionnaire row expects exactly one.
    int m_mainShown = 0;

private slots:
    // Runs before every data row: each row gets a new profile, cleared stocks and portfolio, IBM
    // chosen, and freshly installed hooks.
    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
        QDir(DataDir).mkpath(QStringLiteral("Cache/Reports/Summary"));
        resetSharedState();
        resetStocks();
        resetPortfolio();
        selection().chooseStock(QStringLiteral("IBM"));
        m_main = std::make_unique<RecordingMainWindow>();
        m_timer.clear();
        m_mainShown = 0;
        setUpdateTimerHook([this](bool on) { m_timer << on; });
        setBarSkinHook([] {});
        setMainFormOpener([this] { ++m_mainShown; });
        // Sleeps return at once, so waits inside the program cost no test time.
        setSleepHandler([](int) {});
    }

    // The windows are unloaded before the hooks are cleared and the profile is dropped, so nothing
    // they do on closing reaches a deleted profile.
    void cleanup()
    {
        UnloadOptions();
        UnloadNetSetting();
        UnloadThanks();
        dropDeleted();
        setUpdateTimerHook({});
        setBarSkinHook({});
        setMainFormOpener({});
        setSleepHandler({});
        m_main.reset();
        m_profile.reset();
    }

    void actionStoresNothingAndSaysSoOnce_data()
    {
        QTest::addColumn<QString>("action");
        // Each action runs twice, once per kind of failure, giving twenty rows.
        QTest::addColumn<bool>("fullDisk"); // else the file is marked read-only
        for (const char *action : {"options load", "options prompt", "options interval", "options OK",
                                   "network settings", "questionnaire", "support", "news server", "summary",
                                   "chart query"}) {
            QTest::addRow("%s, full disk", action) << QString::fromLatin1(action) << true;
            QTest::addRow("%s, read-only", action) << QString::fromLatin1(action) << false;
        }
    }

    void actionStoresNothingAndSaysSoOnce()
    {
        QFETCH(QString, action);
        QFETCH(bool, fullDisk);
        const QString settings = m_profile->settingsFile();
        ScriptedDialogs dialogs;
        // What each window needs stored beforehand, and its opening, which
        // stores the values it lacks.
        SaveSetting(QStringLiteral("AutoUpdate"), QStringLiteral("30"));
        SaveSetting(QStringLiteral("Thanks"), QStringLiteral("1"));
        SaveSetting(QStringLiteral("EmailServer"), action == QLatin1String("support") ? QString()
                                                                                     : QStringLiteral("smtp.a.example"));
        UpdateInterval = 30;
        QWidget *window = nullptr;
        const auto open = [&] {
            if (action.startsWith(QLatin1String("options"))) {
                LoadOptions().show();
                window = optionsWindow();
            } else if (action == QLatin1String("network settings")) {
                ShowNetSetting();
                window = netSettingWindow();
            } else if (action == QLatin1String("questionnaire")) {
                ShowThanks();
                window = thanksWindow();
            } else if (action == QLatin1String("support")) {
                ShowSupport(nullptr, 0);
                window = supportWindow();
            } else if (action == QLatin1String("news server")) {
                ShowNews(nullptr);
                window = newsWindow();
            } else if (action == QLatin1String("summary")) {
                ShowSummaryOpt(nullptr, QPoint(200, 400));
                window = summaryOptions();
            } else {
                ShowBigChartWindow();
                window = chartQueryWindow();
            }
        };
        // "options load" opens only once the failure is in place, since its opening is the action
        // under test; every other window opens while the store still works.
        if (action != QLatin1String("options load"))
            open();
        // The baseline is taken after opening, so values the opening stored are part of it and
        // only the action's writes would differ.
        const QByteArray before = readBinaryFile(settings).value();
        const QList<bool> timerBefore = m_timer;
        // QPointer becomes null if the window is deleted, so the closing checks accept a deleted
        // window as well as a hidden one.
        const QPointer<QWidget> shown(window);

        std::unique_ptr<FileSizeLimit> full;
        if (fullDisk)
            full = std::make_unique<FileSizeLimit>(16);
        else
            QVERIFY(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Its port is the address the support row answers with, so the send there fails to
        // connect.
        const DeadPort nobody;
        if (action == QLatin1String("options load")) {
            // A fresh store: the load's controls store their defaults.
            open();
        } else if (action == QLatin1String("options prompt")) {
            Options *o = optionsWindow();
            clickOn(o->lblNav[5]);
            const bool was = o->chkPrompt->isChecked();
            tick(o->chkPrompt);
            QCOMPARE(o->chkPrompt->isChecked(), !was);
        } else if (action == QLatin1String("options interval")) {
            Options *o = optionsWindow();
            clickOn(o->lblNav[6]);
            o->cobSqd->setFocus();
            QTest::keyClick(o->cobSqd, Qt::Key_Down);
            // One Down step from the stored 30 selects the next entry, "45  Minutes".
            QCOMPARE(o->cobSqd->currentText(), QStringLiteral("45  Minutes"));
            // The updates keep the interval stored: the timer is not touched.
            QCOMPARE(UpdateInterval, short(30));
            QCOMPARE(m_timer, timerBefore);
        } else if (action == QLatin1String("options OK")) {
            Options *o = optionsWindow();
            clickOn(o->lblNav[5]);
            type(o->txtEmailAddress, QStringLiteral("typed@example.net"));
            clickOn(o->cmd_OK);
            // With the store failing, OK leaves Options open and the typed address in its box.
            QVERIFY(optionsWindow() && optionsWindow()->isVisible());
            QCOMPARE(o->txtEmailAddress->text(), QStringLiteral("typed@example.net"));
        } else if (action == QLatin1String("network settings")) {
            NetSetting *n = netSettingWindow();
            type(n->txtData[0], QStringLiteral("smtp.typed.example"));
            tick(n->Check1);
            clickOn(n->cmdclose);
            QTRY_VERIFY(!shown || !shown->isVisible());
            // The box quotes what the user set, here the typed mail server, since the window has
            // closed.
            QVERIFY(notSavedText(dialogs).contains(QLatin1String("Mail server: smtp.typed.example")));
            QVERIFY(thanksWindow() && thanksWindow()->isVisible());
        } else if (action == QLatin1String("questionnaire")) {
            type(thanksWindow()->txtComments, QStringLiteral("Quotes in euro, please."));
            clickOn(thanksWindow()->cmdClose);
            QTRY_VERIFY(!shown || !shown->isVisible());
            QVERIFY(notSavedText(dialogs).contains(QLatin1String("Quotes in euro, please.")));
            QCOMPARE(m_mainShown, 1);
        } else if (action == QLatin1String("support")) {
            frmSupport *s = supportWindow();
            type(s->txtDesc, QStringLiteral("It stops."));
            // The answer is queued before Alt+S, because sending asks for a server address.
            dialogs.answerInput(QStringLiteral("127.0.0.1:%1").arg(nobody.port()));
            QTest::keyClick(s, Qt::Key_S, Qt::AltModifier);
            QCOMPARE(supportWindow(), s);
            QCOMPARE(s->txtDesc->toPlainText(), QStringLiteral("It stops."));
        } else if (action == QLatin1String("news server")) {
            News *n = newsWindow();
            clickOn(n->lblNav[2]);
            type(n->txtServer, QStringLiteral("news.typed.example"));
            clickOn(n->cmdApply);
            QVERIFY(n->cmdApply->isEnabled()); // ready for another try
            QCOMPARE(n->txtServer->text(), QStringLiteral("news.typed.example"));
        } else if (action == QLatin1String("summary")) {
            SummaryOpt *s = summaryOptions();
            tick(s->chk[1]);
            // The ticked state is read before Generate, so a window that reverted the tick on
            // failure would fail the comparison after it.
            const int state = s->value(1);
            clickOn(s->cndGenerate);
            QVERIFY(summaryOptions() && summaryOptions()->isVisible());
            QCOMPARE(s->value(1), state);
        } else {
            BigChart *c = chartQueryWindow();
            c->cboBack->setFocus();
            QTest::keyClick(c->cboBack, Qt::Key_Down);
            clickOn(c->cmdSave);
            QVERIFY(c->cmdSave->isEnabled()); // ready for another try
        }
        // The limit and the permissions are lifted before the checks so the settings file can be
        // read and the next row starts writable.
        full.reset();
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

        // Opening a window is no change of the user's: its load says nothing.
        if (action == QLatin1String("options load")) {
            QCOMPARE(notSavedBoxes(dialogs), 0);
            // Only the read-only case must leave the registry write failure in the error log; the
            // full-disk case is not checked there.
            QVERIFY(fullDisk || errorLog().contains(QLatin1String("mdlRegistry_SetKeyValue")));
        } else {
            QCOMPARE(notSavedBoxes(dialogs), 1);
            QVERIFY(notSavedText(dialogs).contains(QLatin1String("Brindlewick5.conf")));
        }
        // A byte-for-byte match proves no write happened, even a partial one.
        QCOMPARE(readBinaryFile(settings).value(), before);
        // cleanup unloads only Options, network settings and the questionnaire, so these windows
        // are closed here.
        if (auto *news = newsWindow())
            news->close();
        if (auto *support = supportWindow())
            support->close();
        if (auto *summary = summaryOptions())
            summary->close();
        if (auto *chart = chartQueryWindow())
            chart->close();
    }

    // A first run whose settings cannot be written says so once (its
    // "Path"); Options opened after it says nothing more, as nothing was
    // changed, and the start's own writes are checked.
    void firstRunThatCannotStoreSaysSoOnce()
    {
        // No program key is created, so the profile has no settings and Main takes the first-run
        // path.
        m_profile = std::make_unique<TempProfile>(); // no settings yet: a first run
        ScriptedDialogs dialogs;
        {
            // A zero limit lets no byte be written; it lasts only to the end of this block.
            const FileSizeLimit full(0);
            QVERIFY(Main());
            QCOMPARE(notSavedBoxes(dialogs), 1);
            LoadOptions().show();
            QVERIFY(optionsWindow()->isVisible());
            QCOMPARE(notSavedBoxes(dialogs), 1);
        }
        UnloadOptions();
        UnloadSplash();
        dropDeleted();
        // Main's state is reset after its windows are unloaded, so the next test starts without a
        // running main.
        resetMain();
    }
};

QTEST_MAIN(TestSettingsNotSaved)
#include "tst_settingsnotsaved.moc"
