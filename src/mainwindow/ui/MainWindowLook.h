#pragma once

#include "platform/ui/MadeOnUse.h"

#include <QColor>

class QWidget;
class frmMain;

// The parts of the main window that its first paint does not show (menus,
// their items, the tray's icon), held by the rooms that own them and made
// by the window at once (frmMain::makeUnseenParts).
template <class T>
using Unseen = MadeOnUse<frmMain, T>;

// The main window's client area as designed, in twips; the rescaling keeps
// every control in proportion to it.
constexpr double DesignWidth = 9480;
constexpr double DesignHeight = 6375;

// Puts w where the design has it, in twips of the main window's screen.
void placeInTwips(const QWidget *window, QWidget *w, double left, double top, double width, double height);
// Pixels of the main window's screen in twips, and back.
double twipsOf(const QWidget *window, int pixels, bool vertical = false);
int pixelsOf(const QWidget *window, double twips, bool vertical = false);

// Text (or line) and ground colours, in the palette: a style sheet per
// control costs start-up time. Without a ground the parent's shows through.
void setColors(QWidget *w, const QColor &text, const QColor &ground = QColor());
