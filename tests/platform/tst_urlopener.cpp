#include "platform/UrlOpener.h"
#include "support/BrowserStandIn.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <QtTest>

class TestUrlOpener : public QObject
{
    Q_OBJECT

private slots:
    // fromOutside: opened as an address from a page, a server or a cell.
    void onlyWebMailAndOwnFilesOpen_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("fromOutside");
        QTest::newRow("http") << QStringLiteral("http://quotes.example/q?s=IBM") << true << true;
        QTest::newRow("https") << QStringLiteral("https://research.example/r") << true << true;
        QTest::newRow("mailto") << QStringLiteral("mailto:support@pellor.example") << true << false;
        QTest::newRow("own report") << QStringLiteral("OWN/Cache/Reports/Misc/IBM.htm") << true << false;
        QTest::newRow("climbs out") << QStringLiteral("OWN/Cache/../../etc/passwd") << false << false;
        QTest::newRow("other file") << QStringLiteral("file:///etc/passwd") << false << false;
        QTest::newRow("no host") << QStringLiteral("http:///x") << false << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false << false;
        QTest::newRow("javascript, a host") << QStringLiteral("javascript://quotes.example/%0Aalert(1)") << false << false;
        QTest::newRow("program path") << QStringLiteral("/usr/bin/xterm") << false << false;
        QTest::newRow("empty") << QString() << false << false;
    }

    void onlyWebMailAndOwnFilesOpen()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        QFETCH(bool, fromOutside);
        QTemporaryDir own;
        QUrl u = url.startsWith(QLatin1String("OWN/"))
                     ? QUrl::fromLocalFile(own.path() + url.mid(3))
                     : QUrl(url);
        QList<QUrl> opened;
        setUrlOpenerHandler([&](const QUrl &x) {
            opened << x;
            return true;
        });
        QCOMPARE(openExternalUrl(u, own.path()), opens);
        QCOMPARE(openWebAddress(u), fromOutside);
        QCOMPARE(opened.size(), int(opens) + int(fromOutside));
        setUrlOpenerHandler({});
    }

    // The desktop's opener is not waited for: its exit status says whether
    // a browser took the page, at the latest by the verdict time. One that
    // cannot start at all is said ("Page Not Opened") as one that found no
    // browser is; one still running at the verdict time is running the
    // browser, so nothing is said, whatever it does after.
    void openerVerdict_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("runs"); // seconds before it exits
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("said");
        QTest::newRow("no browser") << 3 << 0.0 << true << true;
        QTest::newRow("cannot start") << 0 << 0.0 << false << true;
        QTest::newRow("running past the verdict, then no browser") << 3 << 1.0 << true << false;
    }

    void openerVerdict()
    {
        QFETCH(int, status);
        QFETCH(double, runs);
        QFETCH(bool, starts);
        QFETCH(bool, said);
        setOpenerVerdictMs(300);
        const BrowserStandIn browser(status, runs, starts ? BrowserStandIn::Starts : BrowserStandIn::Cannot);
        ScriptedDialogs dialogs;
        QVERIFY(openExternalUrl(QUrl(QStringLiteral("http://quotes.example/q?s=IBM"))));
        QTRY_COMPARE(undecidedUrlOpens(), 0);
        if (starts) // until it has ended, and its end was heard
            QTRY_VERIFY(browser.got().endsWith("exited\n"));
        QTest::qWait(200);
        QCOMPARE(dialogs.shown().size(), said ? 1 : 0);
        if (said)
            QCOMPARE(dialogs.shown().first().title, QStringLiteral("Page Not Opened"));
        setOpenerVerdictMs(10000);
    }
};

QTEST_GUILESS_MAIN(TestUrlOpener)
#include "tst_urlopener.moc"
