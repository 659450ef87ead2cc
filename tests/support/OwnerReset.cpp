/*
 * Replaces the contents of shared program state with given data before a test: the stock set, the
 * portfolio, the US table, the column layout and whether an update is running. OwnerReset is the
 * one place that reaches into those owners.
 */
#include "support/OwnerReset.h"

#include "core/Activity.h"
#include "core/StockSet.h"
#include "sheets/ColLayout.h"

struct OwnerReset
{
    static void stocks(const SetRecords &records, short number) { stockSet().reset(records, number); }
    static void trades(const PortArray &entries) { portfolio().reset(entries); }
    static void us(const USRecords &rows) { USTable::instance().m_rows = rows; }
    static void layout(const ColLayoutArray &entries) { ColLayoutTable::instance().m_entries = entries; }
    static void update(bool running)
    {
        activity().set(running ? std::optional(LongKind::Update) : std::nullopt, false);
    }
};

void resetStocks()
{
    // Unlike the overload taking records, this also empties the US table.
    resetStocks(SetRecords{});
    resetUS();
}

void resetUS(const USRecords &rows)
{
    OwnerReset::us(rows);
}

void resetStocks(const SetRecords &records, short number)
{
    OwnerReset::stocks(records, number);
}

void resetColLayout(const ColLayoutArray &entries)
{
    OwnerReset::layout(entries);
}

void seedColLayout(const std::function<void(ColLayoutArray &)> &change)
{
    // Starts from the current layout, so change edits only the entries it touches.
    ColLayoutArray entries = ColLayout;
    change(entries);
    resetColLayout(entries);
}

void resetPortfolio()
{
    resetPortfolio(PortArray{});
}

void resetPortfolio(const PortArray &entries)
{
    OwnerReset::trades(entries);
}

void setUpdateRunning(bool running)
{
    OwnerReset::update(running);
}
