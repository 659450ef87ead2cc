/*
 * Looks up a set's menu name by number, and blanks one set record's quote, found by its index in
 * Sets.
 */
#include "portfolio/StockSetNames.h"

#include "core/StockSet.h"

QString StockSetName(int n)
{
    return StockSet::nameOf(short(n));
}

void ClearStockRec(short &index)
{
    // The bounds check keeps Sets from being indexed outside its SetSize entries.
    if (index >= 0 && index < SetSize)
        stockSet().clearQuote(Sets[size_t(index)].Symbol);
}
