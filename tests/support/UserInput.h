#pragma once

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

// What a user does with the mouse and the keys, as the window tests do it.
// (Header only: the tests that use it link the widgets themselves.)

// A click into the field, Ctrl+A, then the text over what it held.
inline void typeInto(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The pointer onto the control, then a click.
inline void clickOn(QWidget *control, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseMove(control);
    QTest::mouseClick(control, button);
}

// A click on the open menu's item.
inline void pick(QMenu *menu, const char *item)
{
    QTRY_VERIFY(menu->isVisible());
    for (QAction *a : menu->actions())
        if (a->text() == QLatin1String(item)) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
        }
    QFAIL(item);
}
