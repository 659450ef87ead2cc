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
    m_steps.assign(size_t(Ascii * Ascii), StepOpen | StepOpen << 32);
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
    l.advance = qint32(sixtyFourths(m_metrics->horizontalAdvance(ch)));
    l.glyph = m_raw.glyphIndexesForString(QString(ch)).value(0);
    l.latin = ch.script() == QChar::Script_Latin;
    l.kind = Kind::Plain;
    return l;
}

qint16 LetterAdvances::kerning(char16_t a, char16_t b, bool latin)
{
    if (char16_t(a - 32) < Ascii && char16_t(b - 32) < Ascii) {
        const quint64 step = m_steps[size_t(a - 32) * Ascii + (b - 32)] >> (latin ? 32 : 0);
        if (step & StepOpen)
            return step & StepDoubt ? DoubtfulPair : UnseenPair;
        return qint16(qint64(step & StepValue) - letter(a).advance);
    }
    return m_otherPairs.value((quint64(latin) << 32) | (quint64(a) << 16) | b, UnseenPair);
}

void LetterAdvances::setKerning(char16_t a, char16_t b, bool latin, qint16 kerning)
{
    if (char16_t(a - 32) < Ascii && char16_t(b - 32) < Ascii) {
        const Letter &first = letter(a);
        const qint64 value = first.advance + qint64(kerning);
        const quint64 lane = kerning == DoubtfulPair || value < 0 || quint64(value) > StepValue
            ? StepOpen | StepDoubt
            : quint64(value);
        quint64 &step = m_steps[size_t(a - 32) * Ascii + (b - 32)];
        const int shift = latin ? 32 : 0;
        step = (step & ~(quint64(0xFFFFFFFF) << shift)) | lane << shift;
        if (first.latin)
            step |= StepLatin | StepLatin << 32;
        return;
    }
    m_otherPairs.insert((quint64(latin) << 32) | (quint64(a) << 16) | b, kerning);
}

// Most texts: letters from ' ' to DEL whose every pair is told, one step a
// pair, in both kinds of text at once; the others letter by letter.
template <typename Letters>
LetterAdvances::Found LetterAdvances::sumOf(const Letters *s, qsizetype n, Sum &sum)
{
    if (!m_usable || n < 2 || n > MostLetters)
        return Found::Unfit; // a letter alone is measured once, as it is
    quint64 total = 0, marks = 0;
    qsizetype i = 1;
    for (unsigned a = s[0] - 32u; i < n && a < unsigned(Ascii); ++i) {
        const unsigned b = s[i] - 32u;
        if (b >= unsigned(Ascii))
            break;
        const quint64 step = m_steps[a * Ascii + b];
        total += step & StepValues;
        marks |= step;
        a = b;
    }
    if (i == n) {
        const Letter &last = letter(s[n - 1]);
        const bool latin = last.latin || (marks & StepLatin);
        if (last.kind == Kind::Plain && !(marks & (latin ? StepOpen << 32 : StepOpen))) {
            sum = Sum{qint64(latin ? total >> 32 : total & 0xFFFFFFFF) + last.advance, 0};
            return Found::Sum;
        }
    }
    return sumLetterByLetter(s, n, sum);
}

template <typename Letters>
LetterAdvances::Found LetterAdvances::sumLetterByLetter(const Letters *s, qsizetype n, Sum &sum)
{
    qint64 width = 0;
    bool latin = false;
    for (qsizetype i = 0; i < n; ++i) {
        const Letter &l = letter(s[i]);
        if (l.kind != Kind::Plain)
            return Found::Unfit;
        width += l.advance;
        latin |= l.latin;
    }
    qint64 doubt = 0;
    for (qsizetype i = 1; i < n; ++i) {
        const qint16 k = kerning(s[i - 1], s[i], latin);
        if (k > DoubtfulPair)
            width += k;
        else if (k == UnseenPair)
            return Found::Unknown;
        else
            doubt += letter(s[i - 1]).advance + letter(s[i]).advance;
    }
    sum = Sum{width, doubt};
    return Found::Sum;
}

template LetterAdvances::Found LetterAdvances::sumOf(const char16_t *, qsizetype, Sum &);
template LetterAdvances::Found LetterAdvances::sumOf(const uchar *, qsizetype, Sum &);

void LetterAdvances::learn(QStringView text)
{
    // A text of figures alone teaches every pair of the figures' letters
    // at once: each letter beside itself and beside each other one, in one
    // line.
    static constexpr QStringView Figures = u"0123456789.,-+()$%/ ";
    bool figures = true;
    for (const QChar c : text)
        figures = figures && Figures.contains(c);
    QString s;
    if (figures) {
        QString plain; // the font's own
        for (const QChar c : Figures)
            if (letter(c.unicode()).kind == Kind::Plain)
                plain += c;
        for (qsizetype i = 0; i < plain.size(); ++i) {
            s += plain[i];
            for (qsizetype j = i; j < plain.size(); ++j) {
                s += plain[j];
                s += plain[i];
            }
        }
    } else {
        s = text.toString();
    }
    const qsizetype n = s.size();
    bool latin = false;
    for (const QChar c : s)
        latin = latin || letter(c.unicode()).latin;
    QTextLayout layout(s, m_font);
    layout.setCacheEnabled(true); // the glyphs read from the layout, not shaped again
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
        const char16_t a = s[i].unicode(), b = s[i + 1].unicode();
        const qint16 known = kerning(a, b, latin);
        const qsizetype g = glyphOf[size_t(i)];
        if (known == DoubtfulPair)
            continue;
        const qint64 seen = g < 0 || glyphOf[size_t(i + 1)] != g + 1
            ? DoubtfulPair
            : sixtyFourths(at[g + 1].x() - at[g].x()) - letter(a).advance;
        // A pair kerned otherwise than before is kerned by what stands around it.
        if (seen <= DoubtfulPair || seen > 32767 || (known != UnseenPair && known != seen))
            setKerning(a, b, latin, DoubtfulPair);
        else if (known == UnseenPair)
            setKerning(a, b, latin, qint16(seen));
    }
}
