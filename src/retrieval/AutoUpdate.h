#pragma once

#include <QString>
#include <functional>

// Minutes counted since the last automatic run.
extern short TimerCount;

// One tick (a minute) of the auto-update timer; pressUpdate presses the
// toolbar's Update button (or has it pressed once the user is free to
// use it), which runs a whole update and returns after it.
void AutoUpdateTick(const std::function<bool()> &checkConnection, const std::function<void()> &pressUpdate);

// The caption's countdown text after the base caption.
QString autoUpdateCaption(short interval, short count);
