/*
 * Tests the network settings form by opening it through ShowNetSetting, working its boxes and
 * close buttons, and reading back what was stored under the program key. Each test builds its own
 * TempProfile with a program key. init swaps the sleep handler so pauses are recorded in sleeps
 * instead of waited out. cleanup unloads every form a test may open before dropDeleted runs, so no
 * window or pause carries into the next test.
 */
#include "core/Registry.h"
#include "core/ui/frmSplash.h"
#include "platform/SettingsStore.h"
#include "platform/Sleep.h"
#include "retrieval/ui/NetSetting.h"
#include "services/ui/Thanks.h"
#include "support/DropDeleted.h"
#include "support/TempProfile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {
// Returns the value stored under the program key, wrapped so that an empty stored string and a
// missing key compare differently.
std::optional<QString> stored(const char *name)
{
    return SettingsStore::value(QString::fromLatin1(ProgramKey), QString::fromLatin1(name));
}
} // namespace

class TestNetSetting : public QObject
{
    Q_OBJECT

    QList<int> sleeps;

private slots:
    void init()
    {
        sleeps.clear();
        // Replacing the sleep handler keeps the tests from really waiting and lets them check the
        // exact pause.
        setSleepHandler([this](int ms) { sleeps << ms; });
    }

    void cleanup()
    {
        UnloadThanks();
        UnloadNetSetting();
        UnloadSplash();
        dropDeleted();
        // The handler is reset last, after the windows are gone, so a later test starts with no
        // recording handler.
        setSleepHandler({});
    }

    void loadMarksFirstRunAndClosesSplash()
    {
        TempProfile profile;
        profile.createProgramKey();
        SaveSetting(QStringLiteral("Email"), QStringLiteral("me@a.example"));
        ShowSplash();
        bool splashDuringWait = false;
        // The pause is the one moment the splash can be sampled, so this handler also notes
        // whether the splash is still up then.
        setSleepHandler([&](int ms) {
            sleeps << ms;
            splashDuringWait = splashWindow() != nullptr;
        });

        ShowNetSetting();
        ShowNetSetting(); // already loaded: no second wait

        // Exactly one 2000 ms pause is taken, with the splash still open during it and gone
        // afterwards.
        QCOMPARE(sleeps, QList<int>{2000});
        QVERIFY(splashDuringWait);
        QVERIFY(!splashWindow());
        QCOMPARE(stored("RunOnce"), QStringLiteral("1"));
        QCOMPARE(stored("ShutDown"), QStringLiteral("0"));
        // No EmailServer was saved, so box 0 stays empty, while box 2 is filled from the Email
        // setting saved above.
        QCOMPARE(netSettingWindow()->txtData[0]->text(), QString());
        QCOMPARE(netSettingWindow()->txtData[2]->text(), QStringLiteral("me@a.example"));
    }

    void proxyAndPromptBoxesStoreAtOnce()
    {
        TempProfile profile;
        profile.createProgramKey();
        ShowNetSetting();
        NetSetting *form = netSettingWindow();
        QVERIFY(!form->txtProxy->isEnabled());
        // The first pass ticks both boxes and expects "1", the second clears them and expects "0";
        // each click must store at once, with no OK or close in between, and txtProxy is enabled
        // only while the proxy box is ticked.
        for (const char *value : {"1", "0"}) {
            form->chkProxy->click();
            QCOMPARE(form->txtProxy->isEnabled(), *value == '1');
            QCOMPARE(stored("ProxyE"), QString::fromLatin1(value));
            form->Check1->click();
            QCOMPARE(stored("Prompt"), QString::fromLatin1(value));
        }
    }

    void closeWithEmptyBoxesStoresOnlyProxyAndPrompt()
    {
        TempProfile profile;
        profile.createProgramKey();
        ShowNetSetting();
        // Keys present right after the load are taken away below, so only what the close itself
        // writes remains.
        QSettings ini(profile.settingsFile(), QSettings::IniFormat);
        const QStringList afterLoad = ini.childKeys();

        QTest::mouseClick(netSettingWindow()->cmdclose, Qt::LeftButton);

        // Rereads the file so that keys written since this QSettings was opened are seen.
        ini.sync();
        QStringList written = ini.childKeys();
        for (const QString &name : afterLoad + QStringList{QStringLiteral("Thanks")}) // Thanks: the questionnaire's
            written.removeAll(name);
        written.sort();
        // Even with every box empty, the proxy and prompt keys are written, and Proxy is stored as
        // an empty string rather than left absent.
        QCOMPARE(written, (QStringList{QStringLiteral("Prompt"), QStringLiteral("Proxy"), QStringLiteral("ProxyE")}));
        QCOMPARE(stored("Proxy"), QString());
        QVERIFY(!netSettingWindow());
        // Closing unloads the form and leaves the thanks window showing.
        QVERIFY(thanksWindow() && thanksWindow()->isVisible());
    }

    void closeBoxStoresTypedValuesAndKeepsOldOnesForEmptyBoxes()
    {
        TempProfile profile;
        profile.createProgramKey();
        // An old news server that the cleared box 1 must not overwrite.
        SaveSetting(QStringLiteral("NewsServer"), QStringLiteral("news.old.example"));
        ShowNetSetting();
        NetSetting *form = netSettingWindow();
        form->txtData[0]->setText(QStringLiteral("smtp.b.example"));
        form->txtData[1]->clear();
        form->txtData[2]->setText(QStringLiteral("you@b.example"));
        form->chkProxy->click();
        form->txtProxy->setText(QStringLiteral("proxy.b.example:8080"));

        // The close box must not end the first run with no window at all.
        form->close();

        // Filled boxes replace stored values, the cleared news box keeps news.old.example, and the
        // ticked proxy box stores both the address and ProxyE.
        QCOMPARE(stored("EmailServer"), QStringLiteral("smtp.b.example"));
        QCOMPARE(stored("NewsServer"), QStringLiteral("news.old.example"));
        QCOMPARE(stored("Email"), QStringLiteral("you@b.example"));
        QCOMPARE(stored("Proxy"), QStringLiteral("proxy.b.example:8080"));
        QCOMPARE(stored("ProxyE"), QStringLiteral("1"));
        QVERIFY(!netSettingWindow());
        QVERIFY(thanksWindow() && thanksWindow()->isVisible());
    }
};

QTEST_MAIN(TestNetSetting)
#include "tst_netsetting.moc"
