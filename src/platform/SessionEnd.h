#pragma once

#include <functional>

// The desktop ending the session (a log-out, a shut-down of the machine)
// sends SIGTERM or SIGHUP; Ctrl+C in the terminal that started the program
// sends SIGINT. None ends the process where it stands: the signal is
// noted, and the handler runs from the event loop, as any other event; it
// files what must be kept and ends the program.

// Catches the three signals from now on. main() calls it first thing, before the
// application object exists: a signal that comes before there is an event
// loop to run the handler is kept, not lost.
void catchSessionEnd();
// Sets the handler (catching the signals if that is not done yet). With the
// application object made, the event loop runs it when a signal comes, or
// came already.
void onSessionEnd(std::function<void()> handler);
// A signal has come since the catching began (handled or not). Safe from
// any thread.
bool sessionEndSignalled();
// Runs the handler now for a signal that came but has not been handled
// yet (no event loop has run since); nothing otherwise.
void handlePendingSessionEnd();
// The handler has run.
bool sessionEndHandled();
