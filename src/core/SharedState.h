#pragma once

#include "core/Selection.h"

#include <QString>

// State shared by the main window, the sheets and the dialogs. The chosen
// stock and sheet (CurSymbol, CurType) are the selection's (Selection.h).

// Minutes between automatic updates (0 = manual), from "AutoUpdate".
extern short UpdateInterval;
// 1 ascending or 2 descending (0 before the first sort, so that it sorts
// ascending); toggled by a double click on a grid.
extern short SortOrder;
// The display settings "Fractions" and "Volume" as last read.
extern QString ShowFractions;
extern QString ShowVolume;

// Back to the values at program start (for tests).
void resetSharedState();
