#include "platform/PathResolver.h"

#include "platform/FileStamp.h"
#include "platform/PathResolverNames.h"
#include "platform/PathResolverWatch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::optional<FileStamp> folderStamp(const QString &folder)
{
    const std::optional<FileStamp> stamp = fileStamp(folder);
    return stamp && stamp->folder ? stamp : std::nullopt;
}

// A folder's names by their case-folded spelling, so that a name missing
// under the spelling asked for is found under another in one step rather
// than by listing a cache folder of thousands of pages per look-up.
//
// A folder the system watches (folderwatch) is listed once: every change
// to it, this program's or another's, comes as an event, read as it comes
// while the program waits (so that another program's thousands of writes
// do not overflow the system's queue) and before the next look-up, and the
// index serves for as long as the path leads to the same folder. The
// events name the entries changed; what the index holds of each is what
// the disk says when the event is read, so renames that trade two names,
// and events read late, leave it as the folder is.
//
// An index of a folder without a watch (a network share, the system's
// watches used up) serves while the folder keeps the stamp it was made at
// (the program's own writes keep both up to date, see notePathCreated),
// and for a second at most: another program's change within the file
// system's clock tick would leave the stamp as it was.
struct FolderIndex
{
    FileStamp stamp;
    QElapsedTimer age;
    int watch = -1;
    FolderNames names;
};

constexpr qint64 IndexLifetimeMs = 1000;
constexpr qsizetype MaxIndexes = 64;

using Indexes = QHash<QString, FolderIndex>;

Indexes &indexes()
{
    static Indexes all;
    return all;
}

// The folder of each watched index, by its watch.
QHash<int, QString> &watchedFolders()
{
    static QHash<int, QString> folders;
    return folders;
}

quint64 g_listings = 0;
bool g_watching = true;

void unwatch(FolderIndex &index)
{
    if (index.watch < 0)
        return;
    folderwatch::remove(index.watch);
    watchedFolders().remove(index.watch);
    index.watch = -1;
}

// The index dropped: the folder is listed again when next needed.
void forget(Indexes::iterator index)
{
    unwatch(*index);
    indexes().erase(index);
}

void forgetAll(bool watchedOnly)
{
    Indexes &all = indexes();
    for (auto i = all.begin(); i != all.end();) {
        if (watchedOnly && i->watch < 0) {
            ++i;
            continue;
        }
        unwatch(*i);
        i = all.erase(i);
    }
}

// The changes to watched folders since the last look-up, into their indexes.
void takeEvents()
{
    folderwatch::takeEvents([](const folderwatch::Event &event) {
        if (event.kind == folderwatch::Event::Lost) {
            forgetAll(true);
            return;
        }
        const auto folder = watchedFolders().constFind(event.watch);
        if (folder == watchedFolders().cend())
            return; // an index forgotten since
        const auto index = indexes().find(*folder);
        if (index == indexes().end()) {
            watchedFolders().erase(folder);
            return;
        }
        if (event.kind == folderwatch::Event::FolderGone) {
            forget(index);
            return;
        }
        struct stat st;
        if (::lstat(QFile::encodeName(index.key()).append('/').append(event.name).constData(), &st) == 0)
            index->names.add(event.name);
        else
            index->names.remove(event.name);
    });
}

// The index still tells the folder now at the path (stamped `now`).
bool serves(const FolderIndex &index, const FileStamp &now)
{
    if (index.watch >= 0)
        return index.stamp.device == now.device && index.stamp.inode == now.inode;
    return index.stamp == now && index.age.elapsed() < IndexLifetimeMs;
}

FolderIndex *currentIndex(const QString &folder)
{
    takeEvents();
    const std::optional<FileStamp> now = folderStamp(folder);
    if (!now)
        return nullptr;
    auto &all = indexes();
    auto found = all.find(folder);
    if (found != all.end() && serves(*found, *now))
        return &*found;
    if (found == all.end()) {
        if (all.size() >= MaxIndexes)
            forgetAll(false);
        found = all.insert(folder, FolderIndex{});
    }
    FolderIndex &index = *found;
    unwatch(index); // another folder at the path
    // Watched before it is listed: a change while it is listed comes as an event.
    if (g_watching) {
        static const bool reading = (folderwatch::whenEventsCome(takeEvents), true);
        static_cast<void>(reading);
        index.watch = folderwatch::add(folder);
        if (index.watch >= 0)
            watchedFolders().insert(index.watch, folder);
    }
    index.stamp = *now;
    index.age.start();
    ++g_listings;
    // A listing that fails (no descriptor left) keeps no index: the next
    // look-up lists the folder again.
    const bool whole = index.names.list(QFile::encodeName(folder));
    if (whole)
        return &index;
    forget(found);
    return nullptr;
}

// The spelling on disk of `name` in the existing folder `here`; "" when no
// entry matches it without regard to case.
QString matchIn(const QString &here, const QString &name)
{
    const FolderIndex *index = currentIndex(here);
    if (!index)
        return QString();
    return index->names.find(name);
}

bool isDots(const QString &part)
{
    return part == QLatin1String(".") || part == QLatin1String("..");
}

// Component after component, each matched in the folder built so far.
QString walk(const QStringList &parts, bool absolute)
{
    QString current = absolute ? QStringLiteral("/") : QString();
    bool onDisk = true; // the folder built so far exists, so its entries can be looked up
    for (const QString &part : parts) {
        QString name = part;
        if (onDisk && !isDots(part)) {
            const QString here = current.isEmpty() ? QStringLiteral(".") : current;
            if (!QFileInfo::exists(here + QLatin1Char('/') + part)) {
                name = matchIn(here, part);
                if (name.isEmpty()) {
                    name = part;
                    onDisk = false;
                }
            }
        }
        if (!current.isEmpty() && !current.endsWith(QLatin1Char('/')))
            current += QLatin1Char('/');
        current += name;
    }
    return current;
}

// The folder part and the name part of a resolved path.
void split(const QString &realPath, QString &folder, QString &name)
{
    const qsizetype slash = realPath.lastIndexOf(QLatin1Char('/'));
    folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : realPath.left(slash);
    name = realPath.mid(slash + 1);
}

// After the program's own change: the index stays, at the folder's new stamp.
void restamp(Indexes &all, Indexes::iterator index)
{
    if (const std::optional<FileStamp> now = folderStamp(index.key()))
        index->stamp = *now;
    else
        all.erase(index);
}

} // namespace

namespace {

// The path with '/' between its names: backslashes turned, repeated and
// trailing separators dropped (a leading one kept), nothing else changed.
QString plainPath(const QString &path)
{
    QString plain(path.size(), Qt::Uninitialized);
    QChar *out = plain.data();
    qsizetype n = 0;
    for (QChar c : path) {
        if (c == QLatin1Char('\\'))
            c = QLatin1Char('/');
        if (c == QLatin1Char('/') && n > 0 && out[n - 1] == QLatin1Char('/'))
            continue;
        out[n++] = c;
    }
    if (n > 1 && out[n - 1] == QLatin1Char('/'))
        --n;
    plain.truncate(n);
    return plain;
}

// Something is at the path (a link is followed).
bool existsAt(const QString &plain)
{
    if (plain.startsWith(QLatin1Char(':')))
        return QFileInfo::exists(plain); // a resource, not a file on disk
    struct stat st;
    return ::stat(QFile::encodeName(plain).constData(), &st) == 0;
}

} // namespace

QString resolvePath(const QString &path)
{
    const QString plain = plainPath(path);
    if (plain.isEmpty() || plain == QLatin1String("/"))
        return plain;
    const bool absolute = plain.startsWith(QLatin1Char('/'));

    // A path that exists as written is spelled as on disk all through.
    if (existsAt(plain))
        return plain;
    // Most often only the last name is new and its folder exists as written.
    const qsizetype slash = plain.lastIndexOf(QLatin1Char('/'));
    const QString last = plain.mid(slash + 1);
    if (slash > 0 && !isDots(last)) {
        const QString folder = plain.left(slash);
        if (QFileInfo(folder).isDir()) {
            const QString name = matchIn(folder, last);
            return folder + QLatin1Char('/') + (name.isEmpty() ? last : name);
        }
    }
    return walk(plain.split(QLatin1Char('/'), Qt::SkipEmptyParts), absolute);
}

namespace {

// A path that cannot be looked at as written without resolving it first.
bool needsResolving(const QString &plain)
{
    return plain.isEmpty() || plain == QLatin1String("/") || plain.startsWith(QLatin1Char(':'));
}

} // namespace

bool statResolved(const QString &path, QString *real, struct stat *st)
{
    const QString plain = plainPath(path);
    // What exists as written is spelled as on disk all through.
    if (!needsResolving(plain) && ::stat(QFile::encodeName(plain).constData(), st) == 0) {
        *real = plain;
        return true;
    }
    *real = resolvePath(path);
    return !real->startsWith(QLatin1Char(':')) && ::stat(QFile::encodeName(*real).constData(), st) == 0;
}

int openResolved(const QString &path, int flags, QString *real)
{
    const QString plain = plainPath(path);
    if (!needsResolving(plain)) {
        const int fd = ::open(QFile::encodeName(plain).constData(), flags);
        if (fd >= 0) {
            *real = plain;
            return fd;
        }
    }
    *real = resolvePath(path);
    if (real->startsWith(QLatin1Char(':'))) {
        errno = ENOENT;
        return -1;
    }
    return ::open(QFile::encodeName(*real).constData(), flags);
}

namespace {

// After the program's own change of one name in a folder with an index
// that is not watched (a watched one hears of it from the system): the
// index changed by it and kept at the folder's new stamp.
template <class Change>
void noteChange(const QString &realPath, Change change)
{
    QString folder, name;
    split(realPath, folder, name);
    auto &all = indexes();
    const auto found = all.find(folder);
    if (found == all.end() || found->watch >= 0)
        return;
    change(*found, name);
    restamp(all, found);
}

} // namespace

void notePathCreated(const QString &realPath)
{
    noteChange(realPath, [](FolderIndex &index, const QString &name) { index.names.add(QFile::encodeName(name)); });
}

void notePathRemoved(const QString &realPath)
{
    noteChange(realPath, [](FolderIndex &index, const QString &name) { index.names.remove(QFile::encodeName(name)); });
}

quint64 folderListings()
{
    return g_listings;
}

void setFolderWatching(bool on)
{
    g_watching = on;
    if (!on)
        forgetAll(true);
}

quint64 folderIndexBytes()
{
    quint64 bytes = 0;
    for (const FolderIndex &index : std::as_const(indexes()))
        bytes += index.names.bytes();
    return bytes;
}

void setNameHashMask(quint64 mask)
{
    forgetAll(false);
    FolderNames::setHashMask(mask);
}
