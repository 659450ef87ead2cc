#include "app/MainLoop.h"

#include "app/Main.h"
#include "platform/SessionEnd.h"
#include "platform/ui/WindowDisposal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {
// Windows of the start-up chain hand over to each other (a form closes, the
// next one opens), so the program cannot end when "the last window" closes.
// It ends when no window has been visible for two checks in a row instead:
// the user closed the first-run forms by their close box.
void quitWhenNoWindowIsLeft(QApplication &app)
{
    auto *timer = new QTimer(&app);
    auto idleTicks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, &app, [idleTicks] {
        bool visible = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            visible = visible || w->isVisible();
        *idleTicks = visible ? 0 : *idleTicks + 1;
        if (*idleTicks >= 2)
            QApplication::quit();
    });
    timer->start(2000);
}
} // namespace

int runMainLoop(QApplication &app)
{
    quitWhenNoWindowIsLeft(app);
    // From here on a window is deleted only from the main loop itself.
    setOutermostLoopLevel(1);
    // A log-out handled before the main loop runs asked a loop that was not
    // running to end: the program ends without it. One that came since is
    // handled here, as the loop would have handled it.
    handlePendingSessionEnd();
    const int code = sessionEndHandled() ? 0 : app.exec();
    // Windows closed before a loop that never ran (the splash, say) were
    // waiting for it: they go now.
    deleteDisposedWindows();
    leaveMain();
    return code;
}
