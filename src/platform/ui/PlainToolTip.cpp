/*
 * Shows a tool tip, escaping any text Qt would take for markup so that it appears exactly as
 * written.
 */
#include "platform/ui/PlainToolTip.h"

#include <QTextDocument>
#include <QToolTip>

void showPlainToolTip(const QPoint &at, const QString &text, QWidget *over, const QRect &rect)
{
    QToolTip::showText(at, Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text,
                       over, rect);
}
