#pragma once

#include <QRect>

class QPoint;
class QString;
class QWidget;

// Shows a tool tip whose words may come from outside (a status line, a
// server's reply, a page's text) as the text they are: QToolTip reads a
// text that looks like markup as rich text (bold, pictures, links), so
// such a text is shown escaped.
void showPlainToolTip(const QPoint &at, const QString &text, QWidget *over, const QRect &rect = QRect());
