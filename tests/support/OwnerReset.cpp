#include "support/OwnerReset.h"

#include "core/Activity.h"
#include "core/StockSet.h"

struct OwnerReset
{
    static void stocks(const SetRecords &records, short number) { stockSet().reset(records, number); }
    static void trades(const PortArray &entries) { portfolio().reset(entries); }
    static void us(const USRecords &rows) { USTable::instance().m_rows = rows; }
    static void update(bool running)
    {
        activity().set(running ? std::optional(LongKind::Update) : std::nullopt, false);
    }
};

void resetStocks()
{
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
