// What the spoken summaries read: a stock's cached headlines without their
// links, one sentence each, and the quotes of the set.
#include "core/DataDir.h"
#include "core/SharedState.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "mainwindow/SpokenSummaries.h"
#include "platform/Latin1File.h"
#include "support/Seed.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QtTest>

class TestSpokenSummaries : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

    void headlines(const QString &symbol, const QByteArray &text)
    {
        QDir(DataDir).mkpath(QStringLiteral("Cache/News"));
        QVERIFY(saveFileAtomically(DataDir + QStringLiteral("/Cache/News/") + symbol + QStringLiteral(".txt"), text));
    }

private slots:
    void init()
    {
        m_profile.reset(); // the old profile restores its settings before the new one starts
        m_profile = std::make_unique<TempProfile>();
        resetStocks();
        seedSet([&](SetRecords &s) {
            s[0].Symbol = QStringLiteral("IBM");
            s[0].Name = QStringLiteral("Intl Business Machines");
            s[0].LastSale = QStringLiteral("101.5");
            s[0].Change = QStringLiteral("+1.25");
            s[0].PctChange = QStringLiteral("1.2%");
            s[1].Symbol = QStringLiteral("ACME");
            s[1].Name = QStringLiteral("Acme Corp");
            s[1].LastSale = QStringLiteral("7");
            s[1].Change = QStringLiteral("-0.5");
            s[1].PctChange = QStringLiteral("-6.7%");
        });
        selection().chooseStock(QStringLiteral("IBM"));
    }

    void everyMode()
    {
        headlines(QStringLiteral("IBM"), "(IBM wins contract#http://n.example/1#;)\r\n(Shares rise#http://n.example/2#;)\r\n");
        QCOMPARE(SpokenSummary(0), QStringLiteral("IBM wins contract.\r\nShares rise.\r\n"));
        QCOMPARE(SpokenSummary(1), QStringLiteral("\r\nIntl Business Machines, Last Price: 101.5, change: +1.25, 1.2%."));
        // ACME has no headline file: an empty part.
        QCOMPARE(SpokenSummary(2), QStringLiteral("Intl Business Machines news: IBM wins contract.\r\nShares rise.\r\n\r\n"
                                                  "Acme Corp news: \r\n"));
        QCOMPARE(SpokenSummary(3), QStringLiteral("\r\nIntl Business Machines, Last Price: 101.5, change: +1.25, 1.2%."
                                                  "\r\nAcme Corp, Last Price: 7, change: -0.5, -6.7%."));
        QCOMPARE(SpokenSummary(4), QString());
        QCOMPARE(SpokenSummary(-1), QString());
        // A stock not in the set reads the first record.
        selection().chooseStock(QStringLiteral("XYZ"));
        QVERIFY(SpokenSummary(1).startsWith(QStringLiteral("\r\nIntl Business Machines")));
    }

    // A stock deleted from the middle leaves a free record: it is not read
    // as a blank stock, and the stocks after it are all read.
    void freeRecordsAreSkippedAndLaterStocksRead()
    {
        seedSet([&](SetRecords &s) {
            s[3] = s[1];
            s[1] = StockRec();
            s[200] = s[0];
            s[200].Symbol = QStringLiteral("ZETA");
            s[200].Name = QStringLiteral("Zeta Inc");
        });
        QCOMPARE(SpokenSummary(2), QStringLiteral("Intl Business Machines news: \r\nAcme Corp news: \r\nZeta Inc news: \r\n"));
        QCOMPARE(SpokenSummary(3), QStringLiteral("\r\nIntl Business Machines, Last Price: 101.5, change: +1.25, 1.2%."
                                                  "\r\nAcme Corp, Last Price: 7, change: -0.5, -6.7%."
                                                  "\r\nZeta Inc, Last Price: 101.5, change: +1.25, 1.2%."));
    }

    // The set's stocks are read as the set held them when asked, though
    // another set is chosen while the headlines are read.
    void anotherSetChosenMidwayMixesNothing()
    {
        QVERIFY(SaveStocks());
        resetStocks(SetRecords{}, 1);
        seedSet([&](SetRecords &s) { s[1].Symbol = QStringLiteral("DYNE"); });
        QVERIFY(SaveStocks());
        resetStocks(SetRecords{}, 0);
        QVERIFY(stockSet().read().done());
        QTimer::singleShot(0, [] { QVERIFY(stockSet().switchTo(1).done()); });
        QCOMPARE(SpokenSummary(2), QStringLiteral("Intl Business Machines news: \r\nAcme Corp news: \r\n"));
        QCOMPARE(CurSetNo, short(1));
    }

    void aDamagedHeadlineFileReadsAsNone()
    {
        headlines(QStringLiteral("IBM"), "(good line;)\r\nx\r\n");
        QCOMPARE(ReadHeadlines(QStringLiteral("IBM")), QString());
        QCOMPARE(StripTickerLinks(QStringLiteral("a#link#b#unclosed")), QStringLiteral("ab"));
    }
};

QTEST_MAIN(TestSpokenSummaries)
#include "tst_spokensummaries.moc"
