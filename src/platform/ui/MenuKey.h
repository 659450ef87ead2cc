#pragma once

class QKeyEvent;

// The keyboard's request for a control's popup menu: the Menu key, or
// Shift+F10.
bool isMenuKey(const QKeyEvent *event);
