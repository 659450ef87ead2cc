#pragma once

// The program's start: refuses a second copy, shows the splash, runs the
// first-run set-up, reads the stock set and the portfolio and opens the main
// window; from then on a log-out (SIGTERM, SIGHUP) files the user's records
// and ends the program. A log-out before the main window opens ends every
// wait of the start at once and gives the start up: nothing of the user's has
// changed. Returns false when another copy already runs or the session ended
// (the windows of the start are gone and the lock is free; the caller ends at
// once).
bool Main();

// After the main loop has ended: a start that never reached the main window
// (a log-out or the close box while a first-run form was shown) lets its
// windows go and frees the lock.
void leaveMain();

// Releases what Main holds (the single-copy lock); for tests.
void resetMain();
