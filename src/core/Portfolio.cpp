/*
 * Owns the trade records. Every change passes an edit of the entries through change(), which gives
 * new ids to trades that came in and hands the edit to the shared transaction for its gate, its
 * filing and the changed() signal. take() installs a committed book and recounts its trades. The
 * file holds each entry's nine fields in portFields order. The free functions read Port to pick a
 * free entry, merge an edit into an entry and total a purchase's sales.
 */
#include "core/Portfolio.h"

#include "core/DataDir.h"
#include "core/ErrorLog.h"
#include "core/RecordFile.h"
#include "text/VbString.h"

#include <algorithm>

namespace {

// This one order serves both writing and reading, so reordering it changes the file layout and
// existing files would be read with shifted fields.
template <class R, class F>
void portFields(R &r, F &&f)
{
    f(r.Symbol);
    f(r.DateText);
    f(r.Price);
    f(r.Shares);
    f(r.Commission);
    f(r.Extra);
    f(r.Action);
    f(r.TradeDate);
    f(r.RefId);
}

// Wraps the template in a generic lambda so it can be passed on as an ordinary object.
const auto portVisit = [](auto &rec, auto &&f) { portFields(rec, f); };

QString portfolioPath()
{
    return DataDir + QStringLiteral("\\Portfolio.dat");
}

} // namespace

const PortArray &PortView::records() const
{
    return portfolio().records();
}

PortCountView::operator short() const
{
    return portfolio().count();
}

Portfolio &Portfolio::instance()
{
    static Portfolio owner;
    return owner;
}

Portfolio::Portfolio() = default;

std::array<TradeId, PortSize> Portfolio::idsFor(const PortArray &entries)
{
    // Starts from the ids held now and compares each entry with the held record. Example: entry 5
    // held "ABC" with id 7; still "ABC" keeps 7, "XYZ" takes ++m_lastId (say 12), and an emptied
    // entry gets 0. m_lastId only grows, so no id is given twice.
    std::array<TradeId, PortSize> ids = m_trades.ids;
    for (size_t i = 0; i < PortSize; ++i) {
        if (entries[i].Symbol.isEmpty())
            ids[i] = 0;
        else if (!ids[i] || entries[i].Symbol != m_trades.records[i].Symbol)
            ids[i] = ++m_lastId;
    }
    return ids;
}

QString Portfolio::filePath() const
{
    return portfolioPath();
}

QByteArray Portfolio::fileBytes()
{
    return recordBytes(m_trades.records, portVisit);
}

QString Portfolio::saveLabel() const
{
    return QStringLiteral("Stocks_WritePortfolio");
}

void Portfolio::take(const Book &book)
{
    m_trades = book;
    // The count is rebuilt from scratch, and the loop stops at 99, so entry 100 is filed but never
    // counted.
    m_count = 0;
    for (int i = 0; i < 100; ++i)
        if (!m_trades.records[size_t(i)].Symbol.isEmpty())
            ++m_count;
}

Outcome Portfolio::change(RunGate gate, Filing filing, const std::function<Outcome(PortArray &)> &edit)
{
    const auto edited = [this, &edit](Book &book) {
        // New ids are worked out only for a done edit, while m_trades still holds the old book
        // that idsFor compares against.
        const Outcome outcome = edit(book.records);
        if (outcome.done())
            book.ids = idsFor(book.records);
        return outcome;
    };
    return transact({gate, filing, edited, [this] { emit changed(); }});
}

Outcome Portfolio::read()
{
    return change(RunGate::Refused, Filing::AsFiled, [](PortArray &entries) {
        // Entries are cleared first, so those past the end of a short file stay empty.
        entries.fill(PortRec{});
        const auto bytes = loadRecordFile(portfolioPath());
        // No bytes means the file could neither be read nor created; this is logged silently and
        // the entries stay empty.
        if (!bytes)
            ErrorTrap(QStringLiteral("Permission denied"), ErrNo::PermissionDenied, ErrSource,
                      QStringLiteral("Stocks_ReadPortfolio"), false);
        // A trade cut off mid-entry is dropped: its symbol alone is no trade.
        else if (readWholeRecords(*bytes, entries, portVisit) < PortSize && !bytes->isEmpty())
            ErrorTrap(QStringLiteral("Input past end of file"), ErrNo::InputPastEnd, ErrSource,
                      QStringLiteral("Stocks_ReadPortfolio"), false);
        // Done even after a logged error, so the entries as read are kept.
        return Outcome();
    });
}

Outcome Portfolio::addTrade(PortRec trade)
{
    return change(RunGate::Refused, Filing::Save, [&](PortArray &entries) {
        // FreePortIndex looks at Port, the records as held.
        const short n = FreePortIndex();
        if (n < 0)
            return Outcome::refused(
                QStringLiteral("The portfolio is full: it holds 99 trades. Delete a trade to make room."));
        // Example: a purchase with RefId 0 placed in entry 4 gets RefId 4.
        if (trade.RefId <= 0)
            trade.RefId = n;
        entries[size_t(n)] = trade;
        return Outcome();
    });
}

Outcome Portfolio::editTrades(const QList<std::pair<short, PortRec>> &edited)
{
    return change(RunGate::KeepRecords, Filing::Save, [&](PortArray &entries) {
        for (const auto &[index, trade] : edited) {
            // Each entry is checked just before it is written, so a trade deleted or replaced
            // since the caller read it makes the change Gone.
            if (index < 0 || index >= PortSize || entries[size_t(index)].Symbol.isEmpty()
                || entries[size_t(index)].Symbol != trade.Symbol)
                return Outcome::gone(QStringLiteral("There is no such trade."));
            entries[size_t(index)] = trade;
        }
        return Outcome();
    });
}

Outcome Portfolio::deleteTrades(const QList<short> &removed)
{
    return change(RunGate::KeepRecords, Filing::Save, [&](PortArray &entries) {
        for (short index : removed)
            if (index >= 0 && index < PortSize)
                entries[size_t(index)] = PortRec{};
        return Outcome();
    });
}

Outcome Portfolio::store(short index, const PortRec &trade)
{
    return change(RunGate::KeepRecords, Filing::Save, [&](PortArray &entries) {
        if (index >= 0 && index < PortSize)
            entries[size_t(index)] = trade;
        return Outcome();
    });
}

Outcome Portfolio::clear()
{
    return change(RunGate::Refused, Filing::Save, [](PortArray &entries) {
        entries.fill(PortRec{});
        return Outcome();
    });
}

bool Portfolio::applyLastSale(const QString &symbol, const QString &lastSale)
{
    // Filing::Kept: the last sale is kept without a save.
    return change(RunGate::KeepRecords, Filing::Kept, [&](PortArray &entries) {
               bool found = false;
               // j stops at 99, so entry 100 is left out. Every matching entry gets the text, and
               // an empty symbol matches none, which gives Gone and so false.
               for (int j = 0; j < PortSize - 1; ++j)
                   if (!symbol.isEmpty() && entries[size_t(j)].Symbol == symbol) {
                       entries[size_t(j)].Extra = lastSale;
                       found = true;
                   }
               return found ? Outcome() : Outcome::gone(QString());
           })
        .done();
}

TradeId Portfolio::idOf(short index) const
{
    // Indexes outside 0 to 100 have no id.
    return index >= 0 && index < PortSize ? m_trades.ids[size_t(index)] : 0;
}

short Portfolio::indexOf(TradeId id) const
{
    return placeOf(m_trades.ids, id);
}

void Portfolio::reset(const PortArray &entries)
{
    // With every held id cleared, idsFor gives each trade in entries a fresh id.
    m_trades.ids.fill(0);
    take({entries, idsFor(entries)});
    clearMarks();
}

bool WritePortfolio(QString *why, DiskSync sync)
{
    return portfolio().save(why, sync);
}

Outcome ReadPortfolio()
{
    return portfolio().read();
}

Outcome UpdatePurchase(const QString &Action, const QString &Symbol, qint16 Shares, float Commission,
                       const QString &DateText, double Price, const QString &Extra, double TradeDate,
                       qint16 RefId, qint16 Index)
{
    // The index is checked before Port is read, so no entry outside the array is touched.
    if (Index < 0 || Index >= PortSize)
        return Outcome::refused(QStringLiteral("There is no trade entry %1 (the portfolio holds entries 0 to %2); "
                                               "nothing was stored.")
                                    .arg(Index)
                                    .arg(PortSize - 1));
    // Starts from the held entry and overwrites only arguments carrying a value: Shares 0 keeps
    // the held count, and Extra "0" keeps the held text.
    PortRec e = Port[size_t(Index)];
    if (!Symbol.isEmpty())
        e.Symbol = Symbol;
    if (!DateText.isEmpty())
        e.DateText = DateText;
    if (!Action.isEmpty())
        e.Action = Action;
    if (Shares > 0)
        e.Shares = Shares;
    if (RefId > 0)
        e.RefId = RefId;
    if (Commission > 0)
        e.Commission = Commission;
    if (Price > 0)
        e.Price = float(Price);
    if (vb::Val(Extra) > 0)
        e.Extra = Extra;
    if (TradeDate > 0)
        e.TradeDate = TradeDate;
    return portfolio().store(Index, e);
}

short FreePortIndex()
{
    // Starts at 1 so entry 0 stays free, and ends at 99 so entry 100 is never given out.
    for (int i = 1; i <= 99; ++i) {
        if (!Port[size_t(i)].Symbol.isEmpty())
            continue;
        // An empty entry is also passed over when some trade names it: a sale in entry 7 with
        // RefId 3 keeps entry 3 from a new purchase, which would otherwise take 3 as its reference
        // number and inherit that sale.
        const bool named = std::any_of(Port.begin(), Port.end(), [i](const PortRec &e) {
            return !e.Symbol.isEmpty() && e.RefId == i;
        });
        if (!named)
            return short(i);
    }
    return -1;
}

Outcome ClearPortfolio()
{
    return portfolio().clear();
}

short CheckSold(qint16 Id, qint16 Shares, const QString &Symbol)
{
    // Every entry counts, not only 0 to PortCount: a deletion leaves holes,
    // and sales stored above PortCount still sell from the purchase.
    bool referred = false;
    int sold = 0;
    // All 101 entries are scanned.
    for (int i = 0; i < PortSize; ++i) {
        const PortRec &e = Port[i];
        if (e.Action == QLatin1String("Sell") && e.RefId == Id && e.Symbol == Symbol) {
            // A referring sale of 0 shares still counts: it makes the answer Shares rather than 0.
            referred = true;
            sold += e.Shares;
        }
    }
    if (!referred)
        return 0;
    const int held = Shares - sold;
    // Example: Shares 100 with sales of 30 and 70 gives 0, so SoldOut; a sale of 30 alone gives
    // 70; sales beyond Shares also give SoldOut.
    return held > 0 ? short(held) : SoldOut;
}

std::optional<int> tradesInDamagedPortfolio(const QByteArray &bytes)
{
    const RecordWalk walk = walkRecords<PortRec, PortSize>(bytes, portVisit, &PortRec::Symbol, false);
    // Empty bytes or a whole walk mean there is no damage to report.
    if (bytes.isEmpty() || walk.whole)
        return std::nullopt;
    return walk.keyed;
}
