#pragma once

#include <QObject>

#include <functional>
#include <optional>

// What the program is doing, held in one place: the long action under way
// (an Update, a report, a mail ...), whether the user stopped it, and the
// sheet being drawn. Every reader asks here, so all of them agree at any
// moment, the one after a Stop included.
//
// A long action is one that waits (for a page, a mail server, the writing
// of a report) and lets pending events run meanwhile: whatever starts among
// those events runs inside that wait and holds it until it has ended
// itself. So a long action runs here for its whole length, through run(),
// and one asked for while another is under way (stopped or not), or while
// a sheet is being drawn (a fill's yield), does not begin: the user is told
// what is running, in a box that only informs, and asks again when it has
// ended. What never waits (connecting to the news server, starting the
// upgrade's transfer, a sheet fill, the copy to the clipboard) is no long
// action and is not gated. Only the timer's Update, which nobody asked for
// at that moment, waits its turn (runWhenFree).

enum class LongKind { Update, Report, Summary, Export, Mail, VersionCheck, Tip };

class SheetFill;

class Activity : public QObject
{
    Q_OBJECT

public:
    // Runs work as a long action of this kind, to its end, when nothing is
    // under way; otherwise says in a box what runs and runs nothing. True
    // when work ran.
    bool run(LongKind kind, const std::function<void()> &work);

    // Runs work once nothing is under way and no window is modal: at once
    // when that is so now, otherwise from the event loop once the action
    // under way has ended or the window has closed. One work waits at a
    // time: a newer one takes the place of the one waiting.
    void runWhenFree(std::function<void()> work);
    // The work waiting is not run.
    void dropWaiting();
    bool waiting() const { return bool(m_waiting); }

    // Stops the action of this kind under way: what it waits on ends at
    // once (its OnStop hooks run), and it starts nothing more. It is under
    // way until its work has returned. False when none runs, or it was
    // stopped already.
    bool stop(LongKind kind);

    // A long action is under way (stopped or not), or a sheet is being
    // drawn: no other long action can begin now.
    bool busy() const { return m_running || m_fill; }
    // The long action under way, stopped or not.
    std::optional<LongKind> running() const { return m_running; }
    // An Update is under way and not stopped: it holds the records.
    bool updateRunning() const { return m_running == LongKind::Update && !m_stopped; }
    // The fill being drawn now (nullptr: none).
    SheetFill *runningFill() const { return m_fill; }

signals:
    // What runs changed: an action began, was stopped or ended, a fill
    // began or ended. Windows enable their controls by it.
    void changed();
    // Nothing is under way any more: the work waiting runs.
    void ended();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend Activity &activity();
    friend class SheetFill;
    friend class OnStop;
    friend struct OwnerReset;
    Activity();

    // Makes fill the one being drawn; answers the one it interrupted.
    SheetFill *swapFill(SheetFill *fill);
    void set(std::optional<LongKind> kind, bool stopped);
    void refuse() const;
    // The work waiting runs, when the program is free, from the event loop.
    void tryWaiting();
    void scheduleTry();

    std::optional<LongKind> m_running;
    bool m_stopped = false;
    SheetFill *m_fill = nullptr;
    // What the action under way waits on, ended by stop() (innermost last).
    QList<const std::function<void()> *> m_stopHooks;
    std::function<void()> m_waiting;
    bool m_tryQueued = false;
};

// The one owner.
Activity &activity();

// While it lives, stopping the action under way calls end (the exchange or
// transfer it waits on ends at once). Made on the stack of that action.
class OnStop
{
public:
    explicit OnStop(std::function<void()> end);
    ~OnStop();
    OnStop(const OnStop &) = delete;
    OnStop &operator=(const OnStop &) = delete;

private:
    std::function<void()> m_end;
};
