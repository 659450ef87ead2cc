/*
 * Starts the SAMPLE_SITE program as a child process under a TempProfile and reads the port from
 * its first output line. It then fetches a quote page and a chart over loopback. The page must
 * equal the fixture file byte for byte, and the chart must decode as an image. Finally, the test
 * checks that the profile's settings now point the quote site at that port.
 */
#include "support/TempProfile.h"

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>
#include <QtTest>

class TestSampleSite : public QObject
{
    Q_OBJECT

private slots:
    // The program starts, names its port, points the profile's sites at
    // itself and serves a fixture page, and a chart as the picture a page
    // (the summary) shows inline.
    void servesFixturePages()
    {
        TempProfile profile;
        QProcess site;
        site.start(QStringLiteral(SAMPLE_SITE), {QStringLiteral("--point-sites")});
        QVERIFY(site.waitForStarted(3000));
        QVERIFY(site.waitForReadyRead(3000));
        // The first line the program prints is its port; a non-number reads as 0 and fails the
        // check below.
        const int port = site.readLine().trimmed().toInt();
        QVERIFY(port > 0);

        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        const auto get = [&nam, port](const char *path) {
            QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port) + QLatin1String(path))));
            QEventLoop loop;
            connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            // The 3-second single shot ends the loop if the reply never finishes, so the caller
            // must check isFinished itself.
            QTimer::singleShot(3000, &loop, &QEventLoop::quit);
            loop.exec();
            return reply;
        };
        QNetworkReply *reply = get("/q?s=IBM");
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QFile page(QStringLiteral(BW_FIXTURES) + QStringLiteral("/site/q/s=IBM.html"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QCOMPARE(reply->readAll(), page.readAll());
        delete reply;
        // The path ends in ".gif", yet the expected content type is image/png.
        reply = get("/c/3m/a/ACME.gif");
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/png"));
        QVERIFY(!QImage::fromData(reply->readAll()).isNull());
        delete reply;

        QFile settings(profile.settingsFile());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("Site_QuotePortal=127.0.0.1:" + QByteArray::number(port)));

        site.terminate();
        QVERIFY(site.waitForFinished(3000));
    }
};

QTEST_GUILESS_MAIN(TestSampleSite)
#include "tst_samplesite.moc"
