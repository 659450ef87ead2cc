#pragma once

#include <functional>

// The desktop ending the session (a log-out, a shut-down of the machine)
// sends SIGTERM or SIGHUP. From the call on, either signal runs the handler
// from the event loop, as any other event, instead of ending the process
// where it stands; the handler files what must be kept and ends the program.
void onSessionEnd(std::function<void()> handler);
