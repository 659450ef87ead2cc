// A worked example from an empty portfolio, with golden dumps of the
// three portfolio sheets and the bytes of Portfolio.dat; and the trades
// the portfolio refuses.
#include "core/DataDir.h"
#include "core/Portfolio.h"
#include "core/SharedState.h"
#include "core/UpdateGuard.h"
#include "support/OwnerReset.h"
#include "portfolio/PortfolioSheets.h"
#include "portfolio/TradeNumbers.h"
#include "portfolio/Trades.h"
#include "support/GridDump.h"
#include "support/Seed.h"
#include "support/SheetBench.h"

#include <QFile>
#include <QLocale>
#include <QtTest>
#include <QScopeGuard>

class TestTrades : public QObject
{
    Q_OBJECT

    SheetBench *bench = nullptr;

private slots:
    void init()
    {
        bench = new SheetBench;
        resetPortfolio();
    }
    void cleanup()
    {
        resetPortfolio();
        delete bench;
    }

    // While an Update writes the last sale into the trades, no trade is
    // added or removed: a purchase, a sale, a delete and Clear All each say
    // the Update runs and leave the file as it was; afterwards they work.
    void noTradeAddedOrRemovedDuringAnUpdate()
    {
        QCOMPARE(BuyStock(QStringLiteral("ACME"), {"12/01/1999", "100", "10", "5"}, QString()).why(), QString());
        QFile file(DataDir + QStringLiteral("/Portfolio.dat"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const QList<std::function<QString()>> changes = {
            [] { return BuyStock(QStringLiteral("BOLT"), {"12/02/1999", "5", "20", ""}, QString()).why(); },
            [] { return Sell(QStringLiteral("ACME"), 1, {"12/03/1999", "40", "9", ""}, QString()).why(); },
            [] { return DeleteTrade(1).why(); },
            [] { return ClearPortfolio().why(); },
        };
        setUpdateRunning(true);
        // Off again however the check below ends (a failed one returns early).
        const auto runOff = qScopeGuard([] { setUpdateRunning(false); });
        for (const auto &change : changes)
            QCOMPARE(change(), updateRunningMessage());
        setUpdateRunning(false);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        for (const auto &change : changes)
            QCOMPARE(change(), QString());
        QCOMPARE(PortCount, short(0));
    }

    void workedExample()
    {
        QCOMPARE(BuyStock(QStringLiteral("A"), {"12/01/1999", "100", "10", "5"}, QStringLiteral("12")).why(), QString());
        QCOMPARE(BuyStock(QStringLiteral("B"), {"12/02/1999", "50", "20", "7.5"}, QStringLiteral("18 1/2")).why(), QString());
        QCOMPARE(Sell(QStringLiteral("A"), 1, {"12/03/1999", "40", "9", "5"}, QStringLiteral("12")).why(), QString());
        QCOMPARE(SharesHeld(QStringLiteral("A"), 1), 60);
        // 60 more than the 60 held? No: 61 is refused, nothing stored.
        QVERIFY(Sell(QStringLiteral("A"), 1, {"12/04/1999", "61", "11", "0"}, QStringLiteral("12")).why().startsWith(QLatin1String("You can not sell more")));
        QCOMPARE(Sell(QStringLiteral("A"), 1, {"12/04/1999", "60", "11", "0"}, QStringLiteral("12")).why(), QString());
        QCOMPARE(SharesHeld(QStringLiteral("A"), 1), 0);
        QVERIFY(!Sell(QStringLiteral("A"), 1, {"12/05/1999", "1", "11", "0"}, QString()).why().isEmpty());
        QCOMPARE(EditTransaction(2, Port[2], {"12/02/1999", "50", "20", "0"}).why(), QString()); // commission to 0
        QCOMPARE(Port[2].Commission, 0.0f);

        FG_Portfolio_All(FillTarget::MainGrid);
        QString dumps = dumpGrid(bench->grid);
        FG_PortfolioLog(FillTarget::MainGrid);
        dumps += dumpGrid(bench->grid);
        FG_Portfolio_Selected(QStringLiteral("A"));
        dumps += dumpGrid(bench->grid);
        QCOMPARE_GOLDEN(dumps, "portfolio_sheets.txt");
        QFile file(DataDir + QStringLiteral("/Portfolio.dat"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE_GOLDEN(QString::fromLatin1(file.readAll().toHex()).replace(QRegularExpression(QStringLiteral("(.{64})")), QStringLiteral("\\1\n")),
                "portfolio_dat.txt");
    }

    // Fractional prices valued exactly: 45 3/8 bought and quoted gains
    // nothing; 1,200 at 10 1/8 with 12 commission cost 12,162; the cost and
    // the current price read as their exact values ("45.375", "115.4375").
    void fractionalPricesAreExact()
    {
        QCOMPARE(BuyStock(QStringLiteral("ACME"), {"12/01/1999", "300", "45 3/8", ""}, QStringLiteral("45 3/8")).why(), QString());
        QCOMPARE(BuyStock(QStringLiteral("BOLT"), {"12/02/1999", "1200", "10 1/8", "12"}, QStringLiteral("10 1/8")).why(), QString());
        QCOMPARE(BuyStock(QStringLiteral("IBM"), {"12/03/1999", "3", "100.1", "9.95"}, QStringLiteral("115 7/16")).why(), QString());
        FG_Portfolio_All(FillTarget::MainGrid);
        QCOMPARE_GOLDEN(dumpGrid(bench->grid), "portfolio_fractions.txt");
    }

    // A trade after a gap and in the last entry is shown and sellable; a
    // share count the file cannot hold and a full portfolio are refused;
    // a lot of 30,000 shares held shows as held.
    void gapsLimitsAndLargeLots()
    {
        for (int i = 1; i <= 99; ++i) {
            seedPortfolio([&](PortArray &p) {
                p[i].Symbol = QStringLiteral("F%1").arg(i);
                p[i].Action = QStringLiteral("Buy");
                p[i].Shares = 1;
                p[i].RefId = qint16(i);
            });
        }
        QVERIFY(BuyStock(QStringLiteral("X"), {"", "1", "1", ""}, QString()).why().startsWith(QLatin1String("The portfolio is full")));
        seedPortfolio([&](PortArray &p) {
            p[50] = PortRec{};
            p[99].Shares = 30000;
        });
        QVERIFY(!BuyStock(QStringLiteral("X"), {"", "40000", "1", ""}, QString()).why().isEmpty());
        QCOMPARE(BuyStock(QStringLiteral("X"), {"", "10", "1", ""}, QString()).why(), QString());
        QCOMPARE(Port[50].Symbol, QStringLiteral("X"));
        QCOMPARE(SharesHeld(QStringLiteral("F99"), 99), 30000);
        FG_Portfolio_All(FillTarget::MainGrid);
        bool shown99 = false;
        for (int r = 2; r < bench->grid.Rows(); ++r)
            shown99 = shown99 || (bench->grid.TextMatrix(r, 0) == QLatin1String("F99") && bench->grid.TextMatrix(r, 2) == QLatin1String("30000"));
        QVERIFY(shown99);
        // A purchase an older file keeps in entry 100 is shown and sellable.
        seedPortfolio([&](PortArray &p) {
            p[100] = PortRec{QStringLiteral("OLD"), QStringLiteral("1/2/1999"), 5, 10, 0, QString(), QStringLiteral("Buy"), 0, 100};
        });
        QCOMPARE(SharesHeld(QStringLiteral("OLD"), 100), 10);
        seedPortfolio([&](PortArray &p) { p[50] = PortRec{}; });
        QCOMPARE(Sell(QStringLiteral("OLD"), 100, {"", "4", "6", ""}, QString()).why(), QString());
        QCOMPARE(SharesHeld(QStringLiteral("OLD"), 100), 6);
        // A lot whose cost is 0: no percent, no division error.
        seedPortfolio([&](PortArray &p) { p[3].Price = 0; });
        FG_Portfolio_All(FillTarget::MainGrid);
        for (int r = 2; r < bench->grid.Rows(); ++r)
            if (bench->grid.TextMatrix(r, 0) == QLatin1String("F3"))
                QCOMPARE(bench->grid.TextMatrix(r, 7), QString());
    }

    // A sale's gain is what it realized, signed: proceeds less its
    // commission, less what the shares sold cost (price and their share of
    // the purchase's commission). It is stored with the sale and worked out
    // again when the log is drawn, so an older file reads right too; the
    // total adds the signed gains.
    void logShowsRealizedGains()
    {
        QCOMPARE(BuyStock(QStringLiteral("ABC"), {"1/3/2000", "100", "7.50", "9.95"}, QString()).why(), QString());
        QCOMPARE(Sell(QStringLiteral("ABC"), 1, {"2/3/2000", "40", "8.25", "4.95"}, QString()).why(), QString());
        QCOMPARE(Sell(QStringLiteral("ABC"), 1, {"3/3/2000", "20", "6", "1"}, QString()).why(), QString());
        QCOMPARE(QList<double>({Port[2].TradeDate, Port[3].TradeDate}), QList<double>({21.07, -32.99}));
        seedPortfolio([&](PortArray &p) {
            p[2].TradeDate = 0; // as an older version left a sale at a profit
        });
        WritePortfolio();
        FG_PortfolioLog(FillTarget::MainGrid);
        QStringList gains;
        for (int r = 2; r < bench->grid.Rows(); ++r)
            gains << bench->grid.TextMatrix(r, 6);
        QCOMPARE(gains, QStringList({"0", "21.07", "-32.99", "-11.92 $"}));
    }

    // What a field does not hold is refused with a message naming the
    // field, and nothing is stored; thousands grouped as the sheets show
    // them are read.
    void entriesAreCheckedByField_data()
    {
        QTest::addColumn<QStringList>("fields"); // date, shares, price, commission
        QTest::addColumn<QString>("field");
        QTest::newRow("part of a share") << QStringList{"", "0.4", "1", ""} << "Quantity";
        QTest::newRow("negative shares") << QStringList{"", "-5", "1", ""} << "Quantity";
        QTest::newRow("shares with an exponent") << QStringList{"", "1e9", "1", ""} << "Quantity";
        QTest::newRow("shares past 16 bits") << QStringList{"", "32768", "1", ""} << "Quantity";
        QTest::newRow("no shares") << QStringList{"", "0", "1", ""} << "Quantity";
        QTest::newRow("infinite price") << QStringList{"", "5", "inf", ""} << "Price";
        QTest::newRow("price past a single") << QStringList{"", "5", "1e39", ""} << "Price";
        QTest::newRow("decimal comma") << QStringList{"", "5", "1,5", ""} << "Price";
        QTest::newRow("negative price") << QStringList{"", "5", "-1", ""} << "Price";
        QTest::newRow("price past a billion") << QStringList{"", "5", "1000000001", ""} << "Price";
        QTest::newRow("commission past a single") << QStringList{"", "5", "1", "1e39"} << "Commission";
        QTest::newRow("no such day") << QStringList{"2/30/2000", "5", "1", ""} << "Date";
        QTest::newRow("largest lot") << QStringList{"12/31/1999", "32767", "1,000,000,000", "1,234.50"} << "";
    }
    void entriesAreCheckedByField()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, field);
        const QString said = BuyStock(QStringLiteral("ABC"), {fields[0], fields[1], fields[2], fields[3]}, QString()).why();
        QCOMPARE(said.section(QLatin1Char(':'), 0, 0), field);
        QCOMPARE(Port[1].Symbol.isEmpty(), !field.isEmpty());
        if (field.isEmpty())
            QCOMPARE(QList<double>({double(Port[1].Shares), Port[1].Price, Port[1].Commission}),
                     QList<double>({32767, 1e9, 1234.5}));
    }

    // A date with a two-digit year, as every short date form writes one
    // (the window's own default among them), reads as the year within 50
    // years of today, in every locale and script; 29 February of "00" and
    // a year typed whole in the locale's digits read too.
    void twoDigitYearsReadWithinFiftyYears()
    {
        const QLocale before;
        const int now = QDate::currentDate().year();
        for (const char *name : {"en_US", "de_DE", "mr_IN", "bn_IN", "bn_BD", "th_TH"}) {
            const QLocale locale{QLatin1String(name)};
            QLocale::setDefault(locale);
            QList<QDate> dates{QDate::currentDate(), QDate(2000, 2, 29)};
            for (const int offset : {-50, -1, 1, 49})
                dates << QDate(now + offset, 12, 31);
            for (const QDate &date : std::as_const(dates)) {
                const QString shortText = locale.toString(date, QLocale::ShortFormat);
                QCOMPARE(readDate(shortText), date);
                const QString whole = locale.toString(date, QString(locale.dateFormat(QLocale::ShortFormat))
                                                                .replace(QStringLiteral("yy"), QStringLiteral("yyyy")));
                QCOMPARE(readDate(whole), date);
            }
            QCOMPARE(readDate(locale.toString(QDate(now + 50, 1, 1), QLocale::ShortFormat)), QDate(now - 50, 1, 1));
        }
        QLocale::setDefault(before);
    }

    // Edits keep lots whole: a purchase keeps at least what was sold from
    // it, a sale at most what its purchase holds besides, and the sale's
    // gain follows; a sale counts only against a purchase of its own symbol.
    void lotsStayConsistent()
    {
        QCOMPARE(BuyStock(QStringLiteral("A"), {"", "100", "10", ""}, QString()).why(), QString());
        QCOMPARE(Sell(QStringLiteral("A"), 1, {"", "40", "12", ""}, QString()).why(), QString());
        // An older file's sale of another stock naming entry 1.
        seedPortfolio([&](PortArray &p) {
            p[3] = PortRec{QStringLiteral("B"), QString(), 5, 50, 0, QString(), QStringLiteral("Sell"), 0, 1};
        });
        QCOMPARE(SharesHeld(QStringLiteral("A"), 1), 60);
        const TradeFields buy = EditFields(1), sale = EditFields(2);
        QVERIFY(EditTransaction(1, Port[1], {buy.date, "39", buy.price, buy.commission}).why().contains(QLatin1String("fewer than 40")));
        QVERIFY(EditTransaction(2, Port[2], {sale.date, "101", sale.price, sale.commission}).why().contains(QLatin1String("less then 100 ")));
        seedPortfolio([&](PortArray &p) {
            p[2].DateText = QStringLiteral("Xmas '99"); // kept as it is, as every field not changed
        });
        QCOMPARE(EditTransaction(2, Port[2], {"Xmas '99", "100", sale.price, sale.commission}).why(), QString());
        QCOMPARE(QList<QVariant>({Port[2].DateText, Port[2].TradeDate}), QList<QVariant>({"Xmas '99", 200.0}));
        QCOMPARE(SharesHeld(QStringLiteral("A"), 1), 0);
    }
};

QTEST_MAIN(TestTrades)
#include "tst_trades.moc"
