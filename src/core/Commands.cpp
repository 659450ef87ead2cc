/*
 * Answers whether commands take clicks, and the Update caption, from activity() alone, and maps
 * button and label indices onto the enum's order.
 */
#include "core/Commands.h"

#include "core/Activity.h"

bool commandEnabled(Command id)
{
    switch (id) {
    case Command::Stocks: return !activity().updateRunning();
    case Command::SendMail:
    case Command::SubmitSupport:
    case Command::GenerateSummary:
    case Command::CheckUpgrade:
    case Command::FreeTip: return !activity().busy();
    default: return true;
    }
}

QString commandText(Command id)
{
    if (id == Command::Update)
        return activity().updateRunning() ? QStringLiteral("Stop") : QStringLiteral("Update");
    return QString();
}

Command toolbarCommand(int i)
{
    // Indices are clamped: -1 gives Update, 9 gives Setting, the last toolbar button.
    return Command(int(Command::Update) + qBound(0, i, 6));
}

Command labelCommand(int i)
{
    // Start plus 5 is Reports, the last label.
    return Command(int(Command::Start) + qBound(0, i, 5));
}
