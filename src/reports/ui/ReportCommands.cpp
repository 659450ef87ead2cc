/*
 * Maps the Reports menu items onto two shared commands: item 0 runs the HTML report of a sheet and
 * stock, and items 1 to 16 run an export whose index travels zero-based.
 */
#include "reports/ui/ReportCommands.h"

#include "core/ui/CommandActions.h"
#include "reports/Reports.h"

void defineReportCommands()
{
    commands().define(Command::HtmlReport, nullptr,
                      [](const CommandArg &arg) { RunReportCommand(0, arg.sheet, arg.symbol); });
    // The one is added back here, so export item 5 is triggered as index 4 and runs as
    // RunReportCommand(5).
    commands().define(Command::Export, nullptr,
                      [](const CommandArg &arg) { RunReportCommand(arg.index + 1, QString(), QString()); });
}

void triggerReportCommand(int index, const QString &sheetKey, const QString &symbol)
{
    if (index == 0)
        commands().trigger(Command::HtmlReport, {0, sheetKey, symbol});
    else if (index >= 1 && index <= 16)
        commands().trigger(Command::Export, {index - 1, QString(), QString()});
}
