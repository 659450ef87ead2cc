#include "core/StockSet.h"

#include "core/Registry.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <memory>

namespace {

// The stocks whose symbol has two characters or more, moved to the front
// in their order with their ids.
void compact(IdentifiedRecords &set)
{
    IdentifiedRecords front;
    size_t j = 0;
    for (size_t i = 0; i < SetSize; ++i)
        if (set.records[i].Symbol.size() >= 2) {
            front.records[j] = set.records[i];
            front.ids[j++] = set.ids[i];
        }
    set = front;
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
    return stock.symbol + QStringLiteral(" is no longer in the stock group ") + StockSet::nameOf(stock.set)
           + QStringLiteral("; nothing was changed.");
}

} // namespace

const SetRecords &SetsView::records() const
{
    return stockSet().records();
}

SetCountView::operator short() const
{
    return stockSet().count();
}

CurSetNoView::operator short() const
{
    return stockSet().number();
}

FoundIndexView::operator short() const
{
    return stockSet().foundIndex();
}

StockSet &StockSet::instance()
{
    static StockSet owner;
    return owner;
}

StockSet::StockSet() = default;

RecordIds StockSet::identify(short n, const SetRecords &records) const
{
    IdTable &table = m_idTables[n];
    for (size_t i = 0; i < SetSize; ++i) {
        const QString &symbol = records[i].Symbol;
        if (symbol.isEmpty()) {
            table.ids[i] = 0;
            table.symbols[i].clear();
        } else if (!table.ids[i] || table.symbols[i] != symbol) {
            table.ids[i] = newId();
            table.symbols[i] = symbol;
        }
    }
    return table.ids;
}

void StockSet::readIdentified(short n, IdentifiedRecords &set) const
{
    readSetFile(n, set.records);
    set.ids = identify(n, set.records);
}

void StockSet::remember(short n, const IdentifiedRecords &set)
{
    IdTable &table = m_idTables[n];
    table.ids = set.ids;
    for (size_t i = 0; i < SetSize; ++i)
        table.symbols[i] = set.ids[i] ? set.records[i].Symbol : QString();
}

// Each row of the draft takes its record (and id) wherever it stood; a new
// stock, or a row whose record has gone meanwhile, starts blank with an id
// of its own.
IdentifiedRecords StockSet::drafted(const IdentifiedRecords &base, const SetDraft &draft)
{
    std::bitset<SetSize> taken;
    IdentifiedRecords set;
    for (int i = 0; i < SetSize && i < draft.rows.size(); ++i) {
        const SetDraft::Row &row = draft.rows[i];
        if (row.symbol.isEmpty())
            continue;
        StockRec rec;
        RecordId id = 0;
        if (const short was = placeOf(base.ids, row.from); was >= 0 && !taken[size_t(was)]) {
            rec = base.records[size_t(was)];
            id = row.from;
            taken[size_t(was)] = true;
        }
        if (rec.Symbol != row.symbol) {
            // Another stock in a record's place starts a record of its own.
            rec = StockRec{};
            id = newId();
        }
        rec.Symbol = row.symbol;
        if (row.low)
            rec.LowTarget = *row.low;
        if (row.high)
            rec.HighTarget = *row.high;
        set.records[size_t(i)] = rec;
        set.ids[size_t(i)] = id;
    }
    return set;
}

void StockSet::recount()
{
    m_count = 0;
    for (const StockRec &s : m_set.records)
        if (!s.Symbol.isEmpty())
            ++m_count;
}

QString StockSet::filePath() const
{
    return setFilePath(m_number);
}

QByteArray StockSet::fileBytes()
{
    qsizetype total = 0;
    for (size_t i = 0; i < SetSize; ++i) {
        if (!m_laidOutValid[i]) {
            RecordWriter writer;
            stockFields(m_set.records[i], [&](const auto &field) { writer.write(field); });
            m_laidOut[i] = writer.bytes();
            m_laidOutValid[i] = true;
        }
        total += m_laidOut[i].size();
    }
    QByteArray bytes;
    bytes.reserve(total);
    for (const QByteArray &record : m_laidOut)
        bytes += record;
    return bytes;
}

QString StockSet::saveLabel() const
{
    return QStringLiteral("Stocks_SaveStocks");
}

SetRecords StockSet::recordsOf(short n) const
{
    return n == m_number ? m_set.records : readSetFile(n);
}

IdentifiedRecords StockSet::identifiedRecordsOf(short n) const
{
    if (n == m_number)
        return m_set;
    IdentifiedRecords set;
    readIdentified(n, set);
    return set;
}

QString StockSet::nameOf(short n)
{
    const QString valueName = QStringLiteral("Group%1").arg(n);
    const QString name = QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), valueName).toString();
    return name.isEmpty() ? valueName : name;
}

QStringList StockSet::namesOf(short count)
{
    QStringList valueNames;
    for (short n = 0; n < count; ++n)
        valueNames << QStringLiteral("Group%1").arg(n);
    const std::vector<std::optional<QString>> stored =
        SettingsStore::values(QString::fromLatin1(GroupsKey), valueNames);
    QStringList names;
    for (short n = 0; n < count; ++n) {
        const QString name = stored[size_t(n)].value_or(QString());
        names << (name.isEmpty() ? valueNames[n] : name);
    }
    return names;
}

StockRef StockSet::refOf(short index) const
{
    if (index < 0 || index >= SetSize)
        return StockRef{m_number, 0, QString()};
    return StockRef{m_number, m_set.ids[size_t(index)], m_set.records[size_t(index)].Symbol};
}

StockRef StockSet::refOfId(RecordId id) const
{
    return refOf(indexOf(id));
}

short StockSet::indexOf(RecordId id) const
{
    return placeOf(m_set.ids, id);
}

std::optional<StockRec> StockSet::recordOf(const StockRef &stock) const
{
    const IdentifiedRecords set = identifiedRecordsOf(stock.set);
    const short at = placeOf(set.ids, stock.id);
    if (at < 0)
        return std::nullopt;
    return set.records[size_t(at)];
}

void StockSet::take(const IdentifiedRecords &set)
{
    for (size_t i = 0; i < SetSize; ++i)
        if (!(set.records[i] == m_set.records[i])) {
            m_set.records[i] = set.records[i];
            m_laidOutValid[i] = false;
        }
    if (set.ids != m_set.ids) {
        m_set.ids = set.ids;
        remember(m_number, set);
    }
    recount();
}

Outcome StockSet::change(short n, Change what, RunGate gate, Filing filing,
                         const std::function<Outcome(IdentifiedRecords &)> &edit)
{
    // Any change, done or refused, ends "as read": it may have left memory
    // and file apart.
    m_heldAsRead = false;
    // Another set lives in its file alone.
    const FileBook elsewhere{setFilePath(n), [this, n](IdentifiedRecords &set) { readIdentified(n, set); },
                             [](const IdentifiedRecords &set) { return setFileBytes(set.records); },
                             [this, n](const IdentifiedRecords &set) { remember(n, set); }};
    return transact({gate, filing, edit, [this, what] { say(what); }, n == m_number ? nullptr : &elsewhere});
}

void StockSet::say(Change what)
{
    if (what == Change::Stocks)
        emit stocksMoved();
    emit changed(what);
}

Outcome StockSet::read()
{
    const Outcome read = change(m_number, Change::Stocks, RunGate::Refused, Filing::AsFiled, [this](IdentifiedRecords &set) {
        readIdentified(m_number, set);
        return Outcome();
    });
    m_heldAsRead = read.done();
    return read;
}

Outcome StockSet::switchTo(short n)
{
    if (updateRunning())
        return Outcome::runActive();
    // Quotes kept since the last save belong to the set being left:
    // when they cannot be saved, the set is not left.
    QString why;
    if ((unsaved() && !save(&why)) || !sync(&why))
        return Outcome::notSaved(setNotSavedMessage(why));
    // The set held is its file as last read, changed since by nothing: it is
    // not read again (start-up reads it before the main window opens and
    // shows it), only said once more, as a reading says it.
    if (n == m_number && m_heldAsRead) {
        const Outcome said = change(m_number, Change::Stocks, RunGate::Refused, Filing::AsFiled,
                                    [](IdentifiedRecords &) { return Outcome(); });
        m_heldAsRead = said.done();
        return said;
    }
    m_number = n;
    return read();
}

Outcome StockSet::remove(const StockRef &stock)
{
    return change(stock.set, Change::Stocks, RunGate::Refused, Filing::Save, [&](IdentifiedRecords &set) {
        const short at = placeOf(set.ids, stock.id);
        if (at < 0)
            return Outcome::gone(notInSetMessage(stock));
        set.records[size_t(at)] = StockRec{};
        set.ids[size_t(at)] = 0;
        ::compact(set);
        return Outcome();
    });
}

Outcome StockSet::compact()
{
    return change(m_number, Change::Stocks, RunGate::Refused, Filing::Kept, [](IdentifiedRecords &set) {
        ::compact(set);
        return Outcome();
    });
}

Outcome StockSet::commit(short n, const SetDraft &draft)
{
    // Only a draft that adds, moves or removes stocks waits for a run's
    // end. A record that takes another symbol takes another id: the same
    // ids in the same places are the same stocks in the same order.
    const IdentifiedRecords base = identifiedRecordsOf(n);
    const bool moved = drafted(base, draft).ids != base.ids;
    return change(n, moved ? Change::Stocks : Change::Fields, RunGate::KeepRecords, Filing::Save,
                  [&](IdentifiedRecords &now) {
                      now = drafted(now, draft);
                      return Outcome();
                  });
}

Outcome StockSet::rename(short n, const QString &name)
{
    // The name lives in the settings, not in the set's file: written there
    // (no record changes), then said.
    if (!SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), QStringLiteral("Group%1").arg(n), name, REG_SZ))
        return Outcome::notSaved(settingNotSavedMessage());
    say(Change::Name);
    return Outcome();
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
    const bool found = change(m_number, Change::Fields, RunGate::KeepRecords, Filing::Kept, [&](IdentifiedRecords &set) {
                           return editEvery(set.records, symbol, edit) ? Outcome() : Outcome::gone(QString());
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
    return change(m_number, Change::Fields, RunGate::KeepRecords, Filing::Kept, [&](IdentifiedRecords &set) {
               return editEvery(set.records, symbol, [rating](StockRec &r) { r.Rating = rating; })
                          ? Outcome()
                          : Outcome::gone(QString());
           })
        .done();
}

Outcome StockSet::setLimits(const StockRef &stock, std::optional<float> low, std::optional<float> high)
{
    return change(stock.set, Change::Fields, RunGate::KeepRecords, Filing::Save, [&](IdentifiedRecords &set) {
        const short at = placeOf(set.ids, stock.id);
        if (at < 0)
            return Outcome::gone(notInSetMessage(stock));
        StockRec &r = set.records[size_t(at)];
        if (low)
            r.LowTarget = *low;
        if (high)
            r.HighTarget = *high;
        return Outcome();
    });
}

void StockSet::reset(const SetRecords &records, short number)
{
    m_number = number;
    m_found = 0;
    m_set.records = records;
    m_set.ids = identify(number, records);
    m_laidOutValid.reset();
    clearMarks();
    m_heldAsRead = false;
    recount();
}
