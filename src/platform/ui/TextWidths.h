#pragma once

#include "platform/ui/TextKey.h"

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
    int widest(const QString &text) { return measure(text).width; }
    struct Measure
    {
        int width = 0;       // the widest line, pixels
        bool breaks = false; // the text holds a CR or a LF
    };
    // (The text is copied only when it is measured for the first time.)
    const Measure &measure(QAnyStringView text);
    // A one-line text's width as the sum of its characters' widths, each
    // character measured once at this kind of font: for many short texts
    // (a set's symbols) where the pair kerning of the whole text is not
    // worth a measure of each.
    int fromCharacters(QStringView text);
    // The height of a cell's text laid out in room pixels: wrapped at its
    // blanks (wraps) or broken at its own line breaks only. Kept like the
    // widths.
    int height(QAnyStringView text, int room, bool wraps);
    // Every kept measure forgotten, at every font (for benchmarks that
    // count a sheet as the first to show its texts).
    static void forgetAll();
    // Every kept text forgotten, at every font (the characters' widths
    // stay): a grid view's texts go when its grid is cleared.
    static void forgetTexts();
    // The texts kept, at every font.
    static qsizetype keptTexts();

private:
    QFontMetrics m_metrics;
    QHash<TextKey, Measure> *m_known;
    QHash<char16_t, int> *m_characters;
    struct HeightKey
    {
        TextKey text;
        int room;
        bool wraps;
        friend bool operator==(const HeightKey &, const HeightKey &) noexcept = default;
        friend size_t qHash(const HeightKey &key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.text, key.room, key.wraps);
        }
    };
    QHash<HeightKey, int> *m_heights;
};
