#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QLatin1StringView>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

// The width of a one-line text of plain letters (the Latin script, digits,
// punctuation, blanks, all in the font itself), told from the advances of
// its letters and the kerning of each pair of neighbours, each measured
// once at one kind of font, without laying the text out: the sum is what a
// layout of the text gives, to the 64th of a pixel, where the font only
// kerns pairs. A text that teaches a pair not yet seen is laid out once,
// and its glyphs show where the font puts one glyph for several letters
// (a ligature) or another form of a letter: pairs in such a place are
// doubtful, and a text that holds one has its width only within the width
// of those letters. Other texts (combining marks, right-to-left letters,
// letters the font lacks, tabs, line breaks) are left to a layout.
class LetterAdvances
{
public:
    // 64ths of a pixel: the sum, and how far a layout may be from it.
    struct Sum
    {
        qint64 width = 0;
        qint64 doubt = 0;
    };
    enum class Found {
        Sum,     // the sum, within its doubt
        Unknown, // a pair not yet seen: learn() from the text, then sum again
        Unfit,   // not told from its letters: lay the text out
    };

    // Ready for texts at this kind of font (the first use at the kind).
    void prepare(const QFont &font);
    Found sum(QStringView text, Sum &sum) { return sumOf(text.utf16(), text.size(), sum); }
    Found sum(QLatin1StringView text, Sum &sum)
    {
        return sumOf(reinterpret_cast<const uchar *>(text.data()), text.size(), sum);
    }
    // Lays the text out once and keeps what it shows of its pairs.
    void learn(QStringView text);
    // A layout disagreed with a sum the pairs gave as sure: no later text
    // is told from its letters at this kind of font.
    void distrust() { m_usable = false; }

    qsizetype size() const { return m_others.size() + m_otherPairs.size(); }
    void clear() { *this = LetterAdvances(); }

private:
    enum class Kind : quint8 { Unseen, Plain, Other };
    struct Letter
    {
        qint32 advance = 0; // 64ths of a pixel
        quint32 glyph = 0;
        Kind kind = Kind::Unseen;
        bool latin = false; // of the Latin script, not common to all
    };
    // A pair's kerning (64ths), or one of these.
    static constexpr qint16 UnseenPair = -32768, DoubtfulPair = -32767;
    static constexpr int Ascii = 96; // ' ' to DEL, kept in flat tables
    // A pair of those letters as one step of a sum, for texts of the common
    // letters alone (digits, signs: the low half) and for texts of the Latin
    // script (the high half): the first letter's advance and the pair's
    // kerning, or Open when the pair is not told (unseen, or doubtful).
    // Below 2^20 each, 1,024 steps of a half add up below 2^30: the halves
    // of a sum never run into each other.
    static constexpr quint64 StepValue = 0x000FFFFF, StepOpen = 1u << 29, StepDoubt = 1u << 30,
                             StepLatin = 1u << 31, StepValues = StepValue | StepValue << 32;

    // Looked up for every letter of every text: the kept ones inline.
    const Letter &letter(char16_t c)
    {
        if (char16_t(c - 32) < Ascii && m_ascii[c - 32].kind != Kind::Unseen)
            return m_ascii[c - 32];
        return firstSeen(c);
    }
    const Letter &firstSeen(char16_t c);
    qint16 kerning(char16_t a, char16_t b, bool latin);
    void setKerning(char16_t a, char16_t b, bool latin, qint16 kerning);
    // Letters of UTF-16 (char16_t) or Latin-1 (uchar).
    template <typename Letters>
    Found sumOf(const Letters *s, qsizetype n, Sum &sum);
    template <typename Letters>
    Found sumLetterByLetter(const Letters *s, qsizetype n, Sum &sum);

    bool m_prepared = false;
    bool m_usable = false;
    QFont m_font;
    QRawFont m_raw;
    std::optional<QFontMetricsF> m_metrics;
    std::array<Letter, Ascii> m_ascii{};
    QHash<char16_t, Letter> m_others;
    // Texts of the common letters alone (digits, signs) take the font's
    // default script's rules, others the Latin script's: kept apart.
    std::vector<quint64> m_steps; // [a][b]
    QHash<quint64, qint16> m_otherPairs; // by latin, a, b
};
