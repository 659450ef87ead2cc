#include "retrieval/AutoUpdate.h"

#include "core/Activity.h"
#include "core/MainWindow.h"
#include "core/SharedState.h"

short TimerCount = 0;

namespace {
const QLatin1String CountdownStart("   Update Every: ");

void showCountdown()
{
    // Updates turned off while a timed one ran: no countdown after it.
    if (MainWindow *w = mainWindow(); w && UpdateInterval != 0)
        w->setCaption(BaseCaption + autoUpdateCaption(UpdateInterval, TimerCount));
}

// The caption without its countdown once no update is timed; the status
// of a run under way stays.
void dropCountdown()
{
    MainWindow *w = mainWindow();
    if (w && w->caption().startsWith(BaseCaption + CountdownStart))
        w->setCaption(BaseCaption);
}
} // namespace

QString autoUpdateCaption(short interval, short count)
{
    return CountdownStart + QString::number(interval) + QStringLiteral(" Mintues, ")
           + QStringLiteral(" ") + QStringLiteral("Remain: ") + QString::number(interval - count)
           + QStringLiteral(" Mintues.");
}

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
    if (minutes == 0)
        dropCountdown();
}
