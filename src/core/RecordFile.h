#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>

// The binary layout of the program's record files ("Set<n>.dat",
// "Portfolio.dat", "US.dat"): records back to back, no header; inside a
// record each field in order with no padding, all little-endian:
//   text     2-byte unsigned length + that many Latin-1 bytes
//   single   4-byte IEEE float
//   integer  2-byte two's complement
//   date     8-byte IEEE double (days since 30 December 1899)
// Other installs and old files rely on this layout byte for byte.

class RecordWriter
{
public:
    // Texts longer than 65,535 characters are cut there (the length field's limit).
    void write(const QString &text);
    void write(float single);
    void write(qint16 integer);
    void write(double date);

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Reads fields from a byte buffer and never reads past its end. A field that
// does not fit in what is left is not stored, and from then on every read
// fails, so a damaged file fills its records only as far as it is whole.
class RecordReader
{
public:
    explicit RecordReader(const QByteArray &data) : m_data(data) {}

    bool read(QString &text);
    bool read(float &single);
    bool read(qint16 &integer);
    bool read(double &date);

    // A field passed over as read() would read it, without storing it: a
    // text gives its length (-1 when it does not fit), any other field
    // whether its bytes are there.
    qsizetype skipText();
    bool skip(qsizetype bytes) { return take(bytes) != nullptr; }

    // True once a field ran past the end of the data.
    bool failed() const { return m_failed; }

private:
    const char *take(qsizetype n);

    const QByteArray &m_data;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

// Serialises the records in index order; fields(record, visit) must call
// visit on each field of a record in file order.
template <class Rec, std::size_t N, class Fields>
QByteArray recordBytes(const std::array<Rec, N> &records, Fields fields)
{
    RecordWriter writer;
    for (const Rec &rec : records)
        fields(rec, [&](const auto &field) { writer.write(field); });
    return writer.bytes();
}

// Fills the records (which the caller has blanked) from data, in index
// order. True when every record was whole; false when the data ran out
// first, the fields read up to that point being kept.
template <class Rec, std::size_t N, class Fields>
bool readRecords(const QByteArray &data, std::array<Rec, N> &records, Fields fields)
{
    RecordReader reader(data);
    for (Rec &rec : records) {
        fields(rec, [&](auto &field) { reader.read(field); });
        if (reader.failed())
            return false;
    }
    return true;
}

// As readRecords, but a record the data ran out in is left blank (a record
// cut off mid-way is no record). The number of whole records read.
template <class Rec, std::size_t N, class Fields>
int readWholeRecords(const QByteArray &data, std::array<Rec, N> &records, Fields fields)
{
    RecordReader reader(data);
    int whole = 0;
    for (Rec &rec : records) {
        fields(rec, [&](auto &field) { reader.read(field); });
        if (reader.failed()) {
            rec = Rec{};
            break;
        }
        ++whole;
    }
    return whole;
}

// How a record file's records stand, walked without being read: whether
// the data held all N whole, and how many records have a key text that is
// not empty, among the whole ones and the one cut off when cutCounts (as
// readRecords keeps a cut record's fields and readWholeRecords does not).
struct RecordWalk
{
    bool whole = true;
    int keyed = 0;
};
template <class Rec, std::size_t N, class Fields>
RecordWalk walkRecords(const QByteArray &data, Fields fields, QString Rec::*key, bool cutCounts)
{
    RecordReader reader(data);
    RecordWalk walk;
    Rec shape{}; // gives each field's kind; nothing is stored in it
    for (std::size_t n = 0; n < N && walk.whole; ++n) {
        bool keyed = false;
        fields(shape, [&](auto &field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, QString>) {
                const qsizetype length = reader.skipText();
                keyed = keyed || (&field == &(shape.*key) && length > 0);
            } else {
                reader.skip(qsizetype(sizeof(Field)));
            }
        });
        walk.whole = !reader.failed();
        if (keyed && (walk.whole || cutCounts))
            ++walk.keyed;
    }
    return walk;
}

// The bytes of a record file; a missing file is created empty first (and
// reads as no bytes). nullopt when the file cannot be read.
std::optional<QByteArray> loadRecordFile(const QString &path);

// How a record file's save waits for the disk. Either way the new bytes go
// to a temporary file renamed over the old one, so the file is always whole
// (the old bytes or the new). Synced waits until they are on the disk;
// Renamed leaves that to the system, for the update run's save after every
// stock, which the next stock's save soon repeats.
enum class DiskSync { Synced, Renamed };

// Writes the records from offset 0 over the file's old content: when the old
// file was longer, its bytes beyond the new records stay in place (readers
// ignore them). The file is replaced through a temporary file, so a crash
// never leaves half of it (a file kept as a symbolic link is replaced at
// the link's target, the link kept); a file that already holds exactly
// these bytes is left as it is. False when it could not be written, the
// system's reason in *why when asked for.
bool saveRecordFile(const QString &path, const QByteArray &records, QString *why = nullptr,
                    DiskSync sync = DiskSync::Synced);

// Puts a record file saved with DiskSync::Renamed on the disk. False, with
// the system's reason in *why when asked for, when that failed.
bool syncRecordFile(const QString &path, QString *why = nullptr);
