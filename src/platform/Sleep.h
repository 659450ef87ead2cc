#pragma once

#include <functional>

// A wait during which the windows on screen keep being painted while the
// user's input waits until it ends (the splash delay, the first-run pause:
// the splash shows its picture and progress, the program takes no clicks).
// Tests replace it to record waits instead of spending them.
void PaintedSleep(int milliseconds);
// Installs a replacement of the wait (an empty function restores the real one).
void setSleepHandler(std::function<void(int)> handler);

// Lets pending events run, as a long operation does between its steps.
void DoEvents();

// Marks code that lets events run for a while (a pass of DoEvents, a
// wait for the network, a modal box, an animation): while one is under
// way, handlers of the windows may be on the stack below it. Windows are
// deleted only when none is (platform/ui/WindowDisposal.h).
class YieldScope
{
public:
    YieldScope();
    ~YieldScope();
    YieldScope(const YieldScope &) = delete;
    YieldScope &operator=(const YieldScope &) = delete;
};
// How many yields are under way, one inside the other.
int yieldDepth();
// Called each time the outermost yield has ended.
void setYieldsEndedHook(std::function<void()> hook);

// The program is ending (the user quit): the event loop no longer waits for
// events, so every wait that runs it ends at once instead of spinning to
// its time limit, and a transfer under way is given up.
void setProgramEnding(bool ending);
bool programEnding();
