#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <vector>

// One folder's names as the path resolver keeps them: every name's bytes
// as the folder lists them, each after its length, end to end in one block,
// and a table of slots that finds them by a hash of the name's case-folded
// spelling (32 of its 64 bits kept). A slot is 8 bytes and the table at
// most four fifths full, so a folder of thousands of cached pages costs
// about 25 bytes a name, and its listing makes no string per name. Names
// whose hashes meet are told apart by their spellings, so a meeting costs
// a comparison, never a wrong answer.
class FolderNames
{
public:
    // The folder's names from a listing of it, in place of those held;
    // false when it could not be listed whole (no descriptor left, a read
    // error), and then none are held.
    bool list(const QByteArray &folder);
    void clear();
    // A name as the folder lists it (its bytes); a name held already is not
    // held twice.
    void add(const char *name, std::size_t length);
    void add(const QByteArray &name) { add(name.constData(), std::size_t(name.size())); }
    void remove(const QByteArray &name);
    // The spelling of `name` on disk without regard to case: of several,
    // the first a listing sorted by name gives; null when none matches.
    QString find(QStringView name) const;
    std::size_t count() const { return m_count; }
    // What the names take in memory.
    std::size_t bytes() const;

    // The hash of a spelling's case-folded form (tests make hashes meet by
    // keeping only the bits of `mask`; all bits by default).
    static quint64 hashOf(QStringView name);
    static void setHashMask(quint64 mask);

private:
    struct Slot
    {
        quint32 check = 0; // the hash's low half, its lowest bit set; 0: the slot is free
        quint32 at = 0;    // the name's length (a byte) in m_bytes, its bytes after it
    };
    static quint32 checkOf(quint64 hash) { return quint32(hash) | 1u; }

    // The slot a name's probe starts at, spread over the table by its check.
    std::size_t home(quint32 check) const { return std::size_t((quint64(check) * m_slots.size()) >> 32); }
    std::size_t next(std::size_t i) const { return i + 1 == m_slots.size() ? 0 : i + 1; }
    void makeTable(std::size_t size);
    void insert(const Slot &slot);
    void compact();
    QByteArrayView bytesOf(const Slot &slot) const;

    std::vector<Slot> m_slots;
    QByteArray m_bytes; // every name's length and bytes, end to end
    std::size_t m_count = 0;
    std::size_t m_dropped = 0; // bytes of removed names still in m_bytes
};
