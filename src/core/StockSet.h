#pragma once

#include "core/Outcome.h"
#include "core/RecordFile.h"
#include "core/Stocks.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

#include <functional>
#include <optional>
#include <utility>

// The owner of the current stock set. Its records, their count, the set's
// number and name are read everywhere through the views Sets, SetCount and
// CurSetNo (Stocks.h), and change only here: every change goes through one
// private path that checks it against a running Update, applies it, files
// it where it files, and says it with changed(). A change the user asks for
// is filed at once, and made only when it is filed: when the file cannot be
// written the records stay as they were and the outcome says so (the window
// that asked keeps what was typed). Only what an Update writes (quotes,
// ratings) is kept unsaved for the next save.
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

// A record's identity (0: none).
using RecordId = quint32;
using RecordIds = std::array<RecordId, SetSize>;

// One record of one set, as an action found it when it started.
struct StockRef
{
    short set = -1;   // the set's number
    RecordId id = 0;  // the record
    QString symbol;   // what the record held then

    bool operator==(const StockRef &) const = default;
};

// Where the record with this id stands among ids; -1 nowhere (or id 0).
short placeOf(const RecordIds &ids, RecordId id);

// A set's records with each one's id (0 for a free record).
struct IdentifiedRecords
{
    SetRecords records;
    RecordIds ids{};
};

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

class StockSet : public QObject
{
    Q_OBJECT

public:
    static StockSet &instance();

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
    QString name() const { return nameOf(CurSetNo); }
    // Record index of the current set as a reference (its symbol now); a
    // free record or an index out of range gives no record (id 0).
    StockRef refOf(short index) const;
    // The ids of the current set's records, by place (0 a free record).
    const RecordIds &ids() const;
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
    // The records filed whole in the current set's file, through a file
    // put in place in one step. False, with the reason, when that failed:
    // the file is as it was and the records keep the change.
    bool save(QString *why = nullptr, DiskSync sync = DiskSync::Synced);
    // Changes since the last save that the file does not hold.
    bool unsaved() const { return m_unsaved; }
    // Puts on the disk what saves that did not wait for it left to the
    // system (the Update's save after every stock). False, with why, when
    // that failed.
    bool sync(QString *why = nullptr);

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
    // Stores the name of set n. False when the setting could not be written.
    bool rename(short n, const QString &name);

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
    void changed(StockSet::Change what);
    // A quote came for symbol's records (applyQuote, clearQuote): after
    // changed(Fields), so that views show it where it stands.
    void quoted(const QString &symbol);

private:
    friend struct OwnerReset;
    StockSet() = default;

    enum class Gate { Always, NotDuringRun };
    enum class Filing {
        InMemory, // kept in memory, filed by the next save
        Save,     // filed at once
        AsFiled,  // the records are what the file holds
    };
    // The one change path: edit applied to set n's records (the current
    // set's in memory, another set's file), unless an Update runs and the
    // gate keeps the change for its end; then filed and said.
    Outcome change(short n, Change what, Gate gate, Filing filing,
                   const std::function<Outcome(IdentifiedRecords &)> &edit);
    // A quote's edit applied to every record of symbol, and said.
    bool quote(const QString &symbol, const std::function<void(StockRec &)> &edit);
    void recount();
    void take(const IdentifiedRecords &set);
    void reset(const SetRecords &records, short number);

    bool m_unsaved = false;
    bool m_unsynced = false;
    // What the current set holds is its file as read, nothing changed since.
    bool m_heldAsRead = false;
};

inline StockSet &stockSet()
{
    return StockSet::instance();
}
