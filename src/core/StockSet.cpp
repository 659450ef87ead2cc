#include "core/StockSet.h"

#include "core/ErrorLog.h"
#include "core/Registry.h"
#include "core/UpdateGuard.h"

#include <bitset>

namespace {

// The owner's storage; the rest of the program sees it through the views.
SetRecords g_records;
short g_count = 0;
short g_number = 0;

// Each record as it is filed, laid out again only after it changed: the
// Update saves the set after every stock.
std::array<QByteArray, SetSize> g_laidOut;
std::bitset<SetSize> g_laidOutValid;

QByteArray laidOutSet()
{
    qsizetype total = 0;
    for (size_t i = 0; i < SetSize; ++i) {
        if (!g_laidOutValid[i]) {
            RecordWriter writer;
            stockFields(g_records[i], [&](const auto &field) { writer.write(field); });
            g_laidOut[i] = writer.bytes();
            g_laidOutValid[i] = true;
        }
        total += g_laidOut[i].size();
    }
    QByteArray bytes;
    bytes.reserve(total);
    for (const QByteArray &record : g_laidOut)
        bytes += record;
    return bytes;
}

int indexOf(const SetRecords &records, const QString &symbol)
{
    if (symbol.isEmpty())
        return -1;
    for (int i = 0; i < SetSize; ++i)
        if (records[size_t(i)].Symbol == symbol)
            return i;
    return -1;
}

QStringList symbolsOf(const SetRecords &records)
{
    QStringList symbols;
    for (const StockRec &r : records)
        symbols << r.Symbol;
    while (!symbols.isEmpty() && symbols.constLast().isEmpty())
        symbols.removeLast();
    return symbols;
}

// The stocks whose symbol has two characters or more, moved to the front
// in their order.
SetRecords compacted(const SetRecords &records)
{
    SetRecords front;
    size_t j = 0;
    for (const StockRec &s : records)
        if (s.Symbol.size() >= 2)
            front[j++] = s;
    return front;
}

// The draft laid onto the records it was made from.
SetRecords drafted(const SetRecords &base, const SetDraft &draft)
{
    SetRecords records;
    for (int i = 0; i < SetSize && i < draft.symbols.size(); ++i) {
        const QString &symbol = draft.symbols[i];
        if (symbol.isEmpty())
            continue;
        StockRec rec;
        if (const int was = indexOf(base, symbol); was >= 0)
            rec = base[size_t(was)];
        rec.Symbol = symbol;
        if (const auto typed = draft.limits.constFind(symbol); typed != draft.limits.cend()) {
            if (typed->low)
                rec.LowTarget = *typed->low;
            if (typed->high)
                rec.HighTarget = *typed->high;
        }
        records[size_t(i)] = rec;
    }
    return records;
}

} // namespace

const SetRecords &Sets = g_records;
const short &SetCount = g_count;
const short &CurSetNo = g_number;

StockSet &StockSet::instance()
{
    static StockSet owner;
    return owner;
}

SetRecords StockSet::recordsOf(short n) const
{
    return n == g_number ? g_records : readSetFile(n);
}

QString StockSet::nameOf(short n)
{
    const QString valueName = QStringLiteral("Group%1").arg(n);
    const QString name = QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), valueName).toString();
    return name.isEmpty() ? valueName : name;
}

void StockSet::recount()
{
    g_count = 0;
    for (const StockRec &s : g_records)
        if (!s.Symbol.isEmpty())
            ++g_count;
}

void StockSet::take(const SetRecords &records)
{
    for (size_t i = 0; i < SetSize; ++i)
        if (!(records[i] == g_records[i])) {
            g_records[i] = records[i];
            g_laidOutValid[i] = false;
        }
    recount();
}

bool StockSet::refused(QString *why) const
{
    if (!updateRunning())
        return false;
    if (why)
        *why = updateRunningMessage();
    return true;
}

bool StockSet::read()
{
    if (refused(nullptr))
        return false;
    take(readSetFile(g_number));
    m_unsaved = false;
    emit changed(Change::Stocks);
    return true;
}

bool StockSet::save(QString *why, DiskSync sync)
{
    QString reason;
    if (!saveRecordFile(setFilePath(g_number), laidOutSet(), &reason, sync)) {
        ErrorTrap(reason, ErrNo::PermissionDenied, ErrSource, QStringLiteral("Stocks_SaveStocks"), false);
        if (why)
            *why = reason;
        return false;
    }
    m_unsaved = false;
    m_unsynced = m_unsynced || sync == DiskSync::Renamed;
    return true;
}

bool StockSet::sync(QString *why)
{
    if (!m_unsynced)
        return true;
    QString reason;
    if (!syncRecordFile(setFilePath(g_number), &reason)) {
        ErrorTrap(reason, ErrNo::PermissionDenied, ErrSource, QStringLiteral("Stocks_SaveStocks"), false);
        if (why)
            *why = reason;
        return false;
    }
    m_unsynced = false;
    return true;
}

QString StockSet::switchTo(short n)
{
    QString why;
    if (refused(&why))
        return why;
    // Alert limits typed since the last save belong to the set being left:
    // when they cannot be saved, the set is not left.
    if ((m_unsaved && !save(&why)) || !sync(&why))
        return setNotSavedMessage(why);
    g_number = n;
    read();
    return QString();
}

QString StockSet::remove(short index, const QString &symbol)
{
    QString why;
    if (refused(&why))
        return why;
    if (index < 0 || index >= SetSize || symbol.isEmpty() || g_records[size_t(index)].Symbol != symbol)
        return QString();
    SetRecords records = g_records;
    records[size_t(index)] = StockRec{};
    take(compacted(records));
    m_unsaved = true;
    const QString failed = save(&why) ? QString() : setNotSavedMessage(why);
    emit changed(Change::Stocks);
    return failed;
}

bool StockSet::compact()
{
    if (refused(nullptr))
        return false;
    const SetRecords records = compacted(g_records);
    if (records == g_records)
        return true;
    take(records);
    m_unsaved = true;
    emit changed(Change::Stocks);
    return true;
}

QString StockSet::commit(short n, const SetDraft &draft)
{
    const bool current = n == g_number;
    const SetRecords base = recordsOf(n);
    const SetRecords records = drafted(base, draft);
    QString why;
    const bool moved = symbolsOf(records) != symbolsOf(base);
    if (moved && refused(&why))
        return why;
    if (!current) {
        if (saveRecordFile(setFilePath(n), setFileBytes(records), &why))
            return QString();
        ErrorTrap(why, ErrNo::PermissionDenied, ErrSource, QStringLiteral("Stocks_SaveStocks"), false);
        return setNotSavedMessage(why, n);
    }
    const bool changedRecords = records != g_records;
    if (changedRecords) {
        take(records);
        m_unsaved = true;
    }
    const QString failed = save(&why) ? QString() : setNotSavedMessage(why);
    if (changedRecords)
        emit changed(moved ? Change::Stocks : Change::Fields);
    return failed;
}

bool StockSet::rename(short n, const QString &name)
{
    if (!SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), QStringLiteral("Group%1").arg(n), name, REG_SZ))
        return false;
    emit changed(Change::Name);
    return true;
}

bool StockSet::edit(const QString &symbol, const std::function<void(StockRec &)> &change)
{
    const int i = indexOf(g_records, symbol);
    if (i < 0)
        return false;
    StockRec rec = g_records[size_t(i)];
    change(rec);
    rec.Symbol = symbol; // a field edit never moves a stock
    if (!(rec == g_records[size_t(i)])) {
        g_records[size_t(i)] = rec;
        g_laidOutValid[size_t(i)] = false;
        m_unsaved = true;
        emit changed(Change::Fields);
    }
    return true;
}

bool StockSet::applyQuote(const QString &symbol, const QuoteFields &fields)
{
    return edit(symbol, [&](StockRec &r) {
        for (const auto &[field, text] : fields)
            if (field != &StockRec::Symbol)
                r.*field = text;
    });
}

bool StockSet::clearQuote(const QString &symbol)
{
    return edit(symbol, [](StockRec &r) {
        const QString zero = QStringLiteral("0");
        for (QString *f : {&r.LastSale, &r.PctChange, &r.Change, &r.DayHigh, &r.DayLow, &r.Volume, &r.Ask, &r.Bid,
                           &r.LastTradeSize, &r.PERatio, &r.DivPerShare, &r.Open, &r.PrevClose, &r.High52, &r.Low52,
                           &r.EPS})
            *f = zero;
        r.Name = QStringLiteral("No Current Stock");
        r.Exchange.clear();
        r.Industry.clear();
        r.LastUpdate.clear();
        r.Reserved0.clear();
        r.Reserved25.clear();
        // A quote page that cannot be read says nothing about the analysts'
        // rating, and the alert limits are the user's own: all three stay.
    });
}

bool StockSet::setRating(const QString &symbol, float rating)
{
    return edit(symbol, [rating](StockRec &r) { r.Rating = rating; });
}

QString StockSet::setLimits(const QString &symbol, std::optional<float> low, std::optional<float> high)
{
    const bool found = edit(symbol, [&](StockRec &r) {
        if (low)
            r.LowTarget = *low;
        if (high)
            r.HighTarget = *high;
    });
    if (!found)
        return symbol + QStringLiteral(" is not in the stock group shown now; its alerts were not stored.");
    QString why;
    return save(&why) ? QString() : setNotSavedMessage(why);
}

void StockSet::reset(const SetRecords &records, short number)
{
    g_number = number;
    g_records = records;
    g_laidOutValid.reset();
    m_unsaved = false;
    m_unsynced = false;
    recount();
}
