#pragma once

#include "core/Outcome.h"
#include "core/OwnerViews.h"
#include "core/RecordFile.h"
#include "core/RecordOwner.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <utility>

// The user's trades and their file "Portfolio.dat".

// One trade: a purchase ("Buy") or a sale ("Sell") pointing back at the
// purchase it sells from. Field order is the file order.
struct PortRec
{
    QString Symbol;        // "" = free entry
    QString DateText;      // trade date as the user typed it
    float Price = 0;       // per share
    qint16 Shares = 0;
    float Commission = 0;
    QString Extra;         // the stock's last-sale text as of the last price update
    QString Action;        // "Buy" or "Sell"
    double TradeDate = 0;  // days since 30 December 1899; 0 for a purchase
    qint16 RefId = 0;      // a purchase's own reference number; a sale's purchase

    bool operator==(const PortRec &) const = default;
};

inline constexpr int PortSize = 101; // entries 0 to 100; 100 is filed but not counted
using PortArray = std::array<PortRec, PortSize>;

// The trades, read-only, through their owner Portfolio (below), which
// keeps them and makes every change.
struct PortView : RecordsView<PortView, PortArray>
{
    const PortArray &records() const;
};
inline constexpr PortView Port{};
// Entries 0 to 99 with a symbol.
struct PortCountView : OwnerView
{
    operator short() const;
};
inline constexpr PortCountView PortCount{};

// A trade's identity (0: none), given by the owner when the trade comes
// in and never given again while the program runs. A trade keeps it while
// it stays in its entry (an edit, the Update's last sale), so a holder (a
// question about it) finds it through the owner, and "gone" means gone.
// The file stores no ids: a trade read again in the same entry with the
// same symbol keeps its id.
using TradeId = RecordId;

// What CheckSold answers for a purchase of which nothing is held any more
// (apart from any share count, 30,000 included).
inline constexpr short SoldOut = -1;

// The owner of the trades and of "Portfolio.dat". It keeps the trades and
// their count, read elsewhere through Port and PortCount. Every change goes
// through the records' one change path (RecordOwner.h) that checks it
// against a running Update, applies it, files it in one step and says it
// with changed(). When the file cannot be written the trades stay as they
// were, and the outcome says why. The Update's last sales are kept as its
// quotes are, for the run's save after the stock. While an Update runs
// nothing adds or removes a trade (the run writes each stock's last sale
// into its trades, by symbol).
class Portfolio : public QObject, public RecordOwner<PortRec, PortSize>
{
    Q_OBJECT

public:
    static Portfolio &instance();

    // The trades (Port) and how many of entries 0 to 99 hold one (PortCount).
    const PortArray &records() const { return m_trades.records; }
    short count() const { return m_count; }

    // "Portfolio.dat" read into the trades (created empty when missing). A
    // short or damaged file fills them as far as it is whole. Refused during
    // an Update, whose last sales the file may not hold yet. Changes the
    // file does not hold yet are written first; when they cannot be, the
    // trades stay as they are and the outcome says so.
    Outcome read();
    // save(), unsaved() and sync() (RecordFiling): the trades filed as
    // they are; the Update files its last sales without waiting for the
    // disk, and syncs at its end.

    // The id of the trade in entry index; 0 for a free entry or an index
    // outside 0 to 100.
    TradeId idOf(short index) const;
    // The entry that holds the trade with this id now; -1 when it has gone.
    short indexOf(TradeId id) const;

    // A new trade into the first free entry (FreePortIndex); a trade with no
    // reference number (0) takes its entry's as its own.
    Outcome addTrade(PortRec trade);
    // Entries rewritten (a trade edited, and the sales whose gains follow
    // it): each must hold a trade of the same symbol.
    Outcome editTrades(const QList<std::pair<short, PortRec>> &entries);
    // The trades of these entries removed.
    Outcome deleteTrades(const QList<short> &entries);
    // Entry index (0 to 100) made exactly trade, whatever it held.
    Outcome store(short index, const PortRec &trade);
    // Every entry emptied.
    Outcome clear();
    // The Update: the stock's last sale into each of its trades (0 to 99).
    // Not saved (the run saves after the stock). False (nothing changed)
    // when no trade is of symbol.
    bool applyLastSale(const QString &symbol, const QString &lastSale);

signals:
    void changed();

private:
    friend struct OwnerReset;
    Portfolio();

    QString filePath() const override;
    QByteArray fileBytes() override;
    QString saveLabel() const override;
    const Book &held() const override { return m_trades; }
    void take(const Book &book) override;

    // A change of the trades: edit works on the entries, and each trade
    // that comes into an entry takes an id of its own.
    Outcome change(RunGate gate, Filing filing, const std::function<Outcome(PortArray &)> &edit);
    // The ids of entries as they hold trades now, against what is held: a
    // trade that stays in its entry with its symbol keeps its id, a trade
    // that came in takes a new one.
    std::array<TradeId, PortSize> idsFor(const PortArray &entries);
    void reset(const PortArray &entries);

    Book m_trades;
    TradeId m_lastId = 0;
    short m_count = 0;
};

inline Portfolio &portfolio()
{
    return Portfolio::instance();
}

// The owner's file routines under their old names.
bool WritePortfolio(QString *why = nullptr, DiskSync sync = DiskSync::Synced);
Outcome ReadPortfolio();

// Stores the arguments that carry a value into Port(Index): texts when not
// "", numbers and dates when above 0, Extra when its leading number is above
// 0; the other fields keep what the entry held, so an edit passes only what
// changed. An Index outside 0 to 100 stores nothing and is refused. When the trade could
// not be stored and saved the outcome says why (the portfolio as it was).
Outcome UpdatePurchase(const QString &Action, const QString &Symbol, qint16 Shares, float Commission,
                       const QString &DateText, double Price, const QString &Extra, double TradeDate,
                       qint16 RefId, qint16 Index);

// The entry for a new trade: the first one from 1 to 99 that holds no trade
// and that no trade names as its purchase (an older file may keep a sale
// whose purchase is gone); its index is also a purchase's reference number.
// -1 when the portfolio is full. Entry 0 stays free and entry 100 is never
// given out, so a new trade never lands on a live one.
short FreePortIndex();

// Empties the whole portfolio and saves it (Portfolio::clear).
Outcome ClearPortfolio();

// Shares still held of purchase Id of symbol (which bought Shares): 0 when
// no sale refers to it, SoldOut when the sales of that symbol referring to
// it (every entry, 100 too) add up to Shares or more, otherwise Shares less
// those sales. A sale counts only against a purchase of its own symbol.
short CheckSold(qint16 Id, qint16 Shares, const QString &Symbol);

// For the bytes of "Portfolio.dat": nullopt when they are whole (101
// entries, perhaps with bytes behind them) or empty; otherwise the file was
// cut off or garbled, and the answer is how many trades the entries read
// before it ran out hold.
std::optional<int> tradesInDamagedPortfolio(const QByteArray &bytes);
