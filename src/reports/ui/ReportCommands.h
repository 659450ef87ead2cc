#pragma once

#include <QString>

// The report commands of the Reports menus (the main window's and each zoom
// window's): item 0 writes the HTML report of a sheet, items 1 to 16 export
// the set in format item - 1. Given their work once, however many menus
// offer them.
void defineReportCommands();
// Item index of a Reports menu chosen, for the sheet and stock the menu is about.
void triggerReportCommand(int index, const QString &sheetKey, const QString &symbol);
