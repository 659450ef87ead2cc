#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QList>

// What a child process shows of itself under /proc: the tests that run the
// real program tell its states by these instead of by time.
namespace ProcessWatch {

inline QByteArray procFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process catches the signal (a handler of its own is installed).
inline bool catches(qint64 pid, int signal)
{
    for (const QByteArray &line : procFile(pid, "status").split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Whether the process's waits can be seen here: the x86-64 call numbers
// below, and a /proc that shows the calls a process is in.
inline bool canSeeWaits()
{
#if defined(__x86_64__)
    return !procFile(QCoreApplication::applicationPid(), "syscall").isEmpty();
#else
    return false;
#endif
}

// The process's main thread is blocked in poll() (x86-64: call 7), its event
// loop waiting, with a timeout (the third argument, in milliseconds) in
// [atLeast, atMost]: how long until its next timer is due.
inline bool waitsInPoll(qint64 pid, long long atLeast, long long atMost)
{
    const QList<QByteArray> call = procFile(pid, "syscall").trimmed().split(' ');
    if (call.size() < 4 || call[0] != "7")
        return false;
    const long long timeout = call[3].toLongLong(nullptr, 16);
    return timeout >= atLeast && timeout <= atMost;
}

} // namespace ProcessWatch
