#include "platform/PathResolverNames.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <utility>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

quint64 g_hashMask = ~quint64(0);

constexpr quint64 Ones = 0x0101010101010101ull;
constexpr quint64 Highs = 0x8080808080808080ull;
constexpr quint64 Spread = 0x9E3779B97F4A7C15ull;

// A word of ASCII bytes with its capitals made small (a byte from 'A' to
// 'Z' gets its 0x20 bit), all eight at once: no byte carries into the next.
inline quint64 foldedWord(quint64 w)
{
    const quint64 fromA = w + Ones * (0x80 - 'A');
    const quint64 pastZ = w + Ones * (0x80 - 'Z' - 1);
    return w | ((fromA & ~pastZ & Highs) >> 2);
}

inline quint64 mixed(quint64 h, quint64 word)
{
    h = (h ^ word) * Spread;
    return h ^ (h >> 29);
}

constexpr quint64 HashStart = 0x6a09e667f3bcc908ull;

// The bytes of a case-folded name hashed eight at a time (the last word
// filled with zeros), then its length.
quint64 hashOfFolded(const char *s, std::size_t n)
{
    quint64 h = HashStart;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, s + i, 8);
        h = mixed(h, w);
    }
    if (i < n) {
        quint64 w = 0;
        std::memcpy(&w, s + i, n - i);
        h = mixed(h, w);
    }
    return mixed(h, n) & g_hashMask;
}

bool isAscii(const char *s, std::size_t n)
{
    return std::all_of(s, s + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isAscii(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// A name's case-folded form as the hash reads it: its ASCII bytes with the
// capitals made small, or for a name beyond ASCII the UTF-8 of its folded
// spelling (the same bytes for a name of ASCII only).
QByteArray foldedBytes(QStringView name)
{
    if (!isAscii(name))
        return name.toString().toCaseFolded().toUtf8();
    QByteArray out(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        out[i] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
    return out;
}

// The hash of a name as the folder lists it.
quint64 hashOfBytes(const char *s, std::size_t n)
{
    if (!isAscii(s, n))
        return FolderNames::hashOf(QFile::decodeName(QByteArray(s, qsizetype(n))));
    quint64 h = HashStart;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, s + i, 8);
        h = mixed(h, foldedWord(w));
    }
    if (i < n) {
        quint64 w = 0;
        std::memcpy(&w, s + i, n - i);
        h = mixed(h, foldedWord(w));
    }
    return mixed(h, n) & g_hashMask;
}

} // namespace

quint64 FolderNames::hashOf(QStringView name)
{
    const QByteArray folded = foldedBytes(name);
    return hashOfFolded(folded.constData(), std::size_t(folded.size()));
}

void FolderNames::setHashMask(quint64 mask)
{
    g_hashMask = mask;
}

void FolderNames::clear()
{
    m_slots = {};
    m_bytes = QByteArray();
    m_count = 0;
    m_dropped = 0;
    m_endings = {};
    m_endingCodes = {};
}

namespace {

// The hash of an ending as it is written (letter case kept).
quint64 hashOfEnding(const char *s, std::size_t n)
{
    quint64 h = HashStart;
    for (std::size_t i = 0; i < n; i += 8) {
        quint64 w = 0;
        std::memcpy(&w, s + i, std::min<std::size_t>(8, n - i));
        h = mixed(h, w);
    }
    return mixed(h, n);
}

} // namespace

std::size_t FolderNames::endingAt(const char *name, std::size_t length)
{
    const void *mark = ::memrchr(name, '_', length);
    if (!mark || mark == name)
        return length;
    const std::size_t at = std::size_t(static_cast<const char *>(mark) - name);
    return length - at >= 2 && length - at <= MostEndingBytes ? at : length;
}

quint8 FolderNames::endingCode(const char *ending, std::size_t n)
{
    if (m_endingCodes.empty())
        m_endingCodes.assign(2 * MostEndings + 2, 0);
    const QByteArrayView wanted(ending, qsizetype(n));
    std::size_t i = std::size_t(hashOfEnding(ending, n) % m_endingCodes.size());
    for (; m_endingCodes[i]; i = (i + 1) % m_endingCodes.size())
        if (m_endings[m_endingCodes[i] - 1] == wanted)
            return m_endingCodes[i];
    if (m_endings.size() == MostEndings)
        return 0;
    m_endings.emplace_back(ending, qsizetype(n));
    m_endingCodes[i] = quint8(m_endings.size());
    return m_endingCodes[i];
}

std::size_t FolderNames::storeName(char *at, std::size_t length)
{
    const std::size_t kept = endingAt(at + 2, length);
    const quint8 code = kept < length ? endingCode(at + 2 + kept, length - kept) : 0;
    at[0] = char(length);
    at[1] = char(code);
    return 2 + (code ? kept : length);
}

QByteArrayView FolderNames::bytesOf(Slot slot, NameRoom &room) const
{
    const char *at = m_bytes.constData() + (slot - 1);
    const std::size_t length = static_cast<unsigned char>(at[0]);
    const quint8 code = static_cast<quint8>(at[1]);
    if (!code)
        return QByteArrayView(at + 2, qsizetype(length));
    const QByteArray &ending = m_endings[code - 1];
    const std::size_t kept = length - std::size_t(ending.size());
    std::memcpy(room.data(), at + 2, kept);
    std::memcpy(room.data() + kept, ending.constData(), std::size_t(ending.size()));
    return QByteArrayView(room.data(), qsizetype(length));
}

std::size_t FolderNames::storedSize(Slot slot) const
{
    const char *at = m_bytes.constData() + (slot - 1);
    const std::size_t length = static_cast<unsigned char>(at[0]);
    const quint8 code = static_cast<quint8>(at[1]);
    return 2 + (code ? length - std::size_t(m_endings[code - 1].size()) : length);
}

quint32 FolderNames::keyOf(Slot slot) const
{
    NameRoom room;
    const QByteArrayView name = bytesOf(slot, room);
    return keyOf(hashOfBytes(name.data(), std::size_t(name.size())));
}

void FolderNames::makeTable(std::size_t size)
{
    m_slots.assign(size, Slot{});
}

void FolderNames::insert(quint32 key, Slot slot)
{
    std::size_t i = home(key);
    while (m_slots[i])
        i = next(i);
    m_slots[i] = slot;
}

namespace {

// Room for n names with the table at most four fifths full.
std::size_t tableFor(std::size_t n)
{
    return n + n / 4 + 16;
}

} // namespace

bool FolderNames::list(const QByteArray &folder)
{
    clear();
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Each listed name's key and place, until the table's size is known.
    std::vector<std::pair<quint32, Slot>> listed;
    // Each name is read a word at a time, its end found in its last word:
    // room for a word's reading past the end of the system's entries.
    alignas(8) char buffer[32768 + 8];
    bool whole = true;
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, 32768);
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        std::memset(buffer + got, 0, 8);
        for (long at = 0; at < got;) {
            // The system's entries (getdents64) are laid out as dirent64.
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            at += entry->d_reclen;
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            // The name hashed, folded, measured and copied word by word,
            // after a byte for its length (a name has 255 bytes at most)
            // and one for its ending.
            if (m_bytes.capacity() - m_bytes.size() < 2 + 256 + 8)
                m_bytes.reserve(std::max<qsizetype>(2 * m_bytes.capacity(), 64 * 1024));
            char *out = m_bytes.data() + m_bytes.size() + 2;
            quint64 h = HashStart, beyond = 0;
            std::size_t n = 0;
            for (;; n += 8) {
                quint64 w;
                std::memcpy(&w, name + n, 8);
                const quint64 zero = (w - Ones) & ~w & Highs; // its lowest bit marks the first zero byte
                const int bytes = zero ? std::countr_zero(zero) / 8 : 8;
                if (bytes < 8)
                    w &= bytes ? ~quint64(0) >> (64 - 8 * bytes) : 0;
                beyond |= w & Highs;
                std::memcpy(out + n, &w, 8);
                if (bytes)
                    h = mixed(h, foldedWord(w));
                if (bytes < 8) {
                    n += std::size_t(bytes);
                    break;
                }
            }
            // A name beyond ASCII is hashed by its folded spelling.
            h = beyond ? hashOfBytes(name, n) : mixed(h, n) & g_hashMask;
            listed.push_back({keyOf(h), slotAt(m_bytes.size())});
            m_bytes.resize(m_bytes.size() + qsizetype(storeName(out - 2, n)));
        }
    }
    ::close(fd);
    if (!whole) {
        clear();
        return false;
    }
    m_bytes.squeeze();
    makeTable(tableFor(listed.size()));
    for (const auto &[key, slot] : listed)
        insert(key, slot);
    m_count = listed.size();
    return true;
}

void FolderNames::add(const char *name, std::size_t length)
{
    if (length == 0 || length > 255)
        return;
    const quint32 key = keyOf(hashOfBytes(name, length));
    const QByteArrayView wanted(name, qsizetype(length));
    NameRoom room;
    if (!m_slots.empty())
        for (std::size_t i = home(key); m_slots[i]; i = next(i))
            if (bytesOf(m_slots[i], room) == wanted)
                return;
    // Up to nine tenths full: a folder listed at four fifths takes the
    // pages an Update writes without a new table.
    if ((m_count + 1) * 10 > m_slots.size() * 9) {
        const std::vector<Slot> old = std::exchange(m_slots, {});
        makeTable(tableFor(m_count + m_count / 8));
        for (const Slot s : old)
            if (s)
                insert(keyOf(s), s);
    }
    const Slot slot = slotAt(m_bytes.size());
    const qsizetype at = m_bytes.size();
    m_bytes.append(2, '\0');
    m_bytes.append(name, qsizetype(length));
    m_bytes.truncate(at + qsizetype(storeName(m_bytes.data() + at, length)));
    insert(key, slot);
    ++m_count;
}

void FolderNames::remove(const QByteArray &name)
{
    if (m_slots.empty() || name.isEmpty())
        return;
    const quint32 key = keyOf(hashOfBytes(name.constData(), std::size_t(name.size())));
    std::size_t i = home(key);
    NameRoom room;
    for (; m_slots[i]; i = next(i))
        if (bytesOf(m_slots[i], room) == QByteArrayView(name))
            break;
    if (!m_slots[i])
        return;
    m_dropped += storedSize(m_slots[i]);
    --m_count;
    // The slots after it, up to a free one, moved back where their probe
    // would otherwise pass the freed slot.
    for (std::size_t j = next(i); m_slots[j]; j = next(j)) {
        const std::size_t k = home(keyOf(m_slots[j]));
        const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (!stays) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = Slot{};
    if (m_dropped > 4096 && m_dropped * 2 > std::size_t(m_bytes.size()))
        compact();
}

void FolderNames::compact()
{
    QByteArray kept;
    kept.reserve(m_bytes.size() - qsizetype(m_dropped));
    for (Slot &s : m_slots) {
        if (!s)
            continue;
        const Slot moved = slotAt(kept.size());
        kept.append(m_bytes.constData() + (s - 1), qsizetype(storedSize(s)));
        s = moved;
    }
    m_bytes = std::move(kept);
    m_dropped = 0;
}

QString FolderNames::find(QStringView name) const
{
    if (m_slots.empty() || name.isEmpty())
        return QString();
    const QByteArray folded = foldedBytes(name);
    const quint32 key = keyOf(hashOfFolded(folded.constData(), std::size_t(folded.size())));
    const auto matches = [&](QByteArrayView spelling) {
        if (isAscii(spelling.data(), std::size_t(spelling.size())))
            return spelling.size() == folded.size() &&
                   std::equal(spelling.begin(), spelling.end(), folded.begin(), [](char a, char b) {
                       return (a >= 'A' && a <= 'Z' ? char(a + 32) : a) == b;
                   });
        return foldedBytes(QFile::decodeName(spelling.toByteArray())) == folded;
    };
    QString best;
    NameRoom room;
    for (std::size_t i = home(key); m_slots[i]; i = next(i)) {
        const QByteArrayView spelled = bytesOf(m_slots[i], room);
        if (!matches(spelled))
            continue;
        QString spelling = QFile::decodeName(spelled.toByteArray());
        if (best.isNull() || spelling < best)
            best = std::move(spelling);
    }
    return best;
}

std::size_t FolderNames::bytes() const
{
    std::size_t endings = m_endings.capacity() * sizeof(QByteArray) + m_endingCodes.capacity();
    for (const QByteArray &e : m_endings)
        endings += std::size_t(e.capacity());
    return m_slots.capacity() * sizeof(Slot) + std::size_t(m_bytes.capacity()) + endings;
}
