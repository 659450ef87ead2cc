/*
 * Keeps the single Activity that gates long actions. run() refuses with an informing box while
 * anything is busy; otherwise it marks the kind as running and clears it, with its stop hooks,
 * when the work returns. stop() marks the action stopped and calls the OnStop hooks registered on
 * that action's stack. set() and swapFill() emit changed on each change, and emit ended when the
 * program becomes free. Ended, or a window unblocked or hidden, queues a try of the one work left
 * by runWhenFree.
 */
#include "core/Activity.h"

#include "platform/Dialogs.h"
#include "platform/Sleep.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QWindow>

namespace {

struct Words
{
    const char *title;
    const char *what;
};

// How the box names what is running.
Words wordsFor(std::optional<LongKind> kind, bool stopped)
{
    if (!kind)
        return {"Sheet being drawn", "A sheet is being drawn."};
    switch (*kind) {
    case LongKind::Update:
        return {"Update running", stopped ? "A stopped stock update is ending." : "A stock update is running."};
    case LongKind::Report: return {"Report being written", "A report is being written."};
    case LongKind::Summary: return {"Summary being written", "The summary page is being written."};
    case LongKind::Export: return {"Export running", "The stock group is being exported."};
    case LongKind::Mail: return {"Mail being sent", "A mail is being sent."};
    case LongKind::VersionCheck: return {"Version check running", "The program is looking for a newer version."};
    case LongKind::Tip: return {"Tip being fetched", "The adviser's tip is being fetched."};
    }
    // Reached only when kind holds a value outside the enum's named cases, since each named case
    // returns.
    return {"Busy", "Another task is running."};
}

// A modal window is open (a program without windows has none).
bool modalWindowOpen()
{
    // The cast checks for a GUI application before asking for its modal window; with no
    // application object, or a core-only one, the answer is false.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::modalWindow();
}

} // namespace

Activity &activity()
{
    // Made on first call and never deleted, so it stays valid for anything that reaches it while
    // the program ends.
    static Activity *owner = new Activity; // lives as long as the program
    return *owner;
}

Activity::Activity()
{
    // The work waiting runs once nothing is under way any more.
    connect(this, &Activity::ended, this, &Activity::scheduleTry);
}

bool Activity::run(LongKind kind, const std::function<void()> &work)
{
    if (busy()) {
        refuse();
        return false;
    }
    set(kind, false);
    // The guard clears the hooks and the kind even when work throws, so a failed action does not
    // leave the program busy; set() then emits ended.
    const auto end = qScopeGuard([this] {
        m_stopHooks.clear();
        set(std::nullopt, false);
    });
    work();
    return true;
}

bool Activity::stop(LongKind kind)
{
    // Comparing the optional with kind gives false when nothing runs or another kind runs.
    if (m_running != kind || m_stopped)
        return false;
    set(kind, true);
    // The innermost first: what the action waits on now.
    const QList<const std::function<void()> *> hooks = m_stopHooks;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if (m_stopHooks.contains(*it))
            (**it)();
    return true;
}

void Activity::set(std::optional<LongKind> kind, bool stopped)
{
    const bool wasBusy = busy();
    m_running = kind;
    m_stopped = stopped;
    emit changed();
    // Only the busy-to-free edge emits ended: a stop, which keeps the kind, emits changed alone.
    if (wasBusy && !busy())
        emit ended();
}

SheetFill *Activity::swapFill(SheetFill *fill)
{
    SheetFill *const before = std::exchange(m_fill, fill);
    // Only a fill starting or ending is a change. With nested fills A then B, swapFill(B) returns
    // A and emits nothing, and swapFill(A) on B's end is silent too.
    if (bool(before) != bool(fill)) {
        emit changed();
        if (!busy())
            emit ended();
    }
    return before;
}

void Activity::refuse() const
{
    const Words words = wordsFor(m_running, m_stopped);
    QString text = QString::fromLatin1(words.what) + QStringLiteral(" Try again when it has ended");
    // For example: "A stock update is running. Try again when it has ended (or press Stop)."
    text += updateRunning() ? QStringLiteral(" (or press Stop).") : QStringLiteral(".");
    Inform(text, Msg::OKOnly + Msg::Information, QString::fromLatin1(words.title));
}

void Activity::runWhenFree(std::function<void()> work)
{
    m_waiting = std::move(work);
    // A modal window closing frees the program too: its windows say so.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    if (!busy() && !modalWindowOpen())
        tryWaiting();
}

void Activity::dropWaiting()
{
    m_waiting = nullptr;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool Activity::eventFilter(QObject *watched, QEvent *event)
{
    // Only window objects' unblock and hide events count, and the event always goes on to its
    // target.
    if ((event->type() == QEvent::WindowUnblocked || event->type() == QEvent::Hide) && watched->isWindowType())
        scheduleTry();
    return false;
}

void Activity::scheduleTry()
{
    // At most one try is queued, however many events arrive before it runs.
    if (!m_waiting || m_tryQueued)
        return;
    m_tryQueued = true;
    // From the event loop: the handler that freed the program has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_tryQueued = false;
            tryWaiting();
        },
        Qt::QueuedConnection);
}

void Activity::tryWaiting()
{
    if (!m_waiting)
        return;
    // Once the program is ending, the waiting work is dropped rather than run.
    if (programEnding()) {
        dropWaiting();
        return;
    }
    if (busy() || modalWindowOpen())
        return;
    // The work is moved out and dropped before it runs, so it may call runWhenFree itself and
    // leave a new work waiting.
    const std::function<void()> work = std::move(m_waiting);
    dropWaiting();
    work();
}

OnStop::OnStop(std::function<void()> end) : m_end(std::move(end))
{
    // Registers the address of its own m_end; OnStop cannot be copied, so that address holds until
    // the destructor removes it.
    activity().m_stopHooks.append(&m_end);
}

OnStop::~OnStop()
{
    activity().m_stopHooks.removeOne(&m_end);
}
