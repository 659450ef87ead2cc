#include "core/RecordFile.h"

#include "core/DataDir.h"
#include "platform/FileSwap.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <cstring>


void RecordWriter::write(const QString &text)
{
    const qsizetype n = qMin<qsizetype>(text.size(), 0xFFFF);
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + 2 + n);
    char *out = m_bytes.data() + at;
    qToLittleEndian<quint16>(quint16(n), out);
    toLatin1At(text, n, out + 2);
}

void RecordWriter::write(float single)
{
    char bytes[4];
    qToLittleEndian<float>(single, bytes);
    m_bytes.append(bytes, 4);
}

void RecordWriter::write(qint16 integer)
{
    char bytes[2];
    qToLittleEndian<qint16>(integer, bytes);
    m_bytes.append(bytes, 2);
}

void RecordWriter::write(double date)
{
    char bytes[8];
    qToLittleEndian<double>(date, bytes);
    m_bytes.append(bytes, 8);
}

const char *RecordReader::take(qsizetype n)
{
    if (m_failed || n > m_data.size() - m_pos) {
        m_failed = true;
        return nullptr;
    }
    const char *p = m_data.constData() + m_pos;
    m_pos += n;
    return p;
}

bool RecordReader::read(QString &text)
{
    // Length and bytes are one field: a length whose text runs past the end
    // stores nothing.
    const qsizetype start = m_pos;
    const char *length = take(2);
    if (!length)
        return false;
    const quint16 n = qFromLittleEndian<quint16>(length);
    const char *bytes = take(n);
    if (!bytes) {
        m_pos = start;
        return false;
    }
    // Most texts of a set file are empty: the same empty text, shared.
    static const QString empty = QString::fromLatin1(bytes, 0);
    text = n == 0 ? empty : QString::fromLatin1(bytes, n);
    return true;
}

qsizetype RecordReader::skipText()
{
    const qsizetype start = m_pos;
    const char *length = take(2);
    if (!length)
        return -1;
    const quint16 n = qFromLittleEndian<quint16>(length);
    if (!take(n)) {
        m_pos = start;
        return -1;
    }
    return n;
}

bool RecordReader::read(float &single)
{
    const char *p = take(4);
    if (p)
        single = qFromLittleEndian<float>(p);
    return p != nullptr;
}

bool RecordReader::read(qint16 &integer)
{
    const char *p = take(2);
    if (p)
        integer = qFromLittleEndian<qint16>(p);
    return p != nullptr;
}

bool RecordReader::read(double &date)
{
    const char *p = take(8);
    if (p)
        date = qFromLittleEndian<double>(p);
    return p != nullptr;
}

namespace {

// The bytes put in place of the old file in one step, without waiting for
// the disk; the file keeps its permissions.
bool replaceUnsynced(const QString &real, const QByteArray &bytes, QString *why)
{
    // The swap's spare stays only in the program's own folder: a record
    // file linked into a folder of the user's leaves nothing beside it.
    const QByteArray name = QFile::encodeName(real);
    const QString written = QFileInfo(QFile::decodeName(linkTarget(name))).absolutePath();
    const bool ownFolder = !DataDir.isEmpty() && QFileInfo(written).canonicalFilePath() == QFileInfo(DataDir).canonicalFilePath();
    if (const int error = swapInFile(name, bytes, {.keepSpare = ownFolder})) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    notePathCreated(real);
    return true;
}

} // namespace

std::optional<QByteArray> loadRecordFile(const QString &path)
{
    const QString real = resolvePath(path);
    if (!QFileInfo::exists(real)) {
        QFile create(real);
        if (!create.open(QIODevice::WriteOnly))
            return std::nullopt;
        notePathCreated(real);
        return QByteArray();
    }
    return readBinaryFile(real);
}

bool saveRecordFile(const QString &path, const QByteArray &records, QString *why, DiskSync sync)
{
    const QString real = resolvePath(path);
    QByteArray bytes = records;
    const std::optional<QByteArray> old = readBinaryFile(real);
    if (old && old->size() > bytes.size())
        bytes.append(old->constData() + bytes.size(), old->size() - bytes.size());
    if (old && *old == bytes)
        return true; // the file holds these very bytes already
    return sync == DiskSync::Synced ? saveFileAtomically(real, bytes, why) : replaceUnsynced(real, bytes, why);
}

bool syncRecordFile(const QString &path, QString *why)
{
    return syncToDisk(path, why);
}
