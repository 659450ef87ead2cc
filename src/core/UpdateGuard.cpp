/*
 * Guards changes to stock records while a batch update runs and tells the user why a change is
 * refused. The running state is read from activity() on every call, never cached. Callers either
 * ask refusedWhileUpdating before changing anything, or pass an Outcome to sayFailure after asking
 * an owner of the records.
 */
#include "core/UpdateGuard.h"

#include "core/Activity.h"
#include "platform/Dialogs.h"

bool updateRunning()
{
    return activity().updateRunning();
}

QString updateRunningMessage()
{
    return QStringLiteral("A stock update is running. Add or remove stocks and trades, or change the stock group, "
                          "when it has ended (or press Stop).");
}

bool refusedWhileUpdating()
{
    // With no run under way nothing is shown and the caller goes ahead.
    if (!updateRunning())
        return false;
    Inform(updateRunningMessage(), Msg::OKOnly + Msg::Information, QString::fromLatin1(UpdateRunningTitle));
    return true;
}

void sayFailure(const Outcome &outcome, const QString &title, const QString &more)
{
    switch (outcome.kind()) {
    case Outcome::Done: return;
    case Outcome::RunActive:
        Inform(outcome.why(), Msg::OKOnly + Msg::Information, QString::fromLatin1(UpdateRunningTitle));
        return;
    // Every kind other than Done and RunActive is a warning: the outcome's text with more
    // appended, under the caller's title.
    default: MsgBox(outcome.why() + more, Msg::OKOnly + Msg::Exclamation, title); return;
    }
}
