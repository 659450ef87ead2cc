#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <vector>

// One folder's names as the path resolver keeps them: every name's bytes
// as the folder lists them, end to end in one block, and a table of slots
// that finds them by a 64-bit hash of the name's case-folded spelling. A
// slot is 16 bytes and the table at most three quarters full, so a folder
// of thousands of cached pages costs a few tens of bytes a name, and its
// listing makes no string per name. Names whose hashes meet are told apart
// by their spellings, so a meeting costs a comparison, never a wrong answer.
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
        quint64 hash = 0;
        quint32 at = 0;     // the name's first byte in m_bytes
        quint32 length = 0; // 0: the slot is free
    };

    std::size_t home(quint64 hash) const { return std::size_t((hash * 0x9E3779B97F4A7C15ull) >> m_shift); }
    void makeTable(std::size_t size);
    void insert(const Slot &slot);
    void compact();
    QByteArrayView bytesOf(const Slot &slot) const;

    std::vector<Slot> m_slots; // a power of two of them, or none
    int m_shift = 64;          // 64 less the bits of the table's size
    QByteArray m_bytes; // every name's bytes, end to end
    std::size_t m_count = 0;
    std::size_t m_dropped = 0; // bytes of removed names still in m_bytes
};
