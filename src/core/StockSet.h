#pragma once

#include "core/RecordFile.h"
#include "core/Stocks.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The owner of the current stock set. Its records, their count, the set's
// number and name are read everywhere through the views Sets, SetCount and
// CurSetNo (Stocks.h), and change only here: every change is a method that
// checks it, files it where it files, and says it with changed().
//
// While an Update runs its fetches apply quotes to the records by symbol,
// so nothing may add, move or remove a record then, nor put another set in
// their place: those methods refuse with the "Update running" message.
// Fields of a record (quotes, the rating, alert limits) change at any time,
// always by the stock's symbol, so a stock that has left the set meanwhile
// gets nothing and no other record is touched.

// Quote fields as a page gave them: only the fields the page held.
using QuoteFields = QList<std::pair<QString StockRec::*, QString>>;

// What the set editor hands over: the stocks listed, in order, and the
// alert limits typed for them (a limit left out keeps its stored value).
struct SetDraft
{
    struct Limits
    {
        std::optional<float> low, high;
    };
    QStringList symbols;
    QHash<QString, Limits> limits;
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
    // (alert limits not yet filed included), another set's as its file holds
    // them. Nothing is made current.
    SetRecords recordsOf(short n) const;
    // The name of set n ("Group<n>" when it has none of its own).
    static QString nameOf(short n);
    QString name() const { return nameOf(CurSetNo); }

    // The current set's file read into the records (created empty when
    // missing). A short or damaged file fills them as far as it is whole.
    // False during an Update, which applies its quotes to the records.
    bool read();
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

    // Makes set n current, its file read. "" when done, else what the user
    // is told (an Update runs).
    QString switchTo(short n);
    // Removes the stock of record index (it must still hold symbol), moves
    // the stocks after it up and saves. "" when done, else what the user is
    // told: an Update runs (nothing changed), or the file could not be
    // written (the set in memory goes on without the stock).
    QString remove(short index, const QString &symbol);
    // Moves the stocks whose symbol has two characters or more to the front
    // in their order and drops the rest; not saved. False during an Update.
    bool compact();
    // Stores the draft as set n: each listed stock keeps its record wherever
    // it moves (quotes and limits), a new one starts blank, the typed limits
    // go to their stocks; then set n's file is written. "" when done, else
    // what the user is told: an Update runs and the draft adds, moves or
    // removes stocks (nothing stored), or the file could not be written
    // (the current set in memory keeps the draft).
    QString commit(short n, const SetDraft &draft);
    // Stores the name of set n. False when the setting could not be written.
    bool rename(short n, const QString &name);

    // The fields the page gave, into the record of symbol; false (nothing
    // changed) when the set holds no such stock. Not saved.
    bool applyQuote(const QString &symbol, const QuoteFields &fields);
    // The quote of symbol's record marked as unknown ("No Current Stock",
    // every price "0"); its rating and alert limits stay. Not saved.
    bool clearQuote(const QString &symbol);
    // The analysts' rating of symbol's record. Not saved.
    bool setRating(const QString &symbol, float rating);
    // The alert limits of symbol's record (a limit not given keeps its
    // value), then the set saved. "" when stored and saved; otherwise what
    // the user is told: the stock is not in the set (nothing changed), or
    // the file could not be written (the limits are kept in memory, and
    // the next save files them).
    QString setLimits(const QString &symbol, std::optional<float> low, std::optional<float> high);

    // For tests: the given records as set number, nothing read or filed.
    void reset(const SetRecords &records, short number);

signals:
    void changed(StockSet::Change what);

private:
    StockSet() = default;
    void recount();
    void take(const SetRecords &records);
    // change applied to the record of symbol; false when there is none.
    bool edit(const QString &symbol, const std::function<void(StockRec &)> &change);
    bool refused(QString *why) const;

    bool m_unsaved = false;
    bool m_unsynced = false;
};

inline StockSet &stockSet()
{
    return StockSet::instance();
}
