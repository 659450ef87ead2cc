/*
 * Recognises the keyboard's menu request; only the keypad flag is ignored, so Ctrl+Menu does not
 * count.
 */
#include "platform/ui/MenuKey.h"

#include <QKeyEvent>

bool isMenuKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
           || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}
