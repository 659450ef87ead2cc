#include "core/DataDir.h"
#include "core/Portfolio.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "core/UpdateGuard.h"
#include "support/OwnerReset.h"
#include "support/FileSizeLimit.h"
#include "support/Seed.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>
#include <QScopeGuard>

namespace {
QByteArray portfolioBytes()
{
    QFile f(DataDir + QStringLiteral("/Portfolio.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writePortfolioBytes(const QByteArray &bytes)
{
    QFile f(DataDir + QStringLiteral("/Portfolio.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray text(const QByteArray &latin1)
{
    return QByteArray(1, char(latin1.size())) + QByteArray(1, '\0') + latin1;
}

const QByteArray blankEntry(28, '\0');

// Portfolio.dat with trades at 1, 3, 4 and 100, written out by hand.
QByteArray handBuiltFile()
{
    QByteArray f;
    f += blankEntry;                                             // 0
    f += text("ACME") + text("12/04/01")                         // 1: a purchase
         + QByteArray::fromHex("00004641")                       //    Price 12.375
         + QByteArray::fromHex("6400")                           //    Shares 100
         + QByteArray::fromHex("33331f41")                       //    Commission 9.95
         + text("12 3/8") + text("Buy")
         + QByteArray(8, '\0')                                   //    TradeDate none
         + QByteArray::fromHex("0100");                          //    RefId 1
    f += blankEntry;                                             // 2
    f += text("ACME") + text("12/05/01")                         // 3: sells from 1
         + QByteArray::fromHex("00005841")                       //    Price 13.5
         + QByteArray::fromHex("2800")                           //    Shares 40
         + QByteArray(4, '\0') + text("") + text("Sell")
         + QByteArray::fromHex("00000000d02de240")               //    TradeDate 37230.5
         + QByteArray::fromHex("0100");                          //    RefId 1
    f += text("Caf\xe9") + text("") + QByteArray::fromHex("00000040") // 4: Latin-1 symbol
         + QByteArray::fromHex("feff")                           //    Shares -2
         + QByteArray(4, '\0') + text("") + text("Buy") + QByteArray(8, '\0')
         + QByteArray::fromHex("0400");
    for (int i = 5; i < 100; ++i)
        f += blankEntry;
    f += text("ZZ") + text("") + QByteArray(10, '\0') + text("") + text("Buy") + QByteArray(8, '\0')
         + QByteArray::fromHex("6400");                          // 100: filed, not counted
    return f;
}

PortRec trade(const QString &symbol, const QString &action, qint16 shares, qint16 refId)
{
    PortRec r;
    r.Symbol = symbol;
    r.Action = action;
    r.Shares = shares;
    r.RefId = refId;
    r.DateText = QStringLiteral("01/02/03");
    r.Price = 10;
    return r;
}
} // namespace

class TestPortfolio : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetPortfolio();
        resetSharedState();
    }

    void handBuiltFileReadsFieldByField()
    {
        TempProfile profile;
        const QByteArray file = handBuiltFile();
        QCOMPARE(file.size(), 2828 + 21 + 16 + 7 + 5); // blank layout + the texts of 1, 3, 4, 100
        writePortfolioBytes(file);
        QVERIFY(ReadPortfolio().done());
        QCOMPARE(PortCount, short(3));

        const PortRec &buy = Port[1];
        QCOMPARE(buy.Symbol, QStringLiteral("ACME"));
        QCOMPARE(buy.DateText, QStringLiteral("12/04/01"));
        QCOMPARE(buy.Price, 12.375f);
        QCOMPARE(buy.Shares, qint16(100));
        QCOMPARE(buy.Commission, 9.95f);
        QCOMPARE(buy.Extra, QStringLiteral("12 3/8"));
        QCOMPARE(buy.Action, QStringLiteral("Buy"));
        QCOMPARE(buy.TradeDate, 0.0);
        QCOMPARE(buy.RefId, qint16(1));

        const PortRec &sell = Port[3];
        QCOMPARE(sell.Price, 13.5f);
        QCOMPARE(sell.Shares, qint16(40));
        QCOMPARE(sell.Commission, 0.0f);
        QCOMPARE(sell.Extra, QString());
        QCOMPARE(sell.Action, QStringLiteral("Sell"));
        QCOMPARE(sell.TradeDate, 37230.5);
        QCOMPARE(sell.RefId, qint16(1));

        QCOMPARE(Port[4].Symbol, QStringLiteral("Caf\u00e9"));
        QCOMPARE(Port[4].Price, 2.0f);
        QCOMPARE(Port[4].Shares, qint16(-2));
        QCOMPARE(Port[100].Symbol, QStringLiteral("ZZ"));
        QCOMPARE(Port[100].RefId, qint16(100));
        QCOMPARE(Port[2], PortRec{});

        // Written back, the file is the same byte for byte.
        writePortfolioBytes(QByteArray());
        WritePortfolio();
        QCOMPARE(portfolioBytes(), file);
    }

    void damagedFileLoadsWhatIsWhole()
    {
        TempProfile profile;
        // Cut inside entry 3's price: entry 1 is whole, the cut-off sale is
        // no trade (its symbol alone would sell nothing), and neither is
        // counted as one by the start's report.
        const QByteArray cut = handBuiltFile().left(28 + 49 + 28 + 18);
        writePortfolioBytes(cut);
        QVERIFY(ReadPortfolio().done());
        QCOMPARE(Port[1].Symbol, QStringLiteral("ACME"));
        QCOMPARE(Port[1].RefId, qint16(1));
        QCOMPARE(Port[3], PortRec{});
        QCOMPARE(PortCount, short(1));
        QCOMPARE(tradesInDamagedPortfolio(cut), std::optional<int>(1));
        QCOMPARE(tradesInDamagedPortfolio(handBuiltFile().left(28 + 30)), std::optional<int>(0));
        QCOMPARE(tradesInDamagedPortfolio(handBuiltFile()), std::nullopt);
        QFile log(DataDir + QStringLiteral("/ErrorLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith("Where: Stocks_ReadPortfolio\r\n"));
    }

    // At every cut the start counts the trades whose entries are whole (a
    // cut entry is no trade); the whole file and an empty one are no damage.
    void damageCountedAtEveryCut()
    {
        const QByteArray file = handBuiltFile();
        const qsizetype tradeEnds[] = {77, 149, 184, file.size()}; // entries 1, 3, 4 and 100
        QList<qsizetype> cuts{1000, file.size() - 1};
        for (qsizetype cut = 0; cut < 300; ++cut)
            cuts << cut;
        for (const qsizetype cut : cuts) {
            std::optional<int> expected;
            if (cut > 0 && cut < file.size())
                expected = int(std::count_if(std::begin(tradeEnds), std::end(tradeEnds), [&](qsizetype e) { return e <= cut; }));
            QCOMPARE(tradesInDamagedPortfolio(file.left(cut)), expected);
        }
        QCOMPARE(tradesInDamagedPortfolio(file), std::nullopt);
    }

    // A portfolio that cannot be written (here a full disk) is said in the
    // error log, whoever saved it, and the file keeps what it held.
    void unwrittenPortfolioIsLogged()
    {
        TempProfile profile;
        writePortfolioBytes(handBuiltFile());
        QVERIFY(ReadPortfolio().done());
        seedPortfolio([&](PortArray &p) { p[1].Extra = QStringLiteral("12 1/4"); });
        bool written = true;
        {
            FileSizeLimit full(1024);
            written = WritePortfolio();
        }
        QVERIFY(!written);
        QCOMPARE(portfolioBytes(), handBuiltFile());
        QFile log(DataDir + QStringLiteral("/ErrorLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray said = log.readAll();
        QVERIFY(said.contains("File too large"));
        QVERIFY(said.endsWith("Where: Stocks_WritePortfolio\r\n"));
    }

    // Record files kept through links in a folder of the user's: the
    // run's saves (set and portfolio, three each) leave nothing beside
    // them, and nothing new in the program's folder either. A sync that
    // fails (the file gone meanwhile) is logged by the owner.
    void runSavesThroughLinksLeaveNothingBeside()
    {
        TempProfile profile;
        QTemporaryDir mine;
        const QStringList names{QStringLiteral("Portfolio.dat"), QStringLiteral("Set0.dat")};
        writePortfolioBytes(handBuiltFile());
        QVERIFY(SaveStocks());
        for (const QString &name : names)
            QVERIFY(QFile::rename(DataDir + QLatin1Char('/') + name, mine.filePath(name))
                    && QFile::link(mine.filePath(name), DataDir + QLatin1Char('/') + name));
        const auto listing = [](const QString &folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const QStringList inData = listing(DataDir);
        QVERIFY(ReadPortfolio().done());
        QVERIFY(ReadStocks().done());
        for (int save = 0; save < 3; ++save) {
            seedPortfolio([&](PortArray &p) { p[1].Extra = QString::number(save); });
            seedSet([&](SetRecords &r) { r[0].LastSale = QString::number(save); });
            QVERIFY(WritePortfolio(nullptr, DiskSync::Renamed));
            QVERIFY(SaveStocks(nullptr, DiskSync::Renamed));
        }
        QVERIFY(portfolio().sync());
        QCOMPARE(listing(mine.path()), names);
        QCOMPARE(listing(DataDir), inData);
        resetPortfolio();
        QVERIFY(ReadPortfolio().done());
        QCOMPARE(Port[1].Extra, QStringLiteral("2"));

        seedPortfolio([&](PortArray &p) { p[1].Extra = QStringLiteral("gone"); });
        QVERIFY(WritePortfolio(nullptr, DiskSync::Renamed));
        QVERIFY(QFile::remove(mine.filePath(names[0])));
        QString why;
        QVERIFY(!portfolio().sync(&why));
        QVERIFY(!why.isEmpty());
        QFile log(DataDir + QStringLiteral("/ErrorLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith("Where: Stocks_WritePortfolio\r\n"));
    }

    void clearPortfolioSaysTheChange()
    {
        TempProfile profile;
        writePortfolioBytes(handBuiltFile());
        QVERIFY(ReadPortfolio().done());
        QSignalSpy said(&portfolio(), &Portfolio::changed);
        QCOMPARE(ClearPortfolio().why(), QString());
        QCOMPARE(said.size(), 1);
        QCOMPARE(PortCount, short(0));
        // The old file was longer; its tail stays beyond the 101 blank entries.
        QCOMPARE(portfolioBytes().left(2828), QByteArray(2828, '\0'));
    }

    void clearPortfolioWritesBlankFile()
    {
        TempProfile profile;
        selection().showSheet(QStringLiteral("Port"));
        QVERIFY(ClearPortfolio().done()); // no main window yet: the refresh is skipped
        QCOMPARE(portfolioBytes(), QByteArray(2828, '\0'));
        QCOMPARE(PortCount, short(0));
    }

    void updatePurchaseStoresOnlyValues()
    {
        TempProfile profile;
        QSignalSpy said(&portfolio(), &Portfolio::changed);

        // A new purchase: price and commission of 0 leave 0.
        QVERIFY(UpdatePurchase(QStringLiteral("Buy"), QStringLiteral("ACME"), 100, 0, QStringLiteral("12/04/01"), 0,
                               QStringLiteral("0.00"), 0, 1, 1)
                    .done());
        QCOMPARE(Port[1].Price, 0.0f);
        QCOMPARE(Port[1].Commission, 0.0f);
        QCOMPARE(Port[1].Extra, QString());
        QCOMPARE(PortCount, short(1));

        QVERIFY(UpdatePurchase(QString(), QString(), 0, 9.95f, QString(), 12.375, QStringLiteral("12 3/8"), 37230.5, 0, 1)
                    .done());
        // An edit that passes nothing for a field keeps it.
        QVERIFY(UpdatePurchase(QString(), QString(), 0, 0, QStringLiteral("12/06/01"), 0, QStringLiteral("N/A"), 0, 0, 1)
                    .done());
        PortRec expected = trade(QStringLiteral("ACME"), QStringLiteral("Buy"), 100, 1);
        expected.DateText = QStringLiteral("12/06/01");
        expected.Price = 12.375f;
        expected.Commission = 9.95f;
        expected.Extra = QStringLiteral("12 3/8");
        expected.TradeDate = 37230.5;
        QCOMPARE(Port[1], expected);

        QCOMPARE(said.size(), 3);

        // Outside 0 to 100 nothing is stored, and the answer says so.
        for (const qint16 index : {qint16(-1), qint16(101)})
            QCOMPARE(UpdatePurchase(QStringLiteral("Buy"), QStringLiteral("XX"), 1, 1, QStringLiteral("d"), 1,
                                    QString(), 0, 1, index)
                         .kind(),
                     Outcome::Refused);
        QCOMPARE(said.size(), 3);
        QCOMPARE(PortCount, short(1));
        QVERIFY(ReadPortfolio().done());
        QCOMPARE(Port[1], expected);
    }

    // A new trade goes to the first free entry, never onto a live one.
    void newTradeNeverOverwritesALiveEntry()
    {
        TempProfile profile;
        for (qint16 i = 1; i <= 3; ++i)
            seedPortfolio([&](PortArray &p) {
                p[i] = trade(QStringLiteral("ACME"), QStringLiteral("Buy"), 10 * i, i);
            });
        seedPortfolio([&](PortArray &p) {
            p[2] = PortRec{}; // the trade at 2 was deleted
        });
        WritePortfolio();
        QVERIFY(ReadPortfolio().done());
        QCOMPARE(PortCount, short(2)); // PortCount + 1 would be entry 3, a live trade

        const short slot = FreePortIndex();
        QCOMPARE(slot, short(2));
        const PortRec third = Port[3];
        QVERIFY(UpdatePurchase(QStringLiteral("Buy"), QStringLiteral("NEW"), 5, 0, QStringLiteral("d"), 1, QString(), 0,
                               slot, slot)
                    .done());
        QCOMPARE(Port[3], third);
        QCOMPARE(Port[2].Symbol, QStringLiteral("NEW"));
        QCOMPARE(Port[2].RefId, qint16(2));
    }

    // An entry that an older file's sale names as its purchase is not free:
    // a new trade there would take over the sale.
    void entryNamedByASaleIsNotFree()
    {
        seedPortfolio([&](PortArray &p) {
            p[1] = trade(QStringLiteral("ACME"), QStringLiteral("Buy"), 10, 1);
            p[3] = trade(QStringLiteral("ACME"), QStringLiteral("Sell"), 5, 2);
        });
        QCOMPARE(FreePortIndex(), short(4));
    }

    void fullPortfolioHasNoFreeEntry()
    {
        for (qint16 i = 1; i <= 99; ++i)
            seedPortfolio([&](PortArray &p) { p[i] = trade(QStringLiteral("AB"), QStringLiteral("Buy"), 1, i); });
        QCOMPARE(FreePortIndex(), short(-1)); // entries 0 and 100 are free but never given out
        seedPortfolio([&](PortArray &p) { p[99] = PortRec{}; });
        QCOMPARE(FreePortIndex(), short(99));
    }

    // Sales given as "slot:refId:shares[:symbol]", the purchase being ACME's Id 1 with 100 shares.
    void checkSold_data()
    {
        QTest::addColumn<QString>("sales");
        QTest::addColumn<int>("expected");
        QTest::newRow("no sale") << "" << 0;
        QTest::newRow("sale of another purchase") << "2:7:100" << 0;
        QTest::newRow("sold whole") << "2:1:100" << int(SoldOut);
        QTest::newRow("partial sale") << "2:1:40" << 60;
        QTest::newRow("two partial sales add up") << "2:1:40,3:1:30" << 30;
        QTest::newRow("two sales sell all") << "2:1:60,3:1:40" << int(SoldOut);
        QTest::newRow("oversold") << "2:1:120" << int(SoldOut);
        QTest::newRow("sale above PortCount after a hole") << "5:1:40" << 60;
        QTest::newRow("sale at 99") << "99:1:100" << int(SoldOut);
        QTest::newRow("sale in entry 100, which an older file may hold") << "100:1:100" << int(SoldOut);
        QTest::newRow("another symbol's sale naming the purchase") << "2:1:100:BOLT" << 0;
    }
    void checkSold()
    {
        QFETCH(QString, sales);
        QFETCH(int, expected);
        seedPortfolio([&](PortArray &p) { p[1] = trade(QStringLiteral("ACME"), QStringLiteral("Buy"), 100, 1); });
        for (const QString &sale : sales.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList f = sale.split(QLatin1Char(':'));
            seedPortfolio([&](PortArray &p) {
                p[f[0].toInt()] = trade(f.value(3, QStringLiteral("ACME")), QStringLiteral("Sell"),
                                        qint16(f[2].toInt()), qint16(f[1].toInt()));
            });
        }
        QCOMPARE(int(CheckSold(1, 100, QStringLiteral("ACME"))), expected);
    }

    // The trades' owner: while an Update runs, adding, removing or clearing
    // trades is refused with the run's message and changes nothing; edits
    // and the run's last sales go through, kept for the run's save. A failed
    // write of a trade changes nothing. Every change is said.
    void ownerRefusesDuringARunAndSaysEachChange()
    {
        TempProfile profile;
        seedPortfolio([](PortArray &p) {
            p[1] = trade(QStringLiteral("ACME"), QStringLiteral("Buy"), 100, 1);
            p[2] = trade(QStringLiteral("ACME"), QStringLiteral("Sell"), 40, 1);
        });
        QVERIFY(WritePortfolio());
        Portfolio &owner = portfolio();
        QSignalSpy said(&owner, &Portfolio::changed);
        const PortArray before = Port;

        setUpdateRunning(true);
        // Off again however the check below ends (a failed one returns early).
        const auto runOff = qScopeGuard([] { setUpdateRunning(false); });
        // The file read again would drop last sales not yet filed.
        for (const Outcome &refused :
             {owner.addTrade(trade(QStringLiteral("BOLT"), QStringLiteral("Buy"), 5, 0)), owner.deleteTrades({2}),
              owner.clear(), owner.store(5, trade(QStringLiteral("BOLT"), QStringLiteral("Buy"), 5, 5)), owner.read(),
              UpdatePurchase(QStringLiteral("Buy"), QStringLiteral("BOLT"), 5, 0, QString(), 1, QString(), 0, 5, 5)}) {
            QCOMPARE(refused.kind(), Outcome::RunActive);
            QCOMPARE(refused.why(), updateRunningMessage());
        }
        QVERIFY(Port == before);
        QCOMPARE(said.size(), 0);
        PortRec edited = Port[2];
        edited.Shares = 30;
        QVERIFY(owner.editTrades({{2, edited}}).done());
        QCOMPARE(owner.editTrades({{3, edited}}).kind(), Outcome::Gone);
        QVERIFY(owner.applyLastSale(QStringLiteral("ACME"), QStringLiteral("12 1/4")));
        QVERIFY(!owner.applyLastSale(QStringLiteral("GONE"), QStringLiteral("1")));
        QCOMPARE(said.size(), 2);
        {
            FileSizeLimit full(1024);
            QVERIFY(owner.applyLastSale(QStringLiteral("ACME"), QStringLiteral("13")));
            QVERIFY(!WritePortfolio(nullptr, DiskSync::Renamed));
        }
        QVERIFY(owner.unsaved());
        QCOMPARE(Port[1].Extra, QStringLiteral("13"));
        setUpdateRunning(false);
        QVERIFY(WritePortfolio(nullptr, DiskSync::Renamed)); // the next save files it
        QVERIFY(!owner.unsaved());
        QVERIFY(ReadPortfolio().done());
        QCOMPARE(Port[1].Extra, QStringLiteral("13"));
        QCOMPARE(Port[2].Shares, qint16(30));

        said.clear();
        {
            FileSizeLimit full(1024);
            QCOMPARE(owner.addTrade(trade(QStringLiteral("BOLT"), QStringLiteral("Buy"), 5, 0)).kind(), Outcome::NotSaved);
        }
        QCOMPARE(PortCount, short(2));
        QCOMPARE(said.size(), 0);
        QVERIFY(owner.addTrade(trade(QStringLiteral("BOLT"), QStringLiteral("Buy"), 5, 0)).done());
        QCOMPARE(Port[3].RefId, qint16(3));
        QVERIFY(owner.deleteTrades({1, 2}).done());
        QCOMPARE(PortCount, short(1));
        QCOMPARE(said.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPortfolio)
#include "tst_portfolio.moc"
