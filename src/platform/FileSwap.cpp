#include "platform/FileSwap.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// All the bytes into fd from its first byte; false (errno set) on any failure.
bool writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
    }
    return true;
}

// The spare opened for writing over: a plain file of its own (not linked
// under another name), else made anew; *st tells what it is now. -1 (errno
// set) when it cannot be.
int openSpare(const QByteArray &spare, struct stat *st)
{
    int fd = ::open(spare.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 && ::fstat(fd, st) == 0 && S_ISREG(st->st_mode) && st->st_nlink == 1)
        return fd;
    if (fd >= 0)
        ::close(fd);
    ::unlink(spare.constData());
    fd = ::open(spare.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 && ::fstat(fd, st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

// A new hidden file beside target, under a name no other file has; its
// name in *path. -1 (errno set) when none can be made.
int openTemporary(const QByteArray &target, QByteArray *path)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray stem = folderOf(target) + '.' + target.mid(slash + 1) + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        *path = stem + QByteArray::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 16) + ".part";
        const int fd = ::open(path->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The folder's entries on the disk; a failure is not the file's.
void syncFolder(const QByteArray &file)
{
    const QByteArray folder = folderOf(file);
    const int fd = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QByteArray linkTarget(const QByteArray &path)
{
    QByteArray at = path;
    // As many links as the system follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(at.constData(), buffer, sizeof buffer);
        if (n <= 0 || size_t(n) >= sizeof buffer)
            return at;
        const QByteArray next(buffer, n);
        at = next.startsWith('/') ? next : folderOf(at) + next;
    }
    return at;
}

QByteArray spareFileFor(const QByteArray &target)
{
    return folderOf(target) + ".spare";
}

int swapInFile(const QByteArray &requested, const QByteArray &bytes, const SwapOptions &options)
{
    const QByteArray target = linkTarget(requested);
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    // Only a plain file trades places; anything else (a folder) is renamed
    // over, or refuses it, as before.
    const bool swap = options.keepSpare && exists && S_ISREG(old.st_mode);
    QByteArray path;
    struct stat spare {}; // a new temporary file is empty
    int fd = -1;
    if (swap) {
        path = spareFileFor(target);
        fd = openSpare(path, &spare);
    } else {
        fd = openTemporary(target, &path);
    }
    if (fd < 0)
        return errno;
    const off_t size = off_t(bytes.size());
    int error = options.fault;
    // Room the spare holds already is not taken again.
    if (error == 0 && options.reserveRoom && size > spare.st_size && ::fallocate(fd, 0, 0, size) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS)
        error = errno; // a file system that cannot take room first is written all the same
    if (error == 0 && !writeAll(fd, bytes))
        error = errno;
    if (error == 0 && spare.st_size > size && ::ftruncate(fd, size) != 0)
        error = errno;
    // The old file's permissions; a file new to the folder has those any new file gets.
    if (error == 0 && exists && S_ISREG(old.st_mode) && (!swap || (spare.st_mode & 07777) != (old.st_mode & 07777)))
        ::fchmod(fd, old.st_mode & 07777);
    if (error == 0 && options.sync && ::fdatasync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    bool placed = false;
    if (error == 0 && swap) {
        errno = options.exchangeFault;
        if (options.exchangeFault == 0
            && ::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0)
            placed = true;
        else if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            error = errno;
    }
    if (error == 0 && !placed) {
        if (::rename(path.constData(), target.constData()) == 0)
            placed = true;
        else
            error = errno;
    }
    if (placed && options.sync)
        syncFolder(target);
    // A spare that could not be written stays for the next write; a
    // temporary file does not.
    if (error != 0 && !swap)
        ::unlink(path.constData());
    return error;
}
