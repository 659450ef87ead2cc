#pragma once

// What sheet_fill counts a fill with: the paints of a widget, and the
// window's timers held while a fill is counted.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace bench {

// Counts the paints of a widget.
class PaintCount : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// While a fill and its floor are counted no timer runs, so that a count
// does not follow how long it lasts under callgrind (which runs a fill
// some 50 times slower): no ticker step, no status text or frame held for
// the end of its 40 ms. A QTimer is stopped at its first tick and started
// again when the count ends; a tick of another object's timer is held back.
// Work handed to the next pass of events (a timer of no interval) runs. It
// is set going a little before the count, so that the short timers
// (the ticker's 30 ms step, the frames) are stopped before it starts.
class ClockStop : public QObject
{
public:
    int ticks = 0;  // ticks held back inside counts
    int stray = 0;  // paints inside counts of a window other than the one counted

    void start()
    {
        qApp->installEventFilter(this);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The window whose fill (or floor) is counted from now on; none: no count.
    void counting(const QWidget *window) { m_counted = window; }

    void end()
    {
        m_counted = nullptr;
        qApp->removeEventFilter(this);
        for (const QPointer<QTimer> &t : std::as_const(m_stopped))
            if (t)
                t->start();
        m_stopped.clear();
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            stray += m_counted && o->isWidgetType() && static_cast<QWidget *>(o)->window() != m_counted;
            return false;
        }
        if (e->type() != QEvent::Timer)
            return false;
        if (auto *t = qobject_cast<QTimer *>(o)) {
            if (t->interval() == 0)
                return false;
            t->stop();
            m_stopped << t;
        } else {
            const int id = static_cast<QTimerEvent *>(e)->timerId();
            const QList<QAbstractEventDispatcher::TimerInfo> timers =
                QAbstractEventDispatcher::instance()->registeredTimers(o);
            if (std::none_of(timers.cbegin(), timers.cend(),
                             [id](const auto &info) { return info.timerId == id && info.interval > 0; }))
                return false;
        }
        ticks += m_counted != nullptr;
        return true;
    }

private:
    const QWidget *m_counted = nullptr;
    QList<QPointer<QTimer>> m_stopped;
};

} // namespace bench
