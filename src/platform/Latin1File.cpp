#include "platform/Latin1File.h"

#include "platform/FileSwap.h"
#include "platform/PathResolver.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<int(const QString &)> &writeFault()
{
    static std::function<int(const QString &)> fault;
    return fault;
}

// The error a test makes writes to this file fail with; 0 when none.
int injectedWriteFault(const QString &realPath)
{
    return writeFault() ? writeFault()(realPath) : 0;
}

} // namespace

QByteArray toLatin1Bytes(const QString &text)
{
    QByteArray bytes;
    bytes.resize(text.size());
    toLatin1At(text, text.size(), bytes.data());
    return bytes;
}

void toLatin1At(const QString &text, qsizetype count, char *out)
{
    const QChar *in = text.constData();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = in[i].unicode();
        out[i] = c < 256 ? char(c) : '?';
    }
}

std::optional<QByteArray> readBinaryFile(const QString &path)
{
    QFile f(resolvePath(path));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

std::optional<QString> readLatin1File(const QString &path)
{
    QFile f(resolvePath(path));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    // Widened a piece at a time straight into the text, so a big page is
    // never held as its bytes and its text at once.
    QString text(qsizetype(qMax<qint64>(f.size(), 0)), Qt::Uninitialized);
    QStringDecoder latin1(QStringDecoder::Latin1);
    char piece[32 * 1024];
    qsizetype filled = 0;
    for (qint64 got; (got = f.read(piece, sizeof piece)) > 0; filled += got) {
        if (filled + got > text.size()) // the file grew while it was read
            text.resize(filled + got);
        latin1.appendToBuffer(text.data() + filled, QByteArrayView(piece, got));
    }
    if (!filled)
        return QString();
    text.truncate(filled);
    return text;
}

QString ReadFile(const QString &path)
{
    return readLatin1File(path).value_or(QString());
}

bool appendToFile(const QString &path, const QByteArray &bytes, QString *why)
{
    const auto failed = [why](int error) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    };
    const QString real = resolvePath(path);
    const QByteArray name = QFile::encodeName(real);
    const bool created = ::access(name.constData(), F_OK) != 0;
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(errno);
    if (created)
        notePathCreated(real);
    struct stat st {};
    int error = ::fstat(fd, &st) != 0 ? errno : injectedWriteFault(real);
    for (qsizetype done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    // Half a record is worse than none: what went in is taken back.
    if (error != 0 && st.st_mode != 0)
        static_cast<void>(::ftruncate(fd, st.st_size) == 0);
    ::close(fd);
    return error == 0 || failed(error);
}

bool appendLatin1File(const QString &path, const QString &text)
{
    return appendToFile(path, toLatin1Bytes(text));
}

bool isLatin1Text(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 256; });
}

QByteArray keptTextBytes(const QString &text)
{
    return isLatin1Text(text) ? toLatin1Bytes(text) : text.toUtf8();
}

QString keptTextFrom(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype from = 0; from < bytes.size();) {
        const qsizetype newline = bytes.indexOf('\n', from);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        const QByteArrayView line(bytes.constData() + from, end - from);
        from = end;
        if (std::any_of(line.begin(), line.end(), [](char c) { return uchar(c) >= 0x80; })) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            const QString wide = utf8(line);
            if (!utf8.hasError()) {
                text += wide;
                continue;
            }
        }
        text += QLatin1StringView(line);
    }
    return text;
}

bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *why)
{
    const QString real = resolvePath(path);
    // A fresh file each time, on the disk before it takes the name: these
    // are the user's records and files in folders of the user's own, where
    // no spare is left behind.
    if (const int error = swapInFile(QFile::encodeName(real), bytes,
                                     {.keepSpare = false, .sync = true, .fault = injectedWriteFault(real)})) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    notePathCreated(real);
    return true;
}

namespace {
// Whether the file open at fd (-1: none could be opened) already holds
// exactly these bytes (a page that did not change since it was last
// fetched): it is then left as it stands. fd is closed.
bool holdsAlready(int fd, const QByteArray &bytes)
{
    if (fd < 0)
        return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == off_t(bytes.size());
    if (same) {
        QByteArray old(bytes.size(), Qt::Uninitialized);
        qsizetype got = 0;
        while (got < old.size()) {
            const ssize_t n = ::read(fd, old.data() + got, size_t(old.size() - got));
            if (n <= 0)
                break;
            got += n;
        }
        same = got == old.size() && old == bytes;
    }
    ::close(fd);
    return same;
}
} // namespace

bool savePageFile(const QString &path, const QByteArray &bytes, QString *why)
{
    QString real;
    const int fd = openResolved(path, O_RDONLY | O_CLOEXEC, &real);
    if (holdsAlready(fd, bytes))
        return true;
    const QByteArray target = QFile::encodeName(real);
    // Written beside the old page and put in its place in one step, so the
    // file under the page's name is always the old page or the whole new
    // one, whenever the program stops. Its room is taken first, so a full
    // disk stops the write before it starts.
    if (const int error = swapInFile(target, bytes, {.reserveRoom = true, .fault = injectedWriteFault(real)})) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    notePathCreated(real);
    return true;
}

void setWriteFault(std::function<int(const QString &realPath)> fault)
{
    writeFault() = std::move(fault);
}

bool removeFile(const QString &path)
{
    const QString real = resolvePath(path);
    if (!QFile::remove(real))
        return false;
    notePathRemoved(real);
    return true;
}

bool saveLatin1File(const QString &path, const QString &text)
{
    return saveFileAtomically(path, toLatin1Bytes(text));
}

bool syncToDisk(const QString &path, QString *why)
{
    const QString real = resolvePath(path);
    const auto synced = [why](const QByteArray &name, int flags) {
        const int fd = ::open(name.constData(), flags | O_CLOEXEC);
        const bool done = fd >= 0 && ::fsync(fd) == 0;
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!done && why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return done;
    };
    return synced(QFile::encodeName(real), O_RDONLY)
           // the folder of the file itself, where a link points elsewhere
           && synced(QFile::encodeName(QFileInfo(QFileInfo(real).canonicalFilePath()).absolutePath()),
                     O_RDONLY | O_DIRECTORY);
}
