/*
 * Sets up and tears down the bench that sheet tests run on. The same reset runs on entry and on
 * exit, so state from one test does not carry into the next. Stocks are added by seeding a changed
 * copy of the current set.
 */
#include "support/Seed.h"
#include "support/SheetBench.h"

#include "core/GridMessage.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "core/SheetTarget.h"

#include <algorithm>

namespace {

void resetAll()
{
    resetSharedState();
    setZoomWindowFactory(nullptr);
    resetStocks();
    resetGridMessage();
}

} // namespace

SheetBench::SheetBench()
{
    window.grid.setWidth(12000);
    resetAll();
    BaseRowHeight = 285;
}

SheetBench::~SheetBench()
{
    resetAll();
}

void SheetBench::addStock(int index, const QString &symbol, const QString &name)
{
    seedSet([&](SetRecords &s) {
        s[index].Symbol = symbol;
        s[index].Name = name;
    });
}

void SheetBench::chooseAcme()
{
    addStock(0, QStringLiteral("ACME"), QStringLiteral("Acme Widgets Inc"));
    selection().chooseStock(QStringLiteral("ACME"));
}
