#pragma once

#include "platform/ui/TextKey.h"

#include <QFont>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <QString>

class QPainter;

// The cell texts a grid view paints, each laid out once at its font and
// kept: a later paint of the same text (a scroll, a repaint, the next fill
// showing it again) draws the kept layout instead of laying the text out
// again. Texts of one line without tabs that do not wrap; others are drawn as
// before.
class LaidOutTexts
{
public:
    // Draws text in rect as QPainter::drawText(rect, flags, text) does, at
    // the painter's font (font).
    void draw(QPainter &p, const QRect &rect, int flags, const QString &text, const QFont &font);
    // Every kept layout forgotten, in every view (for benchmarks that count
    // a sheet as the first to show its texts).
    static void forgetAll();

private:
    const QStaticText &laidOut(const QString &text, const QFont &font);

    QHash<QFont, QHash<TextKey, QStaticText>> m_texts;
    qsizetype m_kept = 0;
    quint64 m_forgotten = 0; // forgetAll's count when these were laid out
};
