#pragma once

#include <QString>
#include <QStringView>

// The plain readings the table walk and the cells' text rule are checked
// against: the library's own searches and one letter at a time, as a table
// was read before the walk.

// Calls f(start, length) for each "<open" .. "</close" part of text (the
// opening tag included), from the start of text up to the first open not
// found or the first open without its close; true when it stopped at such
// an open. The next open is looked for from the close found.
template <typename F>
bool forEachTagSpan(QStringView text, QStringView open, QStringView close, F &&f)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype start = text.indexOf(open, pos);
        if (start < 0)
            return false;
        const qsizetype stop = text.indexOf(close, start);
        if (stop < 0)
            return true;
        f(start, stop - start);
        pos = stop;
    }
}

// A cell's text letter by letter: each letter after a ">" kept until the
// next "<" (so the text before the first ">" and every ">" go), "&amp;" then
// read as "&" where asked (before the tags are dropped, as the page's own
// replacement does), blanks trimmed where asked; null when empty.
inline QString plainCellText(QString html, bool ampAsChar = true, bool trim = true)
{
    if (ampAsChar)
        html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QString text;
    bool outsideTag = false;
    for (const QChar c : std::as_const(html)) {
        if (c == u'<')
            outsideTag = false;
        else if (c == u'>')
            outsideTag = true;
        else if (outsideTag)
            text += c;
    }
    if (trim) {
        qsizetype first = 0, end = text.size();
        while (first < end && text[first] == u' ')
            ++first;
        while (end > first && text[end - 1] == u' ')
            --end;
        text = text.sliced(first, end - first);
    }
    return text.isEmpty() ? QString() : text;
}
