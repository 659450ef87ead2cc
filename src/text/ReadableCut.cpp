#include "text/ReadableCut.h"

namespace {

bool lineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// A letter a label would act on rather than show (control characters but
// the tab, their Latin-1 block, line and paragraph separators, direction
// overrides).
bool controlLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\t') || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E)
           || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString readableCut(QStringView words, ReadableBound bound)
{
    const qsizetype width = qMax(2, bound.lineLetters);
    const qsizetype size = words.size();
    QString out;
    qsizetype at = 0;
    for (int lines = 0; at < size && lines < qMax(1, bound.lines); ++lines) {
        // The next line: up to the line's end, or as much as one line holds.
        qsizetype end = at;
        while (end < size && end - at < width && !lineBreak(words[end]))
            ++end;
        qsizetype next = end;
        if (end < size && !lineBreak(words[end])) {
            // Too long: broken at its last blank past the middle, else where
            // it is full (never between the halves of a surrogate pair).
            qsizetype blank = end;
            while (blank > at + width / 2 && words[blank - 1] != QLatin1Char(' '))
                --blank;
            if (blank > at + width / 2)
                end = blank - 1, next = blank;
            else if (words[end].isLowSurrogate())
                next = --end;
        } else if (end < size) {
            next = end + (words[end] == QLatin1Char('\r') && end + 1 < size && words[end + 1] == QLatin1Char('\n') ? 2 : 1);
        }
        if (lines > 0)
            out += QStringLiteral("\r\n");
        for (QChar c : words.sliced(at, end - at))
            out += controlLetter(c) ? QChar(QLatin1Char(' ')) : c;
        at = next;
    }
    // Blanks and line breaks at the end say nothing.
    const qsizetype rest = words.sliced(at).trimmed().isEmpty() ? 0 : size - at;
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    if (rest > 0)
        out += QStringLiteral(" \u2026 (%1 more characters not shown)").arg(rest);
    return out;
}
