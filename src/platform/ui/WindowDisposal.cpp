#include "platform/ui/WindowDisposal.h"

#include "platform/Sleep.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

const char *const DisposedProperty = "bwDisposed";
int g_outermostLoop = 0;
QList<QPointer<QWidget>> g_awaiting;
bool g_flushQueued = false;

bool noHandlerOnStack()
{
    return yieldDepth() == 0 && QThread::currentThread()->loopLevel() <= g_outermostLoop;
}

void queueFlush(int delay);

// From the event loop: with no handler below, the windows go.
void flush()
{
    g_flushQueued = false;
    if (!noHandlerOnStack()) {
        queueFlush(20); // a modal box or a wait is open: once it has closed
        return;
    }
    const QList<QPointer<QWidget>> windows = std::exchange(g_awaiting, {});
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
}

void queueFlush(int delay)
{
    if (g_flushQueued || g_awaiting.isEmpty() || !QCoreApplication::instance())
        return;
    g_flushQueued = true;
    QTimer::singleShot(delay, QCoreApplication::instance(), flush);
}

void installHook()
{
    static const bool installed = [] {
        setYieldsEndedHook([] { queueFlush(0); });
        return true;
    }();
    Q_UNUSED(installed);
}

// Disposes of its window once a close has been accepted and has hidden it
// (the close hides the window right after it was accepted).
class CloseWatch : public QObject
{
public:
    explicit CloseWatch(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Close) {
            m_closing = true;
            // A close of a window already hidden hides nothing.
            QTimer::singleShot(0, this, [this] {
                if (std::exchange(m_closing, false) && !m_window->isVisible())
                    disposeWindow(m_window);
            });
        } else if (event->type() == QEvent::Hide && std::exchange(m_closing, false)) {
            disposeWindow(m_window);
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_closing = false;
};

} // namespace

void disposeWindow(QWidget *window)
{
    if (!window)
        return;
    installHook();
    window->setProperty(DisposedProperty, true);
    window->hide();
    if (!g_awaiting.contains(window))
        g_awaiting.append(window);
    queueFlush(0);
}

bool isDisposed(const QWidget *window)
{
    return window && window->property(DisposedProperty).toBool();
}

void disposeOnClose(QWidget *window)
{
    if (window)
        new CloseWatch(window);
}

void setOutermostLoopLevel(int level)
{
    g_outermostLoop = level;
}

int windowsAwaitingDeletion()
{
    g_awaiting.removeAll(QPointer<QWidget>());
    return int(g_awaiting.size());
}

void deleteDisposedWindows()
{
    if (noHandlerOnStack())
        flush();
}
