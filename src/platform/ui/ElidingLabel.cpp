/*
 * A single-line label that draws its text cut to the room it has, with an ellipsis on the right,
 * and shows the whole text as a plain tool tip only while it is cut. Both size hints report zero
 * width, so a long text never widens the layout.
 */
#include "platform/ui/ElidingLabel.h"

#include "platform/ui/PlainToolTip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Ignored lets the layout give any width, and the zero-width hints are never a lower bound.
    // Fixed keeps the label one line tall.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QRect ElidingLabel::textRect() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

bool ElidingLabel::isCut() const
{
    return fontMetrics().horizontalAdvance(text()) > textRect().width();
}

QSize ElidingLabel::minimumSizeHint() const
{
    // As tall as a line; as narrow as the layout likes.
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize ElidingLabel::sizeHint() const
{
    return QSize(0, QLabel::sizeHint().height());
}

bool ElidingLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && isCut()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        showPlainToolTip(help->globalPos(), text(), this, rect());
        return true;
    }
    return QLabel::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event); // the frame; the text is drawn here, cut to the room
    QPainter painter(this);
    const QRect room = textRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), shown,
                          foregroundRole());
}
