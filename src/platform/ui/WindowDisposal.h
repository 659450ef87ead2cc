#pragma once

#include <QPointer>

class QWidget;

// How a window goes away. A window's own handler may let events run (a
// hover effect, the roll-up, a fetch), and a click handled inside that
// yield may unload the window: deleting it then would return the handler
// into a deleted object. So a window is never deleted where it is
// unloaded: it is hidden at once, and deleted once no handler is on the
// stack - no yield is under way and the event loop is back at its
// outermost level. Every window goes this way.

// Hides the window now and deletes it once that is safe. From that moment
// the window is gone for whoever opened it: its opener makes a new one.
void disposeWindow(QWidget *window);
// Whether the window was disposed of (hidden, awaiting its deletion).
bool isDisposed(const QWidget *window);
// The window an opener keeps, forgotten once it was disposed of.
template <class Form>
Form *liveWindow(QPointer<Form> &kept)
{
    if (kept && isDisposed(kept))
        kept.clear();
    return kept.data();
}
// In place of Qt::WA_DeleteOnClose: once a close has hidden the window,
// it is disposed of as above.
void disposeOnClose(QWidget *window);
// The level of the event loop that runs when nothing else does: 1 once
// the program runs its main loop (main() says so), 0 where events are
// driven from outside any loop (tests).
void setOutermostLoopLevel(int level);
// Windows hidden but not yet deleted (for tests).
int windowsAwaitingDeletion();
// Tests, from the test function (no handler on the stack): deletes the
// windows awaiting deletion now.
void deleteDisposedWindows();
