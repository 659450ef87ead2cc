#include "platform/ui/LetterAdvances.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace {

// Longer texts are laid out (a layout shapes at most 4,096 letters as one).
constexpr qsizetype MostLetters = 1024;

// A letter laid out as itself in a left-to-right line of the Latin script
// or of the letters common to all scripts: not a mark that joins the one
// before it, not a control, not of a right-to-left or another script.
bool plainLetter(QChar c)
{
    if (c.isSurrogate())
        return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        break;
    default:
        return false;
    }
    return c.script() == QChar::Script_Latin || c.script() == QChar::Script_Common;
}

qint64 sixtyFourths(qreal pixels)
{
    return qRound64(pixels * 64);
}

} // namespace

void LetterAdvances::prepare(const QFont &font)
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_font = font;
    m_metrics.emplace(font);
    m_raw = QRawFont::fromFont(font);
    // Room added to every letter or blank, or letters set in another case,
    // are the layout's alone.
    const bool spaced = font.letterSpacingType() == QFont::PercentageSpacing
                            ? font.letterSpacing() != 0 && font.letterSpacing() != 100
                            : font.letterSpacing() != 0;
    m_usable = m_raw.isValid() && !spaced && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase;
    m_asciiPairs.assign(size_t(2 * Ascii * Ascii), UnseenPair);
}

const LetterAdvances::Letter &LetterAdvances::firstSeen(char16_t c)
{
    Letter &l = char16_t(c - 32) < Ascii ? m_ascii[c - 32] : m_others[c];
    if (l.kind != Kind::Unseen)
        return l;
    l.kind = Kind::Other;
    const QChar ch(c);
    if (!plainLetter(ch) || !m_raw.supportsCharacter(ch))
        return l;
    // Drawn as itself, a letter on its own takes its advance.
    const qreal advance = m_metrics->horizontalAdvance(ch);
    if (m_metrics->horizontalAdvance(QString(ch)) != advance)
        return l;
    l.advance = qint32(sixtyFourths(advance));
    l.glyph = m_raw.glyphIndexesForString(QString(ch)).value(0);
    l.latin = ch.script() == QChar::Script_Latin;
    l.kind = Kind::Plain;
    return l;
}

qint16 &LetterAdvances::otherPair(char16_t a, char16_t b, bool latin)
{
    const quint64 key = (quint64(latin) << 32) | (quint64(a) << 16) | b;
    auto it = m_otherPairs.find(key);
    if (it == m_otherPairs.end())
        it = m_otherPairs.insert(key, UnseenPair);
    return *it;
}

LetterAdvances::Found LetterAdvances::sum(QStringView text, Sum &sum)
{
    if (!m_usable || text.size() > MostLetters)
        return Found::Unfit;
    qint64 width = 0;
    bool latin = false;
    for (const QChar c : text) {
        const Letter &l = letter(c.unicode());
        if (l.kind != Kind::Plain)
            return Found::Unfit;
        width += l.advance;
        latin = latin || l.latin;
    }
    qint64 doubt = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const qint16 kerning = pair(text[i - 1].unicode(), text[i].unicode(), latin);
        if (kerning == UnseenPair)
            return Found::Unknown;
        if (kerning == DoubtfulPair)
            doubt += letter(text[i - 1].unicode()).advance + letter(text[i].unicode()).advance;
        else
            width += kerning;
    }
    sum = Sum{width, doubt};
    return Found::Sum;
}

void LetterAdvances::learn(QStringView text)
{
    const QString s = text.toString();
    const qsizetype n = s.size();
    bool latin = false;
    for (const QChar c : s)
        latin = latin || letter(c.unicode()).latin;
    QTextLayout layout(s, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QList<quint32> glyphs;
    QList<QPointF> at;
    if (runs.size() == 1) {
        glyphs = runs.front().glyphIndexes();
        at = runs.front().positions();
    }
    const qsizetype count = std::min(glyphs.size(), at.size());
    // Letters and glyphs side by side: where a glyph is not its letter's
    // own, the font draws some letters otherwise (joined, or in another
    // form) up to where the two meet again. A pair is told only where both
    // its letters stand as themselves, side by side.
    std::vector<qsizetype> glyphOf(size_t(n), -1);
    for (qsizetype i = 0, g = 0; i < n;) {
        if (g < count && glyphs[g] == letter(s[i].unicode()).glyph) {
            glyphOf[size_t(i)] = g++;
            ++i;
            continue;
        }
        qsizetype letters = n - i, skipped = 0; // not met again: the rest
        for (qsizetype span = 1; span <= 8 && letters == n - i; ++span)
            for (qsizetype d = 1; d <= span; ++d)
                if (i + d < n && g + span - d < count && glyphs[g + span - d] == letter(s[i + d].unicode()).glyph) {
                    letters = d;
                    skipped = span - d;
                    break;
                }
        i += letters;
        g += skipped;
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        qint16 &kerning = pair(s[i].unicode(), s[i + 1].unicode(), latin);
        const qsizetype g = glyphOf[size_t(i)];
        if (kerning == DoubtfulPair)
            continue;
        if (g < 0 || glyphOf[size_t(i + 1)] != g + 1) {
            kerning = DoubtfulPair;
            continue;
        }
        const qint64 seen = sixtyFourths(at[g + 1].x() - at[g].x()) - letter(s[i].unicode()).advance;
        // A pair kerned otherwise than before is kerned by what stands around it.
        if (seen <= DoubtfulPair || seen > 32767 || (kerning != UnseenPair && kerning != seen))
            kerning = DoubtfulPair;
        else
            kerning = qint16(seen);
    }
}
