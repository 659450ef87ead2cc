#include "core/Selection.h"

#include "core/Stocks.h"

namespace {
QString g_symbol;
QString g_type;

// The symbol's first record in the current set (0 when it holds none).
RecordId firstRecordOf(const QString &symbol)
{
    return symbol.isEmpty() ? 0 : stockSet().refOf(StockIndex(symbol)).id;
}
} // namespace

const QString &CurSymbol = g_symbol;
const QString &CurType = g_type;

Selection &Selection::instance()
{
    static Selection owner;
    return owner;
}

Selection::Selection()
{
    connect(&stockSet(), &StockSet::stocksMoved, this, &Selection::followRecords);
}

short Selection::record() const
{
    return stockSet().indexOf(m_id);
}

StockRef Selection::chosen() const
{
    const short at = record();
    return StockRef{CurSetNo, at >= 0 ? m_id : 0, g_symbol};
}

bool Selection::chooseStock(const QString &symbol, RecordId record, bool showSheet)
{
    if (symbol.isEmpty() || stockSet().refOfId(record).symbol != symbol)
        record = firstRecordOf(symbol);
    if (symbol == g_symbol && record == m_id && m_set == CurSetNo)
        return false;
    g_symbol = symbol;
    m_id = record;
    m_set = CurSetNo;
    emit stockChosen(showSheet);
    return true;
}

void Selection::followRecords()
{
    if (g_symbol.isEmpty())
        return;
    if (m_set != CurSetNo || !m_id) {
        // Another set, or a symbol the set did not hold: its first record
        // here, if any; the symbol stays chosen.
        const RecordId first = firstRecordOf(g_symbol);
        const bool moved = first != m_id;
        m_set = CurSetNo;
        m_id = first;
        if (moved)
            emit stockChosen(false);
        return;
    }
    if (record() >= 0)
        return;
    // The chosen record was removed: no stock is chosen.
    g_symbol.clear();
    m_id = 0;
    emit stockChosen(true);
}

void Selection::showSheet(const QString &type)
{
    if (type == g_type)
        return;
    g_type = type;
    emit sheetShown();
}
