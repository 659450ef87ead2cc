#pragma once

#include "text/CharScan.h"

// The one rule for the text of a page's cell, which the table walk, the
// sheets' and reports' cell texts and HtmlText all read by: the tags are
// dropped (the text up to the first ">" is a tag's too, and a ">" outside a
// tag is dropped as a tag's end), and "&amp;" is read as "&" where asked.
// Trimming the blanks is the caller's.

// One step of it, from `from` inside a tag: the rest of that tag is passed
// over up to its ">" (a "<" before then ends the step there: a tag in a tag
// is a tag), then the letters up to the next "<" are given to add(from, to),
// run by run. Gives the place of that "<", or -1 when the text ends first.
// A step from the text's start reads the text as standing inside a tag.
template <bool ampAsChar, typename Add>
Q_ALWAYS_INLINE qsizetype cellTextStep(const char16_t *t, qsizetype from, qsizetype n, Add &&add)
{
    // Nothing in a tag is kept; a "<" in it is left to the caller.
    qsizetype j = scanForAny<u'<', u'>'>(t, from, n);
    if (j < 0 || t[j] == u'<')
        return j;
    // The letters up to the next "<", ">" (or "&").
    for (;;) {
        const qsizetype mark =
            ampAsChar ? scanForAny<u'<', u'>', u'&'>(t, ++j, n) : scanForAny<u'<', u'>'>(t, ++j, n);
        add(j, mark < 0 ? n : mark);
        if (mark < 0 || t[mark] == u'<')
            return mark;
        j = mark;
        if (ampAsChar && t[mark] == u'&') {
            // "&amp;" read as "&", any other "&" kept.
            add(mark, mark + 1);
            if (n - mark >= 5 && t[mark + 1] == u'a' && t[mark + 2] == u'm' && t[mark + 3] == u'p' && t[mark + 4] == u';')
                j += 4;
        }
        // A ">" outside a tag is dropped.
    }
}

// The whole text of html by that rule, given to add run by run.
template <bool ampAsChar, typename Add>
void readCellText(const char16_t *t, qsizetype n, Add &&add)
{
    for (qsizetype i = cellTextStep<ampAsChar>(t, 0, n, add); i >= 0; i = cellTextStep<ampAsChar>(t, i + 1, n, add)) {
    }
}
