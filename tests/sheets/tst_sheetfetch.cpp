/*
 * Tests FetchSheetPage and FetchSheetPageBySocket against a FixtureSite that serves files written
 * into a temporary folder. Each test row runs one of the two fetchers. init gives every row a
 * fresh profile, caption window and UpdateRun that uses Inet1, with 5 s timeouts. sizeRule fetches
 * one page four times: with no minimum, at exactly its stored size, one byte over with an older
 * page cached, and one byte over with nothing cached. It then checks what the cache holds after
 * each fetch. stopFetchesNothing checks that a stopped run sends no request, shows no caption and
 * leaves the cached page alone.
 */
#include "core/DataDir.h"
#include "platform/TransferControl.h"
#include "transport/UpdateRun.h"
#include "transport/SocketFetch.h"
#include "transport/TransferFetch.h"
#include "sheets/SheetFetch.h"
#include "support/CachePages.h"
#include "support/RecordingMainWindow.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Keeps every caption shown.
class CaptionWindow : public RecordingMainWindow
{
public:
    // Captions are kept in the order shown, so an empty list proves no caption was set at all.
    QStringList captions;
    void setCaption(const QString &text) override
    {
        RecordingMainWindow::setCaption(text);
        captions << text;
    }
};
} // namespace

// The two fetch kinds against a local site: the size rule keeps a page of
// exactly the limit and deletes one a byte shorter; Stop fetches nothing.
class TestSheetFetch : public QObject
{
    Q_OBJECT

    QTemporaryDir siteRoot;
    std::unique_ptr<FixtureSite> site;
    std::unique_ptr<TempProfile> profile;
    std::unique_ptr<CaptionWindow> window;
    UpdateRun run;

    // The site was built on siteRoot's path, so a file written here is what the site serves under
    // "/" plus its name.
    void serve(const QString &name, const QByteArray &body)
    {
        QFile f(siteRoot.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body);
    }
    // Returns -1 for a missing page, so "not stored" differs from an empty page of size 0.
    qint64 cachedSize(const QString &name) const
    {
        const QFileInfo info(cachePagePath(name));
        return info.exists() ? info.size() : -1;
    }
    // Both fetchers get the same arguments, and the title joins the run's name in the caption,
    // giving "Brindlewick    Updating Test".
    void fetch(bool socket, const QString &name, const QString &page, qint64 minBytes)
    {
        if (socket)
            FetchSheetPageBySocket(run, name, site->url(page), QStringLiteral("Updating Test"), minBytes);
        else
            FetchSheetPage(run, name, site->url(page), QStringLiteral("Updating Test"), minBytes);
    }

private slots:
    void initTestCase()
    {
        // The site starts once for the whole test case; siteRoot lives as long as the test object,
        // so served files stay reachable.
        site = std::make_unique<FixtureSite>(siteRoot.path());
        QVERIFY(site->start());
    }
    void init()
    {
        profile = std::make_unique<TempProfile>();
        window = std::make_unique<CaptionWindow>();
        resetSocketFetch();
        setWinsockWaitTimeout(5000);
        run = UpdateRun(QString(), QStringLiteral("Brindlewick"));
        run.setTransfer(&Inet1());
        Inet1().setRequestTimeoutMs(5000);
        QDir().mkpath(DataDir + QStringLiteral("/Cache/DataSheet"));
        // Request counts start at zero for each row, so sizeRule's count of 4 covers only its own
        // fetches.
        site->clearRequests();
    }
    void cleanup()
    {
        resetSocketFetch();
        window.reset();
        profile.reset();
    }

    void sizeRule_data()
    {
        QTest::addColumn<bool>("socket");
        QTest::newRow("transfer") << false;
        QTest::newRow("socket") << true;
    }
    void sizeRule()
    {
        QFETCH(bool, socket);
        serve(QStringLiteral("page.html"), QByteArray(2500, 'x'));
        fetch(socket, QStringLiteral("Test.Sh"), QStringLiteral("/page.html"), 0);
        const qint64 stored = cachedSize(QStringLiteral("Test.Sh")); // the socket keeps the headers
        // The transfer fetch stores the 2500 body bytes, and the socket fetch stores more because
        // of the headers.
        QVERIFY(stored >= 2500);
        QVERIFY(window->captions.contains(QStringLiteral("Brindlewick    Updating Test")));

        // A minimum equal to the stored size still passes, so the limit is inclusive.
        fetch(socket, QStringLiteral("Test.Sh"), QStringLiteral("/page.html"), stored);
        QCOMPARE(cachedSize(QStringLiteral("Test.Sh")), stored);
        // One byte short: not stored, and the page cached before stays.
        writeCachePage(QStringLiteral("Test.Sh"), "good page");
        // For the transfer row, stored is 2500, so the minimum is 2501; the page is rejected, the
        // 9 bytes of "good page" remain, and no ".new" file is left behind.
        fetch(socket, QStringLiteral("Test.Sh"), QStringLiteral("/page.html"), stored + 1);
        QCOMPARE(cachedSize(QStringLiteral("Test.Sh")), qint64(9));
        QVERIFY(!QFile::exists(cachePagePath(QStringLiteral("Test.Sh.new"))));
        QFile::remove(cachePagePath(QStringLiteral("Test.Sh")));
        // With nothing cached before, a rejected page leaves no file at all.
        fetch(socket, QStringLiteral("Test.Sh"), QStringLiteral("/page.html"), stored + 1);
        QCOMPARE(cachedSize(QStringLiteral("Test.Sh")), qint64(-1));
        QCOMPARE(site->requestCount(), 4);
    }

    // Reuses sizeRule's rows, so the stop check also runs once per fetcher.
    void stopFetchesNothing_data() { sizeRule_data(); }
    void stopFetchesNothing()
    {
        QFETCH(bool, socket);
        serve(QStringLiteral("page.html"), QByteArray(3000, 'x'));
        writeCachePage(QStringLiteral("Test.Sh"), "old page");
        run.stop();
        fetch(socket, QStringLiteral("Test.Sh"), QStringLiteral("/page.html"), 2500);
        QCOMPARE(site->requestCount(), 0);
        QCOMPARE(window->captions, QStringList());
        // 8 is the length of "old page", written before the run was stopped.
        QCOMPARE(cachedSize(QStringLiteral("Test.Sh")), qint64(8));
    }
};

QTEST_GUILESS_MAIN(TestSheetFetch)
#include "tst_sheetfetch.moc"
