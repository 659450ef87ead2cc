#pragma once

#include "core/Outcome.h"
#include "core/RecordFile.h"
#include "core/RecordOwner.h"
#include "core/Stocks.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <functional>
#include <map>
#include <optional>
#include <utility>

// The owner of the current stock set. It keeps the records, their count,
// the set's number and the records' ids; the rest of the program reads
// them through the views Sets, SetCount and CurSetNo (Stocks.h), and they
// change only here: every change of the records goes through their one
// change path (RecordOwner.h) that checks it against a running Update,
// applies it, files it where it files, and says it with changed(). A set's
// name lives in the settings: a rename writes it there and says it. A
// change the user asks for is filed at once, and made only when it is
// filed: when the file cannot be written the records stay as they were and
// the outcome says so (the window that asked keeps what was typed). Only
// what an Update writes (quotes, ratings) is kept unsaved for the next save.
//
// Each record has an identity the owner gives it (RecordId), which no other
// record takes while the program runs and which it keeps wherever it moves
// in its set: a holder (a card, the chosen stock, a draft row, a grid row)
// keeps the id and finds the record through the owner, so a stock removed
// above it leaves it on its own record, and "gone" means the record has
// gone. A set may list a symbol twice: the two records stay two. Place and
// symbol are what the files store; the ids live only while the program
// runs (a record read again in the same place with the same symbol keeps
// its id).
//
// While an Update runs its fetches apply quotes to the records by symbol,
// so nothing may add, move or remove a record then, nor put another set in
// their place: those changes answer Outcome::RunActive. Fields of a record
// (quotes, the rating, alert limits) change at any time.

// Quote fields as a page gave them: only the fields the page held.
using QuoteFields = QList<std::pair<QString StockRec::*, QString>>;

using RecordIds = std::array<RecordId, SetSize>;

// One record of one set, as an action found it when it started.
struct StockRef
{
    short set = -1;   // the set's number
    RecordId id = 0;  // the record
    QString symbol;   // what the record held then

    bool operator==(const StockRef &) const = default;
};

// A set's records with each one's id (0 for a free record).
using IdentifiedRecords = RecordBook<StockRec, SetSize>;

// What the set editor hands over: the stocks listed, in order. Each row
// names the record it was listed from, so a stock keeps its record (quotes
// and limits) wherever it moves, and the alert limits typed for it (a
// limit left out keeps its stored value).
struct SetDraft
{
    struct Row
    {
        QString symbol;
        RecordId from = 0; // the record it came from; 0 a new stock
        std::optional<float> low, high;
    };
    QList<Row> rows;
};

class StockSet : public QObject, public RecordOwner<StockRec, SetSize>
{
    Q_OBJECT

public:
    static StockSet &instance();

    // The current set's records (Sets), how many hold a stock (SetCount),
    // and its number (CurSetNo).
    const SetRecords &records() const { return m_set.records; }
    short count() const { return m_count; }
    short number() const { return m_number; }
    // The record the last successful GetStockLine found (FoundIndex).
    short foundIndex() const { return m_found; }

    enum class Change {
        Fields, // quotes, ratings or alert limits of some stocks
        Stocks, // stocks added, removed or moved, or another set made current
        Name,   // a set's name
    };

    // The records set n holds: the current set's as the program keeps them
    // (quotes not yet filed included), another set's as its file holds
    // them. Nothing is made current.
    SetRecords recordsOf(short n) const;
    // The same with the id of each record.
    IdentifiedRecords identifiedRecordsOf(short n) const;
    // The name of set n ("Group<n>" when it has none of its own).
    static QString nameOf(short n);
    // nameOf for sets 0 to count - 1, the settings read once.
    static QStringList namesOf(short count);
    QString name() const { return nameOf(m_number); }
    // Record index of the current set as a reference (its symbol now); a
    // free record or an index out of range gives no record (id 0).
    StockRef refOf(short index) const;
    // The ids of the current set's records, by place (0 a free record).
    const RecordIds &ids() const { return m_set.ids; }
    // The current set's record with this id as a reference (id 0: none).
    StockRef refOfId(RecordId id) const;
    // Where the record stands in the current set now; -1 when it is not
    // there (gone, another set's, or no record).
    short indexOf(RecordId id) const;
    // The record as its set holds it now (the current set's as the program
    // keeps it, another set's as its file holds it); nullopt when gone.
    std::optional<StockRec> recordOf(const StockRef &stock) const;

    // The current set's file read into the records (created empty when
    // missing). A short or damaged file fills them as far as it is whole.
    // Refused during an Update, which applies its quotes to the records.
    // Changes the file does not hold yet are saved first (as every change
    // that takes the records as filed does); when they cannot be, the
    // records stay as they are, unsaved, and the outcome says so.
    Outcome read();
    // save(), unsaved() and sync() (RecordFiling): the records filed whole
    // in the current set's file; the Update saves after every stock without
    // waiting for the disk, and syncs at its end.

    // Makes set n current, its file read. Quotes not yet filed are
    // saved first; when they cannot be, the set is not left.
    Outcome switchTo(short n);
    // Removes the stock's record (found by its id, wherever it stands now),
    // moves the stocks after it up and saves. Gone when it is no longer in
    // its set. When the file could not be written the stock stays.
    Outcome remove(const StockRef &stock);
    // Moves the stocks whose symbol has two characters or more to the front
    // in their order and drops the rest; not saved.
    Outcome compact();
    // Stores the draft as set n: each row takes the record it was listed
    // from (quotes, limits and id) wherever it moves; a new stock, or one
    // whose record has gone meanwhile, starts blank;
    // the typed limits go to their rows; then set n's file is written.
    // During an Update a draft that adds, moves or removes stocks is
    // refused. When the file could not be written nothing changes.
    Outcome commit(short n, const SetDraft &draft);
    // Stores the name of set n in the settings, said as changed(Name); the
    // records are not touched. Nothing changes when the setting could not
    // be written (the name as it was), and the outcome says so.
    Outcome rename(short n, const QString &name);

    // The fields the page gave, into every record of symbol; false (nothing
    // changed) when the set holds no such stock. Not saved.
    bool applyQuote(const QString &symbol, const QuoteFields &fields);
    // The quote of symbol's records marked as unknown ("No Current Stock",
    // every price "0"); their ratings and alert limits stay. Not saved.
    bool clearQuote(const QString &symbol);
    // The analysts' rating of symbol's records. Not saved.
    bool setRating(const QString &symbol, float rating);
    // The alert limits of the stock's record (a limit not given keeps its
    // value), then its set saved: the current set, or another set's file.
    // Gone when the record is no longer in its set; NotSaved when the file
    // could not be written. Either way nothing changed.
    Outcome setLimits(const StockRef &stock, std::optional<float> low, std::optional<float> high);

signals:
    // The stocks were added, moved or removed, or another set made current:
    // said before changed(Stocks), so that a holder that follows its record
    // (the chosen stock) has followed before any view hears of the change.
    void stocksMoved();
    void changed(StockSet::Change what);
    // A quote came for symbol's records (applyQuote, clearQuote): after
    // changed(Fields), so that views show it where it stands.
    void quoted(const QString &symbol);

private:
    friend struct OwnerReset;
    friend QString GetStockLine(const QString &symbol);
    StockSet();

    QString filePath() const override;
    QByteArray fileBytes() override;
    QString saveLabel() const override;
    const IdentifiedRecords &held() const override { return m_set; }
    void take(const IdentifiedRecords &set) override;

    // A change of set n's records (the current set's as held, another
    // set's in its file), said as what.
    Outcome change(short n, Change what, RunGate gate, Filing filing,
                   const std::function<Outcome(IdentifiedRecords &)> &edit);
    void say(Change what);
    // A quote's edit applied to every record of symbol, and said.
    bool quote(const QString &symbol, const std::function<void(StockRec &)> &edit);
    void reset(const SetRecords &records, short number);

    // Ids: a new one, those of set n's records as they stand (a record
    // that stands where it stood with the same symbol keeps its id), and
    // set n's file read with them.
    RecordId newId() const { return ++m_lastId; }
    RecordIds identify(short n, const SetRecords &records) const;
    void readIdentified(short n, IdentifiedRecords &set) const;
    // What set n holds now, kept for its next reading.
    void remember(short n, const IdentifiedRecords &set);
    // The draft laid onto the records it was listed from.
    IdentifiedRecords drafted(const IdentifiedRecords &base, const SetDraft &draft);
    void recount();

    IdentifiedRecords m_set;
    short m_count = 0;
    short m_number = 0;
    short m_found = 0;
    // Every set's ids by place, with the symbol each was given for: a set
    // read again (the current one, or another set's file, which a mere look
    // reads) keeps the id of every record that stands where it stood with
    // the same symbol. A node each (a hash lays out room for dozens of
    // these tables at once).
    struct IdTable
    {
        RecordIds ids{};
        std::array<QString, SetSize> symbols;
    };
    mutable std::map<short, IdTable> m_idTables;
    mutable RecordId m_lastId = 0;
    // Each record as it is filed, laid out again only after it changed: the
    // Update saves the set after every stock.
    std::array<QByteArray, SetSize> m_laidOut;
    std::bitset<SetSize> m_laidOutValid;
    // What the current set holds is its file as read, nothing changed since.
    bool m_heldAsRead = false;
};

inline StockSet &stockSet()
{
    return StockSet::instance();
}
