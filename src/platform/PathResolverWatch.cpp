#include "platform/PathResolverWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace folderwatch {

namespace {

// File systems whose every change passes through this machine's kernel, so
// that a watch tells all of them; a share mounted from another machine
// (NFS, SMB, a FUSE mount) changes on its server unseen.
bool toldWhole(const QString &folder)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0x9123683E: // btrfs
    case 0x58465342: // xfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0xCA451A4E: // bcachefs
    case 0x52654973: // reiserfs
    case 0x3153464A: // jfs
    case 0x3434:     // nilfs
    case 0x794C7630: // overlay
    case 0x4D44:     // vfat, msdos
    case 0x2011BAB0: // exfat
    case 0x7366746E: // ntfs3
    case 0x482B:     // hfsplus
        return true;
    default:
        return false;
    }
}

int g_queue = -1;
bool g_opened = false;
// A child made by fork shares its parent's queue and watches: it reads
// none of the parent's events and removes none of its watches.
std::atomic<bool> g_forked{false};
bool g_lost = false; // a Lost event owed to the resolver
std::function<void()> g_read;
QPointer<QSocketNotifier> g_notifier; // the queue's, in the application's thread

void markForked()
{
    g_forked.store(true, std::memory_order_relaxed);
}

// The queue's descriptor, made at the first watch; -1 when there is none.
int queue()
{
    if (g_forked.exchange(false, std::memory_order_relaxed) && g_queue >= 0) {
        delete g_notifier;
        ::close(g_queue);
        g_queue = -1;
        g_lost = true;
    }
    if (!g_opened) {
        g_opened = true;
        g_queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (g_queue >= 0)
            ::pthread_atfork(nullptr, nullptr, markForked);
    }
    return g_queue;
}

// The queue read whenever it holds events and the application's event loop
// runs (none without an application, or off its thread: then it is read at
// each look-up only).
void notifyFrom(int fd)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (g_notifier || !app || QThread::currentThread() != app->thread())
        return;
    g_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, app);
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [] {
        if (g_read)
            g_read();
    });
}

} // namespace

int add(const QString &folder)
{
    const int fd = queue();
    if (fd < 0 || !toldWhole(folder))
        return -1;
    notifyFrom(fd);
    // Only a new watch: one the folder has already (another path to it)
    // belongs to that path's index.
    const int watch = ::inotify_add_watch(fd, QFile::encodeName(folder).constData(),
                                          IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                              IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_CREATE);
    return watch >= 0 ? watch : -1;
}

void remove(int watch)
{
    const int fd = queue();
    if (fd >= 0 && watch >= 0)
        ::inotify_rm_watch(fd, watch);
}

void takeEvents(const std::function<void(const Event &)> &seen)
{
    const int fd = queue();
    if (g_lost) {
        g_lost = false;
        seen({Event::Lost, -1, QByteArray()});
    }
    if (fd < 0)
        return;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char *name = buffer + at + sizeof event;
            at += ssize_t(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW)
                seen({Event::Lost, -1, QByteArray()});
            else if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
                seen({Event::FolderGone, event.wd, QByteArray()});
            else if (event.len > 0)
                seen({Event::Entry, event.wd, QByteArray(name, qsizetype(::strnlen(name, event.len)))});
        }
    }
}

void whenEventsCome(const std::function<void()> &read)
{
    g_read = read;
}

} // namespace folderwatch
