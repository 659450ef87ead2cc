// The two owners of the user's records (the stock sets, the trades) under
// one rule: a change the user asks for that cannot be filed is not made,
// in memory or on disk, nobody hears of it, and the user is told in the
// same words whichever records it was for (a set's name, in the settings,
// in the settings' words). What an Update writes is kept, and filed by the
// run's next save, in the set and the trades alike.
#include "core/DataDir.h"
#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/StockSet.h"
#include "platform/PathResolver.h"
#include "support/FileSizeLimit.h"
#include "support/Seed.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

QByteArray fileBytes(const QString &name)
{
    QFile f(DataDir + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

PortRec trade(const char *symbol, const char *action, qint16 shares, qint16 refId)
{
    PortRec r;
    r.Symbol = QLatin1String(symbol);
    r.Action = QLatin1String(action);
    r.Shares = shares;
    r.RefId = refId;
    r.Price = 10;
    return r;
}

// The record of symbol in set n as the owner knows it.
StockRef stockOf(short n, const char *symbol)
{
    const IdentifiedRecords set = stockSet().identifiedRecordsOf(n);
    for (size_t i = 0; i < SetSize; ++i)
        if (set.records[i].Symbol == QLatin1String(symbol))
            return StockRef{n, set.ids[i], set.records[i].Symbol};
    return StockRef{};
}

// The set's stocks listed again, symbol by symbol, each from its record.
SetDraft draftOf(short n, const QStringList &symbols)
{
    SetDraft d;
    for (const QString &s : symbols)
        d.rows << SetDraft::Row{s, stockOf(n, qPrintable(s)).id, {}, {}};
    return d;
}

using Change = std::function<Outcome()>;
// What the user is told when a change could not be filed.
using Told = std::function<QString()>;

QString notChanged(const QString &file)
{
    return QStringLiteral("Could not save ") + QDir::toNativeSeparators(resolvePath(DataDir + '/' + file))
           + QStringLiteral(":\r\nFile too large\r\n\r\nNothing was changed. Make room on the disk and try again.");
}

// What the owners said: each change of the set by its kind, then "trades"
// for each of the trades'.
QStringList heardFrom(const QSignalSpy &set, const QSignalSpy &trades)
{
    QStringList heard;
    for (const QList<QVariant> &said : set)
        heard << QStringList{"fields", "stocks", "name"}.value(int(said.at(0).value<StockSet::Change>()));
    for (qsizetype i = 0; i < trades.size(); ++i)
        heard << QStringLiteral("trades");
    return heard;
}

// Everything a change may touch: the records held, their counts, the
// files, and set 2's name.
struct Held
{
    SetRecords set = Sets;
    RecordIds ids = stockSet().ids();
    PortArray trades = Port;
    QList<short> counts{SetCount, PortCount};
    QList<QByteArray> files{fileBytes(QStringLiteral("Set0.dat")), fileBytes(QStringLiteral("Set2.dat")),
                            fileBytes(QStringLiteral("Portfolio.dat"))};
    QString name = StockSet::nameOf(2);

    bool operator==(const Held &) const = default;
};

} // namespace

class TestRecordOwners : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> profile;

private slots:
    void init()
    {
        profile = std::make_unique<TempProfile>();
        profile->createProgramKey();
        resetSharedState();
        resetStocks();
        resetPortfolio();
        // Set 0 held, set 2 in its file alone; two trades.
        seedSet([](SetRecords &s) {
            s[0].Symbol = QStringLiteral("IBM");
            s[1].Symbol = QStringLiteral("ACME");
        }, 2);
        QVERIFY(SaveStocks());
        seedSet([](SetRecords &s) {
            s[1].Symbol = QStringLiteral("BOLT");
            s[2].Symbol = QStringLiteral("CRWN");
        }, 0);
        QVERIFY(SaveStocks());
        QVERIFY(stockSet().read().done());
        seedPortfolio([](PortArray &p) {
            p[1] = trade("ACME", "Buy", 100, 1);
            p[2] = trade("ACME", "Sell", 40, 1);
        });
        QVERIFY(WritePortfolio());
    }
    void cleanup() { profile.reset(); }

    void aChangeMeetsAFullDisk_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Told>("told"); // none: an Update's value, kept for the run's next save
        // What the views hear once it is made: the set's kind of change,
        // "trades", or nothing (another set's file).
        QTest::addColumn<QString>("heard");
        const auto row = [](const char *name, const char *file, const char *heard, Change change) {
            const QString path = QString::fromLatin1(file);
            QTest::newRow(name) << change << Told([path] { return notChanged(path); }) << QString::fromLatin1(heard);
        };
        row("set shown: a stock removed", "Set0.dat", "stocks", [] { return stockSet().remove(stockOf(0, "IBM")); });
        row("set shown: stocks moved", "Set0.dat", "stocks",
            [] { return stockSet().commit(0, draftOf(0, {QStringLiteral("CRWN"), QStringLiteral("IBM")})); });
        row("set shown: a stock added", "Set0.dat", "stocks", [] {
            SetDraft d = draftOf(0, {QStringLiteral("IBM"), QStringLiteral("BOLT"), QStringLiteral("CRWN")});
            d.rows << SetDraft::Row{QStringLiteral("DELL"), 0, 3.0f, {}};
            return stockSet().commit(0, d);
        });
        row("set shown: alert limits", "Set0.dat", "fields",
            [] { return stockSet().setLimits(stockOf(0, "BOLT"), 4.5f, 9.0f); });
        row("another set: a stock removed", "Set2.dat", "", [] { return stockSet().remove(stockOf(2, "ACME")); });
        row("another set: alert limits", "Set2.dat", "",
            [] { return stockSet().setLimits(stockOf(2, "ACME"), {}, 7.0f); });
        row("another set: stocks moved", "Set2.dat", "",
            [] { return stockSet().commit(2, draftOf(2, {QStringLiteral("ACME"), QStringLiteral("IBM")})); });
        row("trades: one added", "Portfolio.dat", "trades",
            [] { return portfolio().addTrade(trade("BOLT", "Buy", 5, 0)); });
        row("trades: one edited", "Portfolio.dat", "trades", [] {
            PortRec sale = Port[2];
            sale.Shares = 30;
            return portfolio().editTrades({{2, sale}});
        });
        row("trades: one deleted", "Portfolio.dat", "trades", [] { return portfolio().deleteTrades({2}); });
        row("trades: an entry stored", "Portfolio.dat", "trades",
            [] { return portfolio().store(7, trade("BOLT", "Buy", 5, 7)); });
        row("trades: all cleared", "Portfolio.dat", "trades", [] { return portfolio().clear(); });
        // A set's name is the settings' alone: the records stay as they are.
        QTest::newRow("settings: a set renamed")
            << Change([] { return stockSet().rename(2, QStringLiteral("Mine")); }) << Told(settingNotSavedMessage)
            << QStringLiteral("name");
        // What an Update writes, into the set and into the trades alike.
        const auto kept = [](const char *name, const char *heard, std::function<bool()> apply) {
            QTest::newRow(name) << Change([apply] { return apply() ? Outcome() : Outcome::gone(QString()); })
                                << Told() << QString::fromLatin1(heard);
        };
        kept("update: a quote", "fields", [] {
            return stockSet().applyQuote(QStringLiteral("BOLT"), {{&StockRec::LastSale, QStringLiteral("12 1/2")}});
        });
        kept("update: a last sale", "trades",
             [] { return portfolio().applyLastSale(QStringLiteral("ACME"), QStringLiteral("12 1/2")); });
    }
    void aChangeMeetsAFullDisk()
    {
        QFETCH(Change, change);
        QFETCH(Told, told);
        QFETCH(QString, heard);
        const QStringList heardOnce = heard.isEmpty() ? QStringList() : QStringList{heard};
        QSignalSpy setSaid(&stockSet(), &StockSet::changed);
        QSignalSpy moved(&stockSet(), &StockSet::stocksMoved);
        QSignalSpy tradesSaid(&portfolio(), &Portfolio::changed);
        const Held before;
        Outcome outcome;
        {
            const FileSizeLimit full(16);
            outcome = change();
        }
        const Held after;
        QCOMPARE(after.files, before.files);
        QCOMPARE(after.name, before.name);
        if (!told) {
            // Made and said, and kept for the run's next save, which files
            // it once there is room again.
            QVERIFY(outcome.done());
            QVERIFY(!(after == before));
            QCOMPARE(heardFrom(setSaid, tradesSaid), heardOnce);
            QVERIFY(stockSet().unsaved() || portfolio().unsaved());
            QVERIFY(SaveStocks(nullptr, DiskSync::Renamed) && WritePortfolio(nullptr, DiskSync::Renamed));
            QVERIFY(Held().files != before.files);
            return;
        }
        QCOMPARE(outcome.kind(), Outcome::NotSaved);
        QCOMPARE(outcome.why(), told());
        QVERIFY(after == before);
        QCOMPARE(setSaid.size() + moved.size() + tradesSaid.size(), 0);
        QVERIFY(!stockSet().unsaved() && !portfolio().unsaved());

        // With room again the same change is made, filed and said once.
        QVERIFY(change().done());
        QVERIFY(!(Held() == before));
        QCOMPARE(heardFrom(setSaid, tradesSaid), heardOnce);
    }
};

QTEST_GUILESS_MAIN(TestRecordOwners)
#include "tst_recordowners.moc"
