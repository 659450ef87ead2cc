#include "platform/SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set inside a signal handler");
bool g_handled = false;
std::function<void()> g_handler;
QSocketNotifier *g_notifier = nullptr;

// Only what is safe inside a signal handler (on whichever thread it lands):
// the flag, and one byte into the pipe.
void signalled(int)
{
    const int saved = errno;
    g_signalled.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

// Empties the pipe; true when a byte was waiting.
bool drain()
{
    bool any = false;
    char bytes[16];
    while (g_pipe[0] >= 0 && ::read(g_pipe[0], bytes, sizeof bytes) > 0)
        any = true;
    return any;
}

void runHandler()
{
    g_handled = true;
    if (g_handler)
        g_handler();
}

void attachNotifier()
{
    if (g_notifier || g_pipe[0] < 0 || !QCoreApplication::instance())
        return;
    g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_notifier, &QObject::destroyed, [] { g_notifier = nullptr; });
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [] {
        if (drain())
            runHandler();
    });
}

} // namespace

void catchSessionEnd()
{
    if (g_pipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return; // the signals keep their default: the process ends at once
    }
    struct sigaction action {};
    action.sa_handler = signalled;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

void onSessionEnd(std::function<void()> handler)
{
    g_handler = std::move(handler);
    catchSessionEnd();
    // A byte already in the pipe wakes the notifier at the first events.
    attachNotifier();
}

bool sessionEndSignalled()
{
    return g_signalled.load();
}

void handlePendingSessionEnd()
{
    if (drain())
        runHandler();
}

bool sessionEndHandled()
{
    return g_handled;
}
