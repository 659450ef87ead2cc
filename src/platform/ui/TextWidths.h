#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

// The widest line of a cell's text as the grid view draws it, at one font:
// each text is measured once, and kept for every view and every later fill
// that shows it at a font of the same kind (family, size, weight, style).
class TextWidths
{
public:
    explicit TextWidths(const QFont &font);
    int widest(const QString &text);
    const QFontMetrics &metrics() const { return m_metrics; }

private:
    QFontMetrics m_metrics;
    QHash<QString, int> *m_known;
};
