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
    return (u < 0x20 && u != '\t') || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029
           || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString readableCut(QStringView words, ReadableBound bound)
{
    const qsizetype width = qMax(2, bound.lineLetters);
    const qsizetype size = words.size();
    QString out;
    qsizetype at = 0;
    for (qsizetype linesLeft = qMax(1, bound.lines); at < size && linesLeft > 0;) {
        qsizetype end = at;
        while (end < size && !lineBreak(words[end]))
            ++end;
        // A line counts for as many lines as a box makes of it; the last one
        // that fits is cut at a blank near its end where it has one.
        const qsizetype cost = qMax(qsizetype(1), (end - at + width - 1) / width);
        qsizetype take = end - at;
        if (cost > linesLeft) {
            take = linesLeft * width;
            for (qsizetype blank = take; blank > take * 3 / 4; --blank)
                if (words[at + blank] == QLatin1Char(' ')) {
                    take = blank;
                    break;
                }
            if (words[at + take].isLowSurrogate())
                --take;
        }
        linesLeft -= qMin(cost, linesLeft);
        if (!out.isEmpty())
            out += QStringLiteral("\r\n");
        // A run of letters with no blank is broken where a line is full: a
        // box cannot wrap it (unless it is to be one line).
        qsizetype run = 0;
        for (const QChar c : words.sliced(at, take)) {
            run = c == QLatin1Char(' ') ? 0 : run + 1;
            if (run > width && bound.lines > 1 && !c.isLowSurrogate()) {
                out += QStringLiteral("\r\n");
                run = 1;
            }
            out += controlLetter(c) ? QChar(QLatin1Char(' ')) : c;
        }
        at += take;
        if (at == end && end < size)
            at = end + (words[end] == QLatin1Char('\r') && end + 1 < size && words[end + 1] == QLatin1Char('\n') ? 2 : 1);
    }
    // Blanks and line breaks at the end say nothing.
    const qsizetype rest = words.sliced(at).trimmed().isEmpty() ? 0 : size - at;
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    if (rest > 0)
        out += QStringLiteral(" \u2026 (%1 more characters not shown)").arg(rest);
    return out;
}
