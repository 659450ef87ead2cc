/*
 * Checks two things: how stock-set names are read from the program's settings key, and what
 * clearing one stock record keeps. A set's name falls back to "Group<n>" when the key, the value
 * or its text is missing. Reading the names one by one with StockSetName must give the same list
 * as reading them all at once with StockSet::namesOf. ClearStockRec resets the quote fields of one
 * record in the shared Sets.
 */
#include "core/Registry.h"
#include "support/OwnerReset.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "portfolio/StockSetNames.h"
#include "support/TempProfile.h"

#include <QtTest>

class TestStockSetNames : public QObject
{
    Q_OBJECT

private slots:
    void namesFallBackToTheValueName()
    {
        TempProfile profile;
        // No key at all yet.
        QCOMPARE(StockSetName(0), QStringLiteral("Group0"));
        profile.createProgramKey();
        SetKeyValue(HKEY_CURRENT_USER, GroupsKey, QStringLiteral("Group3"), QStringLiteral("Tech"), REG_SZ);
        // A value that is present but holds an empty string falls back to its own name, as checked
        // below.
        SetKeyValue(HKEY_CURRENT_USER, GroupsKey, QStringLiteral("Group4"), QString(), REG_SZ);
        QStringList names;
        for (int n = 0; n < SetNameCount; ++n)
            names << StockSetName(n);
        QCOMPARE(names.at(0), QStringLiteral("Group0")); // no longer "All Stocks"
        QCOMPARE(names.at(3), QStringLiteral("Tech"));
        QCOMPARE(names.at(4), QStringLiteral("Group4")); // present but empty
        QCOMPARE(names.at(20), QStringLiteral("Group20"));
        // Read all at once, the same names (the value's name in any case).
        SetKeyValue(HKEY_CURRENT_USER, GroupsKey, QStringLiteral("GROUP5"), QStringLiteral("Banks"), REG_SZ);
        // The value's name is written as "GROUP5", yet index 5 picks it up. names[5] is read again
        // so that the bulk read below is compared with current per-index results.
        names[5] = StockSetName(5);
        QCOMPARE(names.at(5), QStringLiteral("Banks"));
        QCOMPARE(StockSet::namesOf(short(SetNameCount)), names);
    }

    void namesReadAtOnceWithoutAKey()
    {
        TempProfile profile;
        const QStringList names = StockSet::namesOf(3);
        QCOMPARE(names, (QStringList{QStringLiteral("Group0"), QStringLiteral("Group1"), QStringLiteral("Group2")}));
    }

    void clearStockRecKeepsTheUsersData()
    {
        SetRecords records;
        StockRec &seed = records[5];
        seed.Symbol = QStringLiteral("IBM");
        seed.Name = QStringLiteral("International Business Machines");
        seed.LastSale = QStringLiteral("101 1/4");
        seed.Exchange = QStringLiteral("NYSE");
        seed.Rating = 1.8f;
        seed.LowTarget = 90;
        seed.HighTarget = 120;
        // The seeded records become the shared Sets, which ClearStockRec reaches by index.
        resetStocks(records);
        const StockRec &r = Sets[5];
        short i = 5;
        ClearStockRec(i);
        QCOMPARE(r.Symbol, QStringLiteral("IBM"));
        QCOMPARE(r.Name, QStringLiteral("No Current Stock"));
        QCOMPARE(r.LastSale, QStringLiteral("0"));
        QCOMPARE(r.EPS, QStringLiteral("0"));
        QCOMPARE(r.Exchange, QString());
        // The alert limits and the rating survive a quote that failed to read.
        QCOMPARE(r.LowTarget, 90.0f);
        QCOMPARE(r.HighTarget, 120.0f);
        QCOMPARE(r.Rating, 1.8f);

        const SetRecords before = Sets;
        // Index 201 and index -1 must both leave every record exactly as it was.
        short out = 201;
        ClearStockRec(out);
        short neg = -1;
        ClearStockRec(neg);
        QVERIFY(Sets == before);
    }
};

QTEST_GUILESS_MAIN(TestStockSetNames)
#include "tst_stocksetnames.moc"
