#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <vector>

// One folder's names as the path resolver keeps them: every name's bytes
// as the folder lists them, each after its length, end to end in one block,
// and a table of slots that finds them by a hash of the name's case-folded
// spelling. A name's ending from its last "_" (a cached page's "_it.Sh") is
// kept once for the folder and named by a byte in each name that has it.
// A slot is 4 bytes (where its name stands; the hash is worked out again
// from the name where a slot moves), and the table is made four fifths full
// and at most nine tenths full, so a folder of thousands of cached pages
// costs about 12 bytes a name, and its listing makes no string per name.
// Names whose hashes meet are told apart by their spellings, so a meeting
// costs a comparison, never a wrong answer.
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
    // Where the name stands in m_bytes, plus one; 0: the slot is free. A
    // name there is its length (a byte), its ending's code (a byte: 0 for
    // none, else the ending's place in m_endings plus one) and its bytes,
    // without the ending where it has a code.
    using Slot = quint32;
    using NameRoom = std::array<char, 256>; // a name put together with its ending
    static constexpr std::size_t MostEndings = 255;
    static constexpr std::size_t MostEndingBytes = 32;
    static Slot slotAt(qsizetype at) { return Slot(at) + 1; }
    // The hash's low half, which spreads the names over the table.
    static quint32 keyOf(quint64 hash) { return quint32(hash); }
    quint32 keyOf(Slot slot) const;

    // The slot a name's probe starts at.
    std::size_t home(quint32 key) const { return std::size_t((quint64(key) * m_slots.size()) >> 32); }
    std::size_t next(std::size_t i) const { return i + 1 == m_slots.size() ? 0 : i + 1; }
    void makeTable(std::size_t size);
    void insert(quint32 key, Slot slot);
    void compact();
    // The name's bytes (in m_bytes, or put together in room).
    QByteArrayView bytesOf(Slot slot, NameRoom &room) const;
    std::size_t storedSize(Slot slot) const;
    // Where a name's ending starts (its length: none it could be kept by).
    static std::size_t endingAt(const char *name, std::size_t length);
    // The ending's code, given it the first time; 0 when there is no room
    // for another.
    quint8 endingCode(const char *ending, std::size_t n);
    // The name written at at + 2 given its length and ending bytes and cut
    // where its ending is coded; the bytes it now takes from at.
    std::size_t storeName(char *at, std::size_t length);

    std::vector<Slot> m_slots;
    QByteArray m_bytes; // every name's length, ending code and bytes, end to end
    std::size_t m_count = 0;
    std::size_t m_dropped = 0; // bytes of removed names still in m_bytes
    std::vector<QByteArray> m_endings;  // the endings coded, by code - 1
    std::vector<quint8> m_endingCodes;  // their codes found by a hash of their bytes
};
