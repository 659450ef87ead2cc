#pragma once

#include "core/Portfolio.h"
#include "core/Stocks.h"
#include "support/OwnerReset.h"

#include <QStringList>

#include <functional>

// Tests lay out the user's records as a file of theirs might hold them:
// change is applied to a copy of the current records, which the owner
// then takes as they are (its reset for tests), nothing read or filed.

// The current set, changed; the set's number too when given.
inline void seedSet(const std::function<void(SetRecords &)> &change, short number = -1)
{
    SetRecords records = Sets;
    change(records);
    resetStocks(records, number < 0 ? CurSetNo : number);
}

// The current set's file holding these stocks from record 0, as a start
// finds it; the owner holds nothing afterwards (it reads the file anew).
inline bool fileSetOf(const QStringList &symbols)
{
    resetStocks();
    seedSet([&](SetRecords &s) {
        for (qsizetype i = 0; i < symbols.size(); ++i)
            s[size_t(i)].Symbol = symbols[i];
    });
    const bool saved = SaveStocks();
    resetStocks();
    return saved;
}

// The trades, changed.
inline void seedPortfolio(const std::function<void(PortArray &)> &change)
{
    PortArray entries = Port;
    change(entries);
    resetPortfolio(entries);
}
