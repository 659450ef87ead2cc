#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

// Moves a top-level window to topLeft (screen coordinates), then back onto
// the screen that holds that point as far as needed for the whole window to
// be seen; a window larger than the screen keeps its top-left corner on it.
void placeOnScreen(QWidget *window, QPoint topLeft);

// A window the main window owns that looks and acts as a plain one: of the
// dialog kind, since only so is the window system told its owner (it stays
// above the main window), with a plain window's buttons.
inline constexpr Qt::WindowFlags OwnedWindowFlags =
    Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
