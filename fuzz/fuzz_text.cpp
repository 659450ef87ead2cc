// The text helpers and the 1-based string steps every parser is built on,
// on any text and any positions. The text library alone: Qt Core and
// nothing of the program above it.
#include "text/ReadableCut.h"
#include "text/TableText.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    // Two small numbers, then the text split in two at its first NUL.
    const int a = int(int8_t(data[0])) * 3;
    const int b = int(int8_t(data[1])) * 3;
    const QByteArray rest(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const qsizetype cut = rest.indexOf('\0');
    const QString s = QString::fromLatin1(cut < 0 ? rest : rest.left(cut));
    const QString t = QString::fromLatin1(cut < 0 ? QByteArray() : rest.mid(cut + 1));
    try {
        (void)vb::InStr(s, t);
        (void)vb::InStr(a, s, t);
        (void)vb::Mid(s, a, b);
        (void)vb::Mid(s, a);
        (void)vb::Left(s, a);
        (void)vb::Right(s, a);
        (void)vb::Replace(s, t, QStringLiteral("x"));
        (void)vb::Trim(s);
        (void)vb::InStrRev(s, t, b);
        (void)vb::Split(s, t);
        (void)vb::Val(s);
        (void)vb::CLng(s);
        (void)vb::CInt(s);
    } catch (const vb::Error &) {
        // A call the string steps refuse is an error the callers catch.
    }
    QString cell = s;
    (void)HtmlText(cell, a & 1, b & 1, (a ^ b) & 1);
    QString html = s + t;
    (void)GetTable(html, short(a));
    // The searches of a page as it reads with its table words lowered, on
    // the page as written.
    const QString lowered = lowerTableTags(s);
    const qsizetype from = qBound(0, b, int(s.size()));
    if (findInLowered(s, t, from) != lowered.indexOf(t, from) && !t.isEmpty())
        std::abort();
    if (tableEndIn(s, from) != lowered.indexOf(QLatin1String("</table>"), from))
        std::abort();
    (void)tableEndBeforeTabs(s, from);
    (void)standsInTag(s, t);
    // A server's words cut for a box: whatever they hold, no more than the
    // bound's lines of letters (with their line ends and the closing mark),
    // and nothing a label would act on rather than show.
    const ReadableBound bound{1 + (a & 0x7f) % 12, 2 + (b & 0x7f) % 120};
    const QString shown = readableCut(QString(s + t), bound);
    if (shown.size() > qsizetype(bound.lines) * (bound.lineLetters + 4) + 64)
        std::abort();
    for (const QChar c : shown)
        if ((c.unicode() < 0x20 && c != u'\r' && c != u'\n' && c != u'\t') || (c.unicode() >= 0x7f && c.unicode() <= 0x9f))
            std::abort();
    return 0;
}
