#pragma once

#include "core/Outcome.h"
#include "core/RecordFile.h"
#include "core/UpdateGuard.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>

// The engine both owners of the user's records stand on: the current stock
// set (StockSet) and the trades (Portfolio). Each owner keeps its records
// itself; the rest of the program reads them through the owner's read-only
// views (OwnerViews.h). As with a ledger that one file object owns, every
// change of them is a checked transaction on a copy of the records, in four
// steps that no change can skip:
//   gate    a running Update refuses it (its fetches write into the
//           records by symbol), as RunGate says;
//   edit    the change applied to a copy; an edit may answer that it
//           cannot be made (gone, refused), and then nothing changed;
//   filing  the copy becomes the records and is filed as Filing says; a
//           change filed at once is made only when it is filed;
//   said    the owner's signal, once the records are what the change made
//           them.
// A refusal or a failure is an Outcome with its reason; what the user is
// told of a file that could not be written is written here, once.
//
// Each record carries an id the owner gave it (RecordId); holders keep the
// id and find the record through its owner.

// A record's identity (0: none).
using RecordId = quint32;

// Records with the id of each (0 for a free one).
template <class Rec, std::size_t N>
struct RecordBook
{
    std::array<Rec, N> records{};
    std::array<RecordId, N> ids{};

    bool operator==(const RecordBook &) const = default;
};

// Where the record with this id stands among ids; -1 nowhere (or id 0).
template <std::size_t N>
short placeOf(const std::array<RecordId, N> &ids, RecordId id)
{
    if (!id)
        return -1;
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? short(-1) : short(at - ids.begin());
}

// How a running Update meets a change.
enum class RunGate {
    Refused,     // refused while it runs (a reading, another set, a removal)
    KeepRecords, // refused only when it adds, moves or removes a record:
                 // fields (quotes, limits, a trade's figures) change at any time
};

// How a change of the records held is filed.
enum class Filing {
    Save,    // filed at once, on the disk before it counts; when that fails
             // nothing changed (what the user asks for)
    Kept,    // kept, filed by the next save (what an Update writes: quotes,
             // ratings, last sales; the run saves after every stock)
    AsFiled, // the records become what their file holds (a reading); what
             // they hold that the file does not is filed first, or the
             // reading is refused
};

// What the user is told when a record file could not be written: nothing
// was changed, or the changes are kept in memory for another try.
QString recordsNotChangedMessage(const QString &path, const QString &why);
QString recordsKeptMessage(const QString &path, const QString &why);

// The file of the records held, and what the file does not hold yet.
class RecordFiling
{
public:
    // Changes the file does not hold yet (kept in memory, or a save that failed).
    bool unsaved() const { return m_unsaved; }
    // The records held filed whole, through a file put in place in one
    // step. False, with the reason, when that failed: the file is as it
    // was and the records keep what they hold.
    bool save(QString *why = nullptr, DiskSync sync = DiskSync::Synced);
    // Puts on the disk what saves that did not wait for it left to the
    // system. False, with why, when that failed.
    bool sync(QString *why = nullptr);

protected:
    RecordFiling() = default;
    virtual ~RecordFiling() = default;

    // The file of the records held, their bytes as it holds them, and the
    // label a failed write is logged under.
    virtual QString filePath() const = 0;
    virtual QByteArray fileBytes() = 0;
    virtual QString saveLabel() const = 0;

    // The bytes put in place as the record file at path; a failure is
    // logged under label and its reason given in why.
    static bool writeFile(const QString &path, const QByteArray &bytes, const QString &label, QString *why,
                          DiskSync sync = DiskSync::Synced);
    void clearMarks() { m_unsaved = m_unsynced = false; }

    bool m_unsaved = false;

private:
    bool m_unsynced = false;
};

template <class Rec, std::size_t N>
class RecordOwner : public RecordFiling
{
public:
    using Book = RecordBook<Rec, N>;
    using Edit = std::function<Outcome(Book &)>;

protected:
    // A book kept in its file alone (another stock set than the one held):
    // read for the change, edited, filed at once; nothing held changes and
    // nothing is said.
    struct FileBook
    {
        QString path;
        std::function<void(Book &)> read;
        std::function<QByteArray(const Book &)> bytes;
        std::function<void(const Book &)> filed; // after the file took it
    };

    struct Transaction
    {
        RunGate gate = RunGate::Refused;
        Filing filing = Filing::Save;
        Edit edit;
        std::function<void()> say;     // the owner's signal
        const FileBook *in = nullptr; // another book's file; none: the records held
    };

    RecordOwner() = default;

    // The records the owner holds, and the change that makes them these
    // (the owner's counts and caches follow).
    virtual const Book &held() const = 0;
    virtual void take(const Book &book) = 0;

    // The one change path.
    Outcome transact(const Transaction &c);
};

template <class Rec, std::size_t N>
Outcome RecordOwner<Rec, N>::transact(const Transaction &c)
{
    if (c.gate == RunGate::Refused && updateRunning())
        return Outcome::runActive();
    // What the file does not hold yet is never read away: filed first, or
    // kept as it is.
    if (QString why; !c.in && c.filing == Filing::AsFiled && m_unsaved && !save(&why))
        return Outcome::notSaved(recordsKeptMessage(filePath(), why));
    // The copies live on the heap: a change runs its listeners (the views'
    // redraws) while they live, and a set on the stack would keep a third
    // of a megabyte of it in use.
    std::unique_ptr<Book> base;
    if (c.in) {
        base.reset(new Book);
        c.in->read(*base);
    }
    const Book &before = base ? *base : held();
    const std::unique_ptr<Book> next(new Book(before));
    if (const Outcome edited = c.edit(*next); !edited.done())
        return edited;
    if (c.gate == RunGate::KeepRecords && next->ids != before.ids && updateRunning())
        return Outcome::runActive();
    if (c.in) {
        QString why;
        if (!writeFile(c.in->path, c.in->bytes(*next), saveLabel(), &why))
            return Outcome::notSaved(recordsNotChangedMessage(c.in->path, why));
        if (c.in->filed)
            c.in->filed(*next);
        return Outcome();
    }
    const bool changed = !(*next == held());
    if (c.filing != Filing::Save) {
        if (changed)
            take(*next);
        m_unsaved = c.filing == Filing::Kept && (m_unsaved || changed);
        if (changed || c.filing == Filing::AsFiled)
            c.say();
        return Outcome();
    }
    // Filed at once, as the user asked, even when the records read the
    // same; made only when it is filed: when the file cannot be written the
    // records stay as they were (what they kept unsaved included), and the
    // window that asked keeps what the user typed.
    std::unique_ptr<Book> was;
    if (changed) {
        was.reset(new Book(held()));
        take(*next);
    }
    if (QString why; !save(&why)) {
        if (was)
            take(*was);
        return Outcome::notSaved(recordsNotChangedMessage(filePath(), why));
    }
    if (changed)
        c.say();
    return Outcome();
}
