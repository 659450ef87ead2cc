#pragma once

// Shared by the start-up benchmark and its floor (Qt only, so that the
// floor links nothing of the program): once a window that `wanted` picks
// has painted, `then` runs (by default: says "painted" and ends the process
// at once, so that a count of the process ends at the first paint).

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<bool(QWidget *)> wanted, std::function<void()> then = nullptr)
        : m_wanted(std::move(wanted)), m_then(std::move(then))
    {
        if (!m_then)
            m_then = [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            };
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_seen) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && m_wanted(w->window())) {
                m_seen = true;
                // Once this paint is done, ahead of anything the program
                // queued meanwhile for after it.
                QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
            }
        }
        return false;
    }

protected:
    void customEvent(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            m_then();
    }

private:
    std::function<bool(QWidget *)> m_wanted;
    std::function<void()> m_then;
    bool m_seen = false;
};
