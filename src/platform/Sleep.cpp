/*
 * Keeps the program's waiting state in file-level variables: how deeply yields are nested, whether
 * the program is ending, and two hooks that can be replaced. PaintedSleep and DoEvents both run
 * events inside a YieldScope. When the outermost scope ends, the yields-ended hook runs. An
 * installed sleep handler takes the whole wait in place of the real one.
 */
#include "platform/Sleep.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {
bool g_programEnding = false;
int g_yieldDepth = 0;

std::function<void()> &yieldsEnded()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void(int)> &handler()
{
    static std::function<void(int)> h;
    return h;
}
} // namespace

void PaintedSleep(int milliseconds)
{
    // The replacement also gets zero and negative waits and is still called while the program
    // ends, so a test sees every wait that was asked for.
    if (handler()) {
        handler()(milliseconds);
        return;
    }
    if (milliseconds <= 0 || g_programEnding)
        return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const YieldScope yielding;
    // Input events stay queued until the timer quits the loop; paint and timer events run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void setSleepHandler(std::function<void(int)> h)
{
    handler() = std::move(h);
}

void DoEvents()
{
    const YieldScope yielding;
    QCoreApplication::processEvents();
}

YieldScope::YieldScope()
{
    ++g_yieldDepth;
}

YieldScope::~YieldScope()
{
    if (--g_yieldDepth == 0 && yieldsEnded())
        yieldsEnded()();
}

int yieldDepth()
{
    return g_yieldDepth;
}

void setYieldsEndedHook(std::function<void()> hook)
{
    yieldsEnded() = std::move(hook);
}

void setProgramEnding(bool ending)
{
    g_programEnding = ending;
}

bool programEnding()
{
    return g_programEnding;
}
