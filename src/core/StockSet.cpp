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

// The draft laid onto the records it was listed from. A row whose record
// no longer holds what it listed takes another record of that symbol that
// no row has taken, else starts blank.
SetRecords drafted(const SetRecords &base, const SetDraft &draft)
{
    std::bitset<SetSize> taken;
    const auto source = [&](const SetDraft::Row &row) -> int {
        if (row.from >= 0 && row.from < SetSize && !taken[size_t(row.from)] && !row.was.isEmpty()
            && base[size_t(row.from)].Symbol == row.was)
            return row.from;
        for (int i = 0; i < SetSize && row.from >= 0; ++i)
            if (!taken[size_t(i)] && !row.was.isEmpty() && base[size_t(i)].Symbol == row.was)
                return i;
        return -1;
    };
    SetRecords records;
    for (int i = 0; i < SetSize && i < draft.rows.size(); ++i) {
        const SetDraft::Row &row = draft.rows[i];
        if (row.symbol.isEmpty())
            continue;
        StockRec rec;
        if (const int was = source(row); was >= 0) {
            rec = base[size_t(was)];
            taken[size_t(was)] = true;
        }
        rec.Symbol = row.symbol;
        if (row.low)
            rec.LowTarget = *row.low;
        if (row.high)
            rec.HighTarget = *row.high;
        records[size_t(i)] = rec;
    }
    return records;
}

// Every record of symbol changed; false when there is none.
bool editEvery(SetRecords &records, const QString &symbol, const std::function<void(StockRec &)> &edit)
{
    bool found = false;
    for (StockRec &r : records)
        if (!symbol.isEmpty() && r.Symbol == symbol) {
            edit(r);
            r.Symbol = symbol; // a field edit never moves a stock
            found = true;
        }
    return found;
}

QString notInSetMessage(const StockRef &stock)
{
    return stock.symbol + QStringLiteral(" is no longer where it was shown in the stock group ")
           + StockSet::nameOf(stock.set) + QStringLiteral("; nothing was changed.");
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

StockRef StockSet::refOf(short index) const
{
    if (index < 0 || index >= SetSize)
        return StockRef{g_number, -1, QString()};
    return StockRef{g_number, index, g_records[size_t(index)].Symbol};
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

Outcome StockSet::change(short n, Change what, Gate gate, Filing filing,
                         const std::function<Outcome(SetRecords &)> &edit)
{
    if (gate == Gate::NotDuringRun && updateRunning())
        return Outcome::runActive();
    if (n != g_number) {
        // Another set lives in its file alone.
        SetRecords records = readSetFile(n);
        if (const Outcome edited = edit(records); !edited.done())
            return edited;
        QString why;
        if (saveRecordFile(setFilePath(n), setFileBytes(records), &why))
            return Outcome();
        ErrorTrap(why, ErrNo::PermissionDenied, ErrSource, QStringLiteral("Stocks_SaveStocks"), false);
        return Outcome::notSaved(setNotSavedMessage(why, n));
    }
    SetRecords records = g_records;
    if (const Outcome edited = edit(records); !edited.done())
        return edited;
    const bool changedRecords = records != g_records;
    if (changedRecords) {
        take(records);
        m_unsaved = filing != Filing::AsFiled;
    } else if (filing == Filing::AsFiled) {
        m_unsaved = false;
    }
    Outcome filed;
    QString why;
    if (filing == Filing::Save && (changedRecords || m_unsaved) && !save(&why))
        filed = Outcome::notSaved(setNotSavedMessage(why));
    if (changedRecords || filing == Filing::AsFiled)
        emit changed(what);
    return filed;
}

Outcome StockSet::read()
{
    return change(g_number, Change::Stocks, Gate::NotDuringRun, Filing::AsFiled, [](SetRecords &records) {
        records = readSetFile(g_number);
        return Outcome();
    });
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

Outcome StockSet::switchTo(short n)
{
    if (updateRunning())
        return Outcome::runActive();
    // Alert limits typed since the last save belong to the set being left:
    // when they cannot be saved, the set is not left.
    QString why;
    if ((m_unsaved && !save(&why)) || !sync(&why))
        return Outcome::notSaved(setNotSavedMessage(why));
    g_number = n;
    return read();
}

Outcome StockSet::remove(const StockRef &stock)
{
    return change(stock.set, Change::Stocks, Gate::NotDuringRun, Filing::Save, [&](SetRecords &records) {
        if (stock.index < 0 || stock.index >= SetSize || stock.symbol.isEmpty()
            || records[size_t(stock.index)].Symbol != stock.symbol)
            return Outcome::gone(notInSetMessage(stock));
        records[size_t(stock.index)] = StockRec{};
        records = compacted(records);
        return Outcome();
    });
}

Outcome StockSet::compact()
{
    return change(g_number, Change::Stocks, Gate::NotDuringRun, Filing::InMemory, [](SetRecords &records) {
        records = compacted(records);
        return Outcome();
    });
}

Outcome StockSet::commit(short n, const SetDraft &draft)
{
    // Only a draft that adds, moves or removes stocks waits for a run's end.
    const SetRecords base = recordsOf(n);
    const SetRecords records = drafted(base, draft);
    const Gate gate = symbolsOf(records) != symbolsOf(base) ? Gate::NotDuringRun : Gate::Always;
    const bool moved = gate == Gate::NotDuringRun;
    return change(n, moved ? Change::Stocks : Change::Fields, gate, Filing::Save, [&](SetRecords &now) {
        now = drafted(now, draft);
        return Outcome();
    });
}

bool StockSet::rename(short n, const QString &name)
{
    if (!SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), QStringLiteral("Group%1").arg(n), name, REG_SZ))
        return false;
    emit changed(Change::Name);
    return true;
}

bool StockSet::applyQuote(const QString &symbol, const QuoteFields &fields)
{
    return quote(symbol, [&](StockRec &r) {
        for (const auto &[field, text] : fields)
            if (field != &StockRec::Symbol)
                r.*field = text;
    });
}

bool StockSet::quote(const QString &symbol, const std::function<void(StockRec &)> &edit)
{
    const bool found = change(g_number, Change::Fields, Gate::Always, Filing::InMemory, [&](SetRecords &records) {
                           return editEvery(records, symbol, edit) ? Outcome() : Outcome::gone(QString());
                       }).done();
    if (found)
        emit quoted(symbol);
    return found;
}

bool StockSet::clearQuote(const QString &symbol)
{
    return quote(symbol, [](StockRec &r) {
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
    return change(g_number, Change::Fields, Gate::Always, Filing::InMemory, [&](SetRecords &records) {
               return editEvery(records, symbol, [rating](StockRec &r) { r.Rating = rating; }) ? Outcome()
                                                                                              : Outcome::gone(QString());
           })
        .done();
}

Outcome StockSet::setLimits(const StockRef &stock, std::optional<float> low, std::optional<float> high)
{
    return change(stock.set, Change::Fields, Gate::Always, Filing::Save, [&](SetRecords &records) {
        if (stock.index < 0 || stock.index >= SetSize || stock.symbol.isEmpty()
            || records[size_t(stock.index)].Symbol != stock.symbol)
            return Outcome::gone(notInSetMessage(stock));
        StockRec &r = records[size_t(stock.index)];
        if (low)
            r.LowTarget = *low;
        if (high)
            r.HighTarget = *high;
        return Outcome();
    });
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
