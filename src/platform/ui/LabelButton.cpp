/*
 * Gives a label keyboard use: the constructor lets Tab reach it, keyPressEvent turns an unmodified
 * Space, Return or Enter into pressedByKey, and paintEvent draws a dotted frame in the highlight
 * colour round the text while it has the focus.
 */
#include "platform/ui/LabelButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

LabelButton::LabelButton(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // TabFocus alone, so Tab reaches the label but a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void LabelButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // Only the keypad flag is ignored, so keypad Enter still presses, while Shift+Space or
    // Ctrl+Return go on to QLabel.
    if (!press || (event->modifiers() & ~Qt::KeypadModifier)) {
        QLabel::keyPressEvent(event);
        return;
    }
    // Taken here, so that Enter does not reach the window's default button.
    event->accept();
    // A held key repeats; only its first press emits, so one hold is one press.
    if (!event->isAutoRepeat())
        emit pressedByKey();
}

void LabelButton::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    QPen dotted(palette().color(QPalette::Highlight));
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    const QRect text = style()->itemTextRect(fontMetrics(), contentsRect(), int(alignment()), isEnabled(), this->text());
    // The frame is widened 2 pixels left and 1 right of the text, then cut to the widget's last
    // pixel row and column so it never runs outside.
    p.drawRect(text.adjusted(-2, 0, 1, -1) & rect().adjusted(0, 0, -1, -1));
}
