/*
 * Tests the program's Internet connection check, its URL opening and its table of site hosts. Each
 * test gets a fresh temporary profile and scripted dialogs from init, which also swaps the
 * network-reachability and URL-opener handlers for lambdas: the first answers with the online
 * flag, the second records each address it is handed and the mouse pointer at that moment. Tests
 * then set online, queue dialog answers and call CheckConnection or OpenUrl, comparing what was
 * asked, opened and shown. cleanup clears both handlers before dropping dialogs and profile.
 */
#include "core/Connection.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "platform/NetworkState.h"
#include "platform/ScreenPointer.h"
#include "platform/UrlOpener.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"

#include <QSettings>
#include <QtTest>

class TestConnection : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> profile;
    std::unique_ptr<ScriptedDialogs> dialogs;
    // Read by the reachability handler on every check, so each test or data row decides what
    // CheckConnection sees.
    bool online = true;
    // Filled in step with pointerWhileOpening, one entry for each address that reaches the opener
    // handler.
    QList<QUrl> opened;
    QList<int> pointerWhileOpening;

private slots:
    void init()
    {
        profile = std::make_unique<TempProfile>();
        profile->createProgramKey();
        dialogs = std::make_unique<ScriptedDialogs>();
        online = true;
        opened.clear();
        pointerWhileOpening.clear();
        setNetworkReachableHandler([this] { return online; });
        setUrlOpenerHandler([this](const QUrl &u) {
            opened << u;
            // Read inside the handler, so this is the pointer shown while the address is being
            // opened, not after OpenUrl returns.
            pointerWhileOpening << screenMousePointer();
            return true;
        });
    }

    void cleanup()
    {
        // Both handlers capture this test object, so they are cleared before its dialogs and
        // profile go.
        setNetworkReachableHandler({});
        setUrlOpenerHandler({});
        dialogs.reset();
        profile.reset();
    }

    void checkConnection_data()
    {
        // "<absent>" skips SaveSetting entirely, so the key stays unset, which differs from the
        // row saving an empty string.
        QTest::addColumn<QString>("prompt");  // "<absent>" for no value
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("asked");
        QTest::newRow("no Prompt, off line") << "<absent>" << false << 0 << true << false;
        QTest::newRow("Prompt empty, off line") << "" << false << 0 << true << false;
        QTest::newRow("Prompt 0, off line") << "0" << false << 0 << true << false;
        QTest::newRow("Prompt 1, on line") << "1" << true << 0 << true << false;
        // Only Prompt "1" while off line shows the question, and the check fails whichever answer
        // the user gives.
        QTest::newRow("Prompt 1, off line, No") << "1" << false << int(Msg::No) << false << true;
        QTest::newRow("Prompt 1, off line, Yes") << "1" << false << int(Msg::Yes) << false << true;
    }

    void checkConnection()
    {
        QFETCH(QString, prompt);
        QFETCH(bool, connected);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(bool, asked);
        if (prompt != QLatin1String("<absent>"))
            SaveSetting(QStringLiteral("Prompt"), prompt);
        online = connected;
        // Rows that expect no box queue no answer; unexpected() must still be 0 for every row.
        if (answer)
            dialogs->answer(answer);
        QCOMPARE(CheckConnection(), result);
        QCOMPARE(dialogs->shown().size(), asked ? 1 : 0);
        QCOMPARE(dialogs->unexpected(), 0);
        if (asked) {
            const auto &box = dialogs->shown().first();
            QCOMPARE(box.prompt, QStringLiteral("The connection to the Internet is not active,\r\nDo you wish to connect now?"));
            QCOMPARE(box.title, QStringLiteral("Not Connected"));
            QCOMPARE(box.style, Msg::YesNo + Msg::Question);
        }
    }

    void openUrlAfterFailedCheckOpensNothing()
    {
        // The same setup as the "No" row, so the check fails; OpenUrl must then hand nothing to
        // the opener and leave the pointer at 0.
        SaveSetting(QStringLiteral("Prompt"), QStringLiteral("1"));
        online = false;
        dialogs->answer(Msg::No);
        OpenUrl(QStringLiteral("http://charts.example.com/c?s=IBM"));
        QVERIFY(opened.isEmpty());
        QCOMPARE(screenMousePointer(), 0);
    }

    // Web pages open, with the hourglass shown meanwhile; a mail address,
    // a local file (the program's own too) or a program never does.
    void openUrlOpensOnlySafeAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << "http://charts.example.com/c?s=IBM" << true;
        QTest::newRow("https") << "https://research.example.com/r?IBM" << true;
        QTest::newRow("mailto") << "mailto:support@pellor.example" << false;
        QTest::newRow("own report") << "<own>/Cache/Reports/IBM.htm" << false;
        QTest::newRow("file address") << "file:///etc/passwd" << false;
        QTest::newRow("own file as file address") << "file://<own>/Cache/Reports/IBM.htm" << false;
        QTest::newRow("program path") << "/usr/bin/xterm" << false;
        QTest::newRow("windows program") << "C:\\Windows\\notepad.exe" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
    }

    void openUrlOpensOnlySafeAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        // The program's own files are named by their place under the temporary profile's DataDir.
        address.replace(QLatin1String("<own>"), DataDir);
        OpenUrl(address);
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(pointerWhileOpening.first(), 11);
        QCOMPARE(screenMousePointer(), 0);
    }

    void siteTable()
    {
        QCOMPARE(siteUrl(Site::QuotePortal, QStringLiteral("/q?s=IBM")),
                 QStringLiteral("http://") + defaultSiteHost(Site::QuotePortal) + QStringLiteral("/q?s=IBM"));
        // A per-site setting overrides the default host; the next line pins its key name.
        SaveSetting(siteSettingName(Site::AnalystData), QStringLiteral("127.0.0.1:8123"));
        QCOMPARE(siteSettingName(Site::AnalystData), QStringLiteral("Site_AnalystData"));
        QCOMPARE(siteUrl(Site::AnalystData, QStringLiteral("/splits.asp")), QStringLiteral("http://127.0.0.1:8123/splits.asp"));
        setAllSiteHosts(QStringLiteral("127.0.0.1:9"));
        for (int i = 0; i < SiteCount; ++i)
            QCOMPARE(siteHost(Site(i)), QStringLiteral("127.0.0.1:9"));

        // Hosts are read again once the settings file changed, also by
        // another program, and in another profile.
        {
            // The scope ends before siteHost is read, so QSettings writes the value to the file
            // first, as another program would.
            QSettings outside(profile->settingsFile(), QSettings::IniFormat);
            outside.setValue(QStringLiteral("Site_QuoteService"), QStringLiteral("127.0.0.1:77"));
        }
        QCOMPARE(siteHost(Site::QuoteService), QStringLiteral("127.0.0.1:77"));
        QCOMPARE(siteHost(Site::AnalystData), QStringLiteral("127.0.0.1:9"));
        // A second profile has none of these settings, so the host falls back to its default.
        TempProfile other;
        other.createProgramKey();
        QCOMPARE(siteHost(Site::AnalystData), defaultSiteHost(Site::AnalystData));
    }
};

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
