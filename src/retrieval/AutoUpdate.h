#pragma once

#include <QString>
#include <functional>

// Minutes counted since the last automatic run.
extern short TimerCount;

// One tick (a minute) of the auto-update timer. When the interval has
// passed, pressUpdate presses the toolbar's Update button, which runs a
// whole update and returns after it; when the program is busy (another
// long action, a sheet being drawn, a modal window) the press waits until
// it is free. Either way the run counts as started at its tick: the minutes
// it waits and runs are not counted, and the caption's countdown is written
// after it, with the whole interval to go.
void AutoUpdateTick(const std::function<bool()> &checkConnection, const std::function<void()> &pressUpdate);

// The interval the settings chose (minutes, 0: manual). A run that waits
// for its turn is dropped when the interval changes, or is turned off;
// turned off, the caption shows no countdown.
void setUpdateInterval(short minutes);

// The caption's countdown text after the base caption.
QString autoUpdateCaption(short interval, short count);
