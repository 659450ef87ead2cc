#pragma once

#include "platform/ui/LetterAdvances.h"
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
    int widest(QAnyStringView text) { return measure(text).width; }
    struct Measure
    {
        int width = 0;       // the widest line, pixels
        bool breaks = false; // the text holds a CR or a LF
    };
    // (The text is copied only when it is measured for the first time.)
    const Measure &measure(QAnyStringView text);
    // The least and the most measure() can give a text, told from its
    // letters' advances where they can tell it (low == high: the width),
    // else measured; laidOut when the text was measured.
    struct Bounds
    {
        int low = 0;
        int high = 0;
        bool breaks = false;
        bool laidOut = false;
    };
    Bounds bounds(QAnyStringView text);
    // Whether measure() gives a text the width its letters gave it; when
    // it does not, no later text is told from its letters at this kind of
    // font.
    bool confirm(QAnyStringView text, int width);
    // A one-line text's width as the sum of its characters' widths, each
    // character measured once at this kind of font: for many short texts
    // (a set's symbols) where the pair kerning of the whole text is not
    // worth a measure of each.
    int fromCharacters(QStringView text);
    // The height of a cell's text laid out in room pixels: wrapped at its
    // blanks (wraps) or broken at its own line breaks only. Kept like the
    // widths.
    int height(QAnyStringView text, int room, bool wraps);
    // Off, every text is measured, none told from its letters: what their
    // sums are held to. On by default.
    static void tellFromLetters(bool on);
    // Every kept measure forgotten, at every font (for benchmarks that
    // count a sheet as the first to show its texts).
    static void forgetAll();
    // Every kept text forgotten, at every font (the characters' widths
    // stay): a grid view's texts go when its grid is cleared.
    static void forgetTexts();
    // The texts kept, at every font.
    static qsizetype keptTexts();

private:
    LetterAdvances::Found sum(QAnyStringView text, LetterAdvances::Sum &sum);

    QFontMetrics m_metrics;
    QHash<TextKey, Measure> *m_known;
    QHash<char16_t, int> *m_characters;
    LetterAdvances *m_letters;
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
