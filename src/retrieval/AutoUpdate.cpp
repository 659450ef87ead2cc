#include "retrieval/AutoUpdate.h"

#include "core/Activity.h"
#include "core/MainWindow.h"
#include "core/SharedState.h"

short TimerCount = 0;

QString autoUpdateCaption(short interval, short count)
{
    return QStringLiteral("   Update Every: ") + QString::number(interval) + QStringLiteral(" Mintues, ")
           + QStringLiteral(" ") + QStringLiteral("Remain: ") + QString::number(interval - count)
           + QStringLiteral(" Mintues.");
}

namespace {
void showCountdown()
{
    if (MainWindow *w = mainWindow())
        w->setCaption(BaseCaption + autoUpdateCaption(UpdateInterval, TimerCount));
}
} // namespace

void AutoUpdateTick(const std::function<bool()> &checkConnection, const std::function<void()> &pressUpdate)
{
    if (UpdateInterval == 0)
        return;
    if (activity().updateRunning() || activity().waiting()) {
        // Minutes spent in a run, or waiting for one to begin, are given back.
        TimerCount = TimerCount > 1 ? short(TimerCount - 1) : short(0);
        return;
    }
    ++TimerCount;
    if (TimerCount >= UpdateInterval) {
        TimerCount = 0;
        if (!checkConnection || !checkConnection())
            return;
        // Not under a modal window (the set editor, a trade, a question:
        // the run would change the records it is about), nor inside another
        // action's wait (it would hold that wait to its own end): the run
        // waits its turn. The interval of this tick: a run that waited past
        // a change of the settings is not the run they ask for any more.
        const short interval = UpdateInterval;
        activity().runWhenFree([interval, pressUpdate] {
            if (UpdateInterval != interval)
                return;
            if (pressUpdate)
                pressUpdate();
            showCountdown();
        });
        return;
    }
    showCountdown();
}

void setUpdateInterval(short minutes)
{
    if (minutes != UpdateInterval)
        activity().dropWaiting();
    UpdateInterval = minutes;
}
