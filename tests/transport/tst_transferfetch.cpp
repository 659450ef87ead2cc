/*
 * Tests GetUrlToPage and GetUrlToFile, which fetch a page through the shared Inet1() transfer
 * control and store it in a file. It also tests Inet1_StateChanged, which shows the control's
 * state in panel 6 of the main window and can end the run. init gives each test a fresh profile, a
 * recording window and a local FixtureSite, plus a run with one pending task and Inet1 set to
 * direct access with a long timeout. Most tests assert that a failure leaves the old file byte for
 * byte and is reported through the run's failedFetches or failedStores. They also check that the
 * caption and panel end where the state handler puts them.
 */
#include "platform/ScreenPointer.h"
#include "platform/Latin1File.h"
#include "platform/TransferControl.h"
#include "transport/UpdateRun.h"
#include "transport/TransferFetch.h"
#include "support/RecordingMainWindow.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <cerrno>

namespace {

QByteArray fileBytes(const QString &path)
{
    // An unreadable file yields the marker "<missing>" instead of empty bytes, so it cannot match
    // an expected empty or old page.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncate makes the old content exactly these bytes. A QVERIFY failure here returns only from
    // this helper, though QtTest still records it.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray fixturePage(const QString &rel)
{
    // Expected pages are read from the same root the FixtureSite serves, so a compare checks that
    // the fetched bytes arrived unchanged.
    return fileBytes(FixtureSite::defaultRoot() + QLatin1Char('/') + rel);
}

// StopUpdate empties the state panel and restores the caption.
class StoppingWindow : public RecordingMainWindow
{
public:
    void endBatchRun() override
    {
        // The base call comes first so that calls still records endBatchRun, which
        // lastTaskEndsTheRun checks.
        RecordingMainWindow::endBatchRun();
        panels[6].clear();
        windowCaption = BaseCaption;
    }
};

// The texts for states 12 and 11 are compared verbatim against panel 6.
const QString Completed = QStringLiteral("The request has completed and all data has been received.");
const QString Failed = QStringLiteral("An error occurred in communicating.");

} // namespace

class TestTransferFetch : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> profile;
    // A StoppingWindow, so that ending a run clears panel 6 and resets the caption as the real
    // window does.
    std::unique_ptr<StoppingWindow> window;
    std::unique_ptr<FixtureSite> site;
    QString file;
    UpdateRun run;

private slots:
    void init()
    {
        profile = std::make_unique<TempProfile>();
        window = std::make_unique<StoppingWindow>();
        site = std::make_unique<FixtureSite>();
        QVERIFY(site->start());
        // BaseCaption is set before the run is built, because the run is given it and the code
        // restores the caption to it.
        BaseCaption = QStringLiteral("Brindlewick");
        run = UpdateRun(QString(), BaseCaption);
        run.countTasks(1);  // a run with work still to do
        // Inet1() is one shared control, so access type, proxy and timeout are reset here before
        // every test.
        run.setTransfer(&Inet1());
        Inet1().AccessType = TransferControl::icDirect;
        Inet1().Proxy.clear();
        Inet1().setRequestTimeoutMs(30000); // far beyond a loopback reply, even on a loaded machine
        file = profile->dataDir() + QStringLiteral("/quote.Sh");
    }

    void cleanup()
    {
        // BaseCaption is cleared so that no test inherits another's caption.
        BaseCaption.clear();
        site.reset();
        window.reset();
        profile.reset();
    }

    // A reply larger than any page is given up and not stored; a page that
    // cannot be stored (the disk full) is noted as such. The old page stays.
    void oversizedReplyAndFullDisk()
    {
        FixtureSite big;
        big.setPageMaker([](const QString &target) {
            // 9 << 20 is 9 MiB, which is above the 8 MB limit named in the expected reason.
            return target.startsWith(QLatin1String("/big")) ? QByteArray(9 << 20, 'x') : QByteArray();
        });
        QVERIFY(big.start());
        writeBytes(file, "old page");
        QVERIFY(!GetUrlToPage(run, file, big.url(QStringLiteral("/big")), QString(), 0));
        // Writes to any path ending in /quote.Sh fail with ENOSPC. The fault is removed right
        // after, so later writes and tests are not affected.
        setWriteFault([](const QString &path) { return path.endsWith(QLatin1String("/quote.Sh")) ? ENOSPC : 0; });
        QVERIFY(!GetUrlToPage(run, file, site->url(QStringLiteral("/q?s=IBM")), QString(), 0));
        setWriteFault(nullptr);
        QCOMPARE(fileBytes(file), QByteArray("old page"));
        // Only the oversized reply is a failed fetch; the full disk is counted as a failed store
        // instead.
        QCOMPARE(run.failedFetches().size(), 1);
        QCOMPARE(run.failedFetches()[0].why, QStringLiteral("reply larger than 8 MB: not stored"));
        QCOMPARE(run.failedStores().size(), 1);
        QCOMPARE(run.failedStores()[0].why, QStringLiteral("No space left on device"));
    }

    // A page that trickles in, each byte well inside the time without
    // progress, is given up at the total limit (shortened here from 90 s)
    // and the old page kept: a run is not held until Stop.
    void tricklingPageEndsAtTheTotalLimit()
    {
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
        const QByteArray body(200, 'p');
        QTimer trickle;
        QPointer<QTcpSocket> client;
        qsizetype sent = 0;
        connect(&peer, &QTcpServer::newConnection, this, [&] {
            client = peer.nextPendingConnection();
            // The header promises 200 bytes, but the body then goes out one byte every 20 ms, so
            // the whole page would take about 4 s.
            client->write("HTTP/1.0 200 OK\r\nContent-Length: 200\r\n\r\n");
            trickle.start(20);
        });
        connect(&trickle, &QTimer::timeout, this, [&] {
            // QPointer turns null if the socket is deleted, and the timer then stops instead of
            // writing to a freed socket.
            if (!client)
                return trickle.stop();
            client->write(body.mid(sent++, 1));
            if (sent == body.size()) {
                trickle.stop();
                client->disconnectFromHost();
            }
        });
        writeBytes(file, "old page");
        // The total limit drops to 300 ms for this test and is put back to 90000 right after the
        // call.
        setTransferTotalLimit(300);
        const bool written = GetUrlToPage(run, file, QStringLiteral("http://127.0.0.1:%1/slow").arg(peer.serverPort()),
                                          QString(), 0);
        setTransferTotalLimit(90000);
        QVERIFY(!written);
        QCOMPARE(fileBytes(file), QByteArray("old page"));
        QCOMPARE(run.failedFetches().size(), 1);
        // For this 300 ms limit, the reason text is expected to read "1 s".
        QCOMPARE(run.failedFetches()[0].why, QStringLiteral("no whole reply within 1 s"));
        // Fewer than 200 bytes were sent, so the limit ended the fetch, not the end of the page.
        QVERIFY(sent < body.size());
    }

    void stoppedRunOnlySetsCaption()
    {
        writeBytes(file, "old page");
        run.stop();
        // With the run stopped, only the caption is set; no request is sent and the old file
        // stays.
        GetUrlToFile(run, file, site->url(QStringLiteral("/q?s=IBM")), QStringLiteral("Brindlewick    Getting IBM"));
        QCOMPARE(window->windowCaption, QStringLiteral("Brindlewick    Getting IBM"));
        QCOMPARE(fileBytes(file), QByteArray("old page"));
        // The test waits 100 ms for a request and requires that none arrives.
        QVERIFY(!site->waitForRequests(1, 100));
    }

    // A shorter page leaves no tail of the longer one; the address may come
    // without a scheme.
    void pageReplacesLongerFileExactly()
    {
        writeBytes(file, QByteArray(5000, 'x'));
        QList<int> states;
        // Every state value the control reports is recorded in order.
        connect(&Inet1(), &TransferControl::StateChanged, this, [&](int s) { states << s; });
        GetUrlToFile(run, file, site->host() + QStringLiteral("/q?s=IBM"), QStringLiteral("Brindlewick    Getting IBM"));
        // The connection is removed so that later state changes cannot reach the lambda and its
        // local list.
        Inet1().disconnect(this);

        QCOMPARE(fileBytes(file), fixturePage(QStringLiteral("q/s=IBM.html")));
        // A clean fetch passes through states 3 to 10 and then 12, never 11, the error state.
        QCOMPARE(states, QList<int>({3, 4, 5, 6, 7, 8, 9, 10, 12}));
        QCOMPARE(window->panels[6], Completed);
        QCOMPARE(window->windowCaption, BaseCaption);  // state 9 restores it
        // One task is still counted, so a completed request must not end the run.
        QVERIFY(!window->calls.contains(QStringLiteral("endBatchRun")));
    }

    // An update run asks for its pages inside one click: what each request
    // used is freed when it ends, not when the click returns.
    void eachRequestIsFreedWhenItEnds()
    {
        for (int i = 0; i < 5; ++i) {
            GetUrlToFile(run, file, site->url(QStringLiteral("/q?s=IBM")), QStringLiteral("Brindlewick    Getting IBM"));
            QCOMPARE(fileBytes(file), fixturePage(QStringLiteral("q/s=IBM.html")));
            // No QNetworkReply may remain a child of Inet1 after each call, which shows each
            // request is freed as it ends.
            QCOMPARE(Inet1().findChildren<QNetworkReply *>().size(), 0);
        }
        // A page the site does not have must also leave no reply behind.
        GetUrlToFile(run, file, site->url(QStringLiteral("/no/such/page")), QStringLiteral("Brindlewick    Getting IBM"));
        QCOMPARE(Inet1().findChildren<QNetworkReply *>().size(), 0);
    }

    void failedRequestKeepsOldFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::newRow("time-out") << QStringLiteral("/q") << int(FixtureSite::Mode::Hang) << 0;
        QTest::newRow("stall mid-page") << QStringLiteral("/q") << int(FixtureSite::Mode::HangMidway) << 0;
        QTest::newRow("short reply") << QStringLiteral("/q") << int(FixtureSite::Mode::ShortReply) << 0;
        QTest::newRow("closed unanswered") << QStringLiteral("/q") << int(FixtureSite::Mode::CloseEarly) << 0;
        QTest::newRow("server error") << QStringLiteral("/q") << int(FixtureSite::Mode::Normal) << 500;
        QTest::newRow("no such page") << QStringLiteral("/nothing/here.html") << int(FixtureSite::Mode::Normal) << 0;
    }

    void failedRequestKeepsOldFile()
    {
        QFETCH(QString, path);
        QFETCH(int, mode);
        QFETCH(int, status);
        // A 300 ms timeout lets the Hang rows end quickly.
        Inet1().setRequestTimeoutMs(300);
        writeBytes(file, QByteArray(3000, 'k'));
        // The behaviour is set for /q only; the "no such page" row asks for another path and gets
        // a plain miss.
        site->setBehaviour(QStringLiteral("/q"), {FixtureSite::Mode(mode), 0, status});
        // The caption is emptied first, so matching BaseCaption afterwards proves the failure
        // restored it.
        window->windowCaption.clear();

        QElapsedTimer clock;
        clock.start();
        GetUrlToFile(run, file, site->url(path == QLatin1String("/q") ? QStringLiteral("/q?s=IBM") : path),
                     QStringLiteral("Brindlewick    Getting IBM"));
        // Generous: only a request that outlives its time-out gets near it.
        QVERIFY2(clock.elapsed() < 25000, qPrintable(QString::number(clock.elapsed())));

        QCOMPARE(fileBytes(file), QByteArray(3000, 'k'));
        QCOMPARE(window->panels[6], Failed);
        QCOMPARE(window->windowCaption, BaseCaption);
        // The control must be idle again, whichever way the request failed.
        QVERIFY(!Inet1().StillExecuting());
    }

    // An empty reply changes nothing and creates nothing.
    void emptyReplyWritesNothing()
    {
        writeBytes(file, "kept");
        GetUrlToFile(run, file, site->url(QStringLiteral("/empty.html")), QString());
        QCOMPARE(fileBytes(file), QByteArray("kept"));
        const QString fresh = profile->dataDir() + QStringLiteral("/fresh.Sh");
        GetUrlToFile(run, fresh, site->url(QStringLiteral("/empty.html")), QString());
        QVERIFY(!QFile::exists(fresh));
        // Both requests reached the server, so nothing was written because the reply was empty,
        // not because nothing was asked.
        QCOMPARE(site->requestCount(), 2);
    }

    // Access type 2 sends the request to the named proxy with the whole
    // address; type 1 goes straight to the server although a proxy is named.
    void proxySettingsReachTheControl()
    {
        FixtureSite proxy;
        QVERIFY(proxy.start());
        Inet1().AccessType = TransferControl::icNamedProxy;
        Inet1().Proxy = proxy.host();
        // The .invalid host cannot resolve, so the page can only have come through the proxy.
        GetUrlToFile(run, file, QStringLiteral("http://quotes.example.invalid/q?s=IBM"), QString());
        QCOMPARE(proxy.requestCount(), 1);
        // The request line carries the absolute address, as a proxy request does.
        QVERIFY(proxy.requests().first().startsWith("GET http://quotes.example.invalid/q?s=IBM HTTP/1."));
        QCOMPARE(fileBytes(file), fixturePage(QStringLiteral("q/s=IBM.html")));

        Inet1().AccessType = TransferControl::icDirect;
        GetUrlToFile(run, file, site->url(QStringLiteral("/index.html")), QString());
        // With direct access, the proxy count stays at 1 while the site gets a path-only request
        // line.
        QCOMPARE(proxy.requestCount(), 1);
        QCOMPARE(site->requestCount(), 1);
        QVERIFY(site->requests().first().startsWith("GET /index.html HTTP/1."));
    }

    // Stop cancels a request in progress: it ends at once, nothing written.
    void cancelEndsTheRequest()
    {
        writeBytes(file, "before");
        // Far beyond the bound below: only the cancel can end the request in time.
        Inet1().setRequestTimeoutMs(50000);
        site->setBehaviour(QStringLiteral("/q"), {FixtureSite::Mode::Hang, 0, 0});
        bool executing = false;
        QTimer canceller; // once the server holds the request
        canceller.setInterval(5);
        // The timer polls every 5 ms until the server holds the request, then cancels once.
        connect(&canceller, &QTimer::timeout, this, [&] {
            if (site->requestCount() == 0)
                return;
            canceller.stop();
            // StillExecuting is read before Cancel, to prove the request was really in progress
            // when cancelled.
            executing = Inet1().StillExecuting();
            Inet1().Cancel();
        });
        canceller.start();
        QElapsedTimer clock;
        clock.start();
        GetUrlToFile(run, file, site->url(QStringLiteral("/q?s=IBM")), QString());
        QVERIFY2(clock.elapsed() < 25000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(executing);
        QVERIFY(!Inet1().StillExecuting());
        QCOMPARE(fileBytes(file), QByteArray("before"));
    }

    void statePanelTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("restoresCaption");
        // The list index is the state number; an empty string means the panel is emptied.
        const QStringList texts = {QString(),
                                   QString(),
                                   QString(),
                                   QStringLiteral("Connecting..."),
                                   QStringLiteral("connected"),
                                   QStringLiteral("request Data"),
                                   QString(),
                                   QStringLiteral("Downloading Data..."),
                                   QString(),
                                   QStringLiteral("Disconnecting..."),
                                   QStringLiteral("Disconnected from the host."),
                                   Failed,
                                   Completed};
        for (int s = 0; s < texts.size(); ++s)
            QTest::addRow("%d", s) << s << texts[s] << (s == 9 || s == 11);
    }

    void statePanelTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(bool, restoresCaption);
        // The panel is preset to "previous", so an expected empty text shows it was cleared rather
        // than left alone.
        window->panels[6] = QStringLiteral("previous");
        window->windowCaption = QStringLiteral("Brindlewick    Getting IBM");
        Inet1_StateChanged(short(state), &run);
        QCOMPARE(window->panels[6], text);
        QCOMPARE(window->windowCaption, restoresCaption ? BaseCaption : QStringLiteral("Brindlewick    Getting IBM"));
        QVERIFY(window->calls.isEmpty());  // tasks are left: the run goes on
    }

    // With no task left, an error or a completed request ends the run and
    // takes the hourglass away; the panel still tells what happened.
    void lastTaskEndsTheRun_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("error") << 11 << Failed;
        QTest::newRow("completed") << 12 << Completed;
    }

    void lastTaskEndsTheRun()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        // With no task left, state 11 or 12 must end the run.
        run.countTasks(0);
        setScreenMousePointer(11);
        Inet1_StateChanged(short(state), &run);
        // endBatchRun is expected exactly once. StoppingWindow empties panel 6 in it, yet the
        // panel must still hold the text afterwards, so the text has to be written after the run
        // ends.
        QCOMPARE(window->calls, QStringList({QStringLiteral("endBatchRun")}));
        QCOMPARE(window->panels[6], text);
        // The pointer set to 11 above must be back at 0 once the run ends.
        QCOMPARE(screenMousePointer(), 0);
    }
};

QTEST_MAIN(TestTransferFetch)
#include "tst_transferfetch.moc"
