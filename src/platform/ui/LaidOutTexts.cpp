#include "platform/ui/LaidOutTexts.h"

#include <QPainter>
#include <QTransform>

namespace {

// A view that shows sheet after sheet starts again past this many texts,
// so that a long session does not keep every text it showed.
constexpr qsizetype MostKept = 20000;

quint64 g_forgotten = 0;

} // namespace

void LaidOutTexts::forgetAll()
{
    ++g_forgotten;
}

const QStaticText &LaidOutTexts::laidOut(const QString &text, const QFont &font)
{
    if (m_kept > MostKept || m_forgotten != g_forgotten) {
        m_texts.clear();
        m_kept = 0;
        m_forgotten = g_forgotten;
    }
    QHash<TextKey, QStaticText> &texts = m_texts[font];
    const TextKey key{text};
    auto it = texts.constFind(key);
    if (it == texts.constEnd()) {
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), font);
        it = texts.insert(key, laid);
        ++m_kept;
    }
    return *it;
}

void LaidOutTexts::draw(QPainter &p, const QRect &rect, int flags, const QString &text, const QFont &font)
{
    if ((flags & Qt::TextWordWrap) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\t'))
        || !p.transform().isIdentity()) {
        p.drawText(rect, flags, text);
        return;
    }
    const QStaticText &laid = laidOut(text, font);
    const QSizeF size = laid.size();
    qreal x = rect.x(), y = rect.y();
    if (flags & Qt::AlignRight)
        x += rect.width() - size.width();
    else if (flags & Qt::AlignHCenter)
        x += (rect.width() - size.width()) / 2;
    if (flags & Qt::AlignBottom)
        y += rect.height() - size.height();
    else if (flags & Qt::AlignVCenter)
        y += (rect.height() - size.height()) / 2;
    // Clipped to its cell where it does not fit, as drawText clips.
    const bool clip = size.width() > rect.width() || size.height() > rect.height();
    if (clip) {
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
    }
    p.drawStaticText(QPointF(x, y), laid);
    if (clip)
        p.restore();
}
