#include "core/UpdateGuard.h"

#include "platform/Dialogs.h"

namespace {
bool g_updateRunning = false;
} // namespace

void setUpdateRunning(bool running)
{
    g_updateRunning = running;
}

bool updateRunning()
{
    return g_updateRunning;
}

QString updateRunningMessage()
{
    return QStringLiteral("A stock update is running. Add or remove stocks and trades, or change the stock group, "
                          "when it has ended (or press Stop).");
}

bool refusedWhileUpdating()
{
    if (!g_updateRunning)
        return false;
    MsgBox(updateRunningMessage(), Msg::OKOnly + Msg::Information, QString::fromLatin1(UpdateRunningTitle));
    return true;
}

void sayFailure(const Outcome &outcome, const QString &title, const QString &more)
{
    switch (outcome.kind()) {
    case Outcome::Done: return;
    case Outcome::RunActive:
        MsgBox(outcome.why(), Msg::OKOnly + Msg::Information, QString::fromLatin1(UpdateRunningTitle));
        return;
    default: MsgBox(outcome.why() + more, Msg::OKOnly + Msg::Exclamation, title); return;
    }
}
