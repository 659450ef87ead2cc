#pragma once

#include "core/Portfolio.h"
#include "core/Stocks.h"
#include "sheets/ColLayout.h"

#include <functional>

// Tests start from records of their own: the owners take them as they
// are, nothing read or filed.

// Blank set, US table and counters, as at program start; with records,
// those as set number.
void resetStocks();
void resetStocks(const SetRecords &records, short number = 0);
// The US index table blank, or these rows.
void resetUS(const USRecords &rows = USRecords{});

// The column layout empty, as at program start; or these entries; or the
// entries it holds, changed.
void resetColLayout(const ColLayoutArray &entries = ColLayoutArray{});
void seedColLayout(const std::function<void(ColLayoutArray &)> &change);

// Empty portfolio, as at program start; or these entries.
void resetPortfolio();
void resetPortfolio(const PortArray &entries);

// An Update under way (nothing of it running) as the owner of what runs
// knows it, or none: the records and the long actions answer as they do
// during a run.
void setUpdateRunning(bool running);
