#include "core/Selection.h"

#include "core/Stocks.h"

namespace {
QString g_symbol;
QString g_type;
} // namespace

const QString &CurSymbol = g_symbol;
const QString &CurType = g_type;

Selection &Selection::instance()
{
    static Selection owner;
    return owner;
}

short Selection::record() const
{
    // Stocks added, moved or removed, or another set: the chosen stock's
    // record is found again (the symbol stays chosen).
    if (m_record >= 0 && m_record < SetSize && !g_symbol.isEmpty() && Sets[size_t(m_record)].Symbol == g_symbol)
        return m_record;
    return g_symbol.isEmpty() ? short(-1) : StockIndex(g_symbol);
}

bool Selection::chooseStock(const QString &symbol, short record, bool showSheet)
{
    if (record < 0 || record >= SetSize || symbol.isEmpty() || Sets[size_t(record)].Symbol != symbol)
        record = symbol.isEmpty() ? short(-1) : StockIndex(symbol);
    if (symbol == g_symbol && record == this->record())
        return false;
    g_symbol = symbol;
    m_record = record;
    emit stockChosen(showSheet);
    return true;
}

void Selection::showSheet(const QString &type)
{
    if (type == g_type)
        return;
    g_type = type;
    emit sheetShown();
}
