// The two owners of the user's records (the stock sets, the trades) under
// one rule: a change the user asks for that cannot be filed is not made,
// in memory or on disk, nobody hears of it, and the user is told in the
// same words whichever records it was for.
#include "core/DataDir.h"
#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/StockSet.h"
#include "platform/PathResolver.h"
#include "platform/SettingsStore.h"
#include "support/FilePermissions.h"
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

    void aChangeThatCannotBeFiledIsNotMade_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("heard"); // made with room again: said to the views (another set's file: not)
        const auto row = [](const char *name, const char *file, Change change) {
            QTest::newRow(name) << QString::fromLatin1(file) << change
                                << !QByteArray(name).startsWith("another");
        };
        row("set shown: a stock removed", "Set0.dat", [] { return stockSet().remove(stockOf(0, "IBM")); });
        row("set shown: stocks moved", "Set0.dat",
            [] { return stockSet().commit(0, draftOf(0, {QStringLiteral("CRWN"), QStringLiteral("IBM")})); });
        row("set shown: a stock added", "Set0.dat", [] {
            SetDraft d = draftOf(0, {QStringLiteral("IBM"), QStringLiteral("BOLT"), QStringLiteral("CRWN")});
            d.rows << SetDraft::Row{QStringLiteral("DELL"), 0, 3.0f, {}};
            return stockSet().commit(0, d);
        });
        row("set shown: alert limits", "Set0.dat", [] { return stockSet().setLimits(stockOf(0, "BOLT"), 4.5f, 9.0f); });
        row("another set: a stock removed", "Set2.dat", [] { return stockSet().remove(stockOf(2, "ACME")); });
        row("another set: alert limits", "Set2.dat", [] { return stockSet().setLimits(stockOf(2, "ACME"), {}, 7.0f); });
        row("another set: stocks moved", "Set2.dat",
            [] { return stockSet().commit(2, draftOf(2, {QStringLiteral("ACME"), QStringLiteral("IBM")})); });
        row("trades: one added", "Portfolio.dat", [] { return portfolio().addTrade(trade("BOLT", "Buy", 5, 0)); });
        row("trades: one edited", "Portfolio.dat", [] {
            PortRec sale = Port[2];
            sale.Shares = 30;
            return portfolio().editTrades({{2, sale}});
        });
        row("trades: one deleted", "Portfolio.dat", [] { return portfolio().deleteTrades({2}); });
        row("trades: an entry stored", "Portfolio.dat", [] { return portfolio().store(7, trade("BOLT", "Buy", 5, 7)); });
        row("trades: all cleared", "Portfolio.dat", [] { return portfolio().clear(); });
    }
    void aChangeThatCannotBeFiledIsNotMade()
    {
        QFETCH(QString, file);
        QFETCH(Change, change);
        QFETCH(bool, heard);
        QSignalSpy setSaid(&stockSet(), &StockSet::changed);
        QSignalSpy moved(&stockSet(), &StockSet::stocksMoved);
        QSignalSpy tradesSaid(&portfolio(), &Portfolio::changed);
        const SetRecords set = Sets;
        const RecordIds ids = stockSet().ids();
        const PortArray trades = Port;
        const short counts[] = {SetCount, PortCount};
        const QByteArray files[] = {fileBytes(QStringLiteral("Set0.dat")), fileBytes(QStringLiteral("Set2.dat")),
                                    fileBytes(QStringLiteral("Portfolio.dat"))};
        Outcome outcome;
        {
            const FileSizeLimit full(1024);
            outcome = change();
        }
        QCOMPARE(outcome.kind(), Outcome::NotSaved);
        QCOMPARE(outcome.why(), QStringLiteral("Could not save ") + QDir::toNativeSeparators(resolvePath(DataDir + '/' + file))
                                    + QStringLiteral(":\r\nFile too large\r\n\r\n"
                                                     "Nothing was changed. Make room on the disk and try again."));
        QVERIFY(Sets == set);
        QVERIFY(stockSet().ids() == ids);
        QVERIFY(Port == trades);
        QCOMPARE((QList<short>{SetCount, PortCount}), (QList<short>{counts[0], counts[1]}));
        QCOMPARE(fileBytes(QStringLiteral("Set0.dat")), files[0]);
        QCOMPARE(fileBytes(QStringLiteral("Set2.dat")), files[1]);
        QCOMPARE(fileBytes(QStringLiteral("Portfolio.dat")), files[2]);
        QCOMPARE(setSaid.size() + moved.size() + tradesSaid.size(), 0);
        QVERIFY(!stockSet().unsaved() && !portfolio().unsaved());

        // With room again the same change is made, filed and said once.
        QVERIFY(change().done());
        QCOMPARE(setSaid.size() + tradesSaid.size(), heard ? 1 : 0);
    }

    // A set's name is filed in the settings by the same path: said once
    // when stored; when the settings cannot be written, not stored and not
    // said, with the settings' own words.
    void aRenameIsFiledAndSaid()
    {
        QSignalSpy said(&stockSet(), &StockSet::changed);
        QVERIFY(stockSet().rename(2, QStringLiteral("Mine")).done());
        QCOMPARE(StockSet::nameOf(2), QStringLiteral("Mine"));
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.takeFirst().at(0).value<StockSet::Change>(), StockSet::Change::Name);

        const QString settings = SettingsStore::fileFor(QString::fromLatin1(ProgramKey));
        const FilePermissionsBind bind;
        QVERIFY(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const Outcome refused = stockSet().rename(2, QStringLiteral("Theirs"));
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QCOMPARE(refused.kind(), Outcome::NotSaved);
        QCOMPARE(refused.why(), settingNotSavedMessage());
        QCOMPARE(StockSet::nameOf(2), QStringLiteral("Mine"));
        QCOMPARE(said.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecordOwners)
#include "tst_recordowners.moc"
