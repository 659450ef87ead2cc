#pragma once

class QApplication;

// After Main has opened the program's windows: the main loop, then what the
// start leaves to let go. The program ends when no window has been visible
// for two checks in a row. A log-out handled before the loop runs (its
// handler asked a loop that was not running yet to end) or still waiting to
// be handled ends the program without entering the loop. Returns the
// program's exit code.
int runMainLoop(QApplication &app);
