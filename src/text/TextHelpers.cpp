#include "text/TextHelpers.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "text/CharScan.h"
#include "text/ReplaceChain.h"
#include "text/TableText.h"
#include "text/VbString.h"

QStringView linkTargetIn(QStringView s)
{
    // The first "<" that opens one of the four writings with a double-quoted
    // target. Letter by letter: the library's searches and comparisons cost
    // more to start than the few letters.
    const char16_t *in = s.utf16();
    const qsizetype n = s.size();
    for (qsizetype at = scanFor(in, 0, n, u'<'); at >= 0 && n - at >= 9; at = scanFor(in, at + 1, n, u'<')) {
        // "A href", "A HREF", "A Href" or "a href", then '="'.
        const char16_t *w = in + at + 1;
        const bool capital = w[0] == u'A';
        if ((!capital && w[0] != u'a') || w[1] != u' ' || w[6] != u'=' || w[7] != u'"')
            continue;
        const bool lowerRef = w[3] == u'r' && w[4] == u'e' && w[5] == u'f';
        const bool upperRef = w[3] == u'R' && w[4] == u'E' && w[5] == u'F';
        if (!(w[2] == u'h' && lowerRef) && !(capital && w[2] == u'H' && (lowerRef || upperRef)))
            continue;
        // <A href=">... has no target: the cut is invalid and gives "".
        const qsizetype end = scanForText(in, at + 8, n, u"\">", 2);
        return end < at + 9 ? QStringView() : s.sliced(at + 9, end - at - 9);
    }
    return QStringView();
}

QString LinkTarget(QStringView s)
{
    // The writings of "A href" in the target are made "A href", as they are
    // throughout a fragment read whole.
    static const ReplaceChain forms({{QStringLiteral("A HREF"), QStringLiteral("A href")},
                                     {QStringLiteral("A Href"), QStringLiteral("A href")},
                                     {QStringLiteral("a href"), QStringLiteral("A href")}});
    const QStringView target = linkTargetIn(s);
    if (target.isNull())
        return QString();
    return scanFor(target.utf16(), 0, target.size(), u' ') >= 0 ? forms.apply(target.toString()) : target.toString();
}

QString HtmlText(QString &s, bool BrToCrLf, bool AmpToChar, bool GetLink)
{
    // A fragment without the text is left as it is, with no replace pass.
    if (BrToCrLf && findIn(s, u"<br>") >= 0)
        s = vb::Replace(s, QStringLiteral("<br>"), QStringLiteral("\r\n"));
    if (AmpToChar && findIn(s, u"&amp;") >= 0)
        s = vb::Replace(s, QStringLiteral("&amp;"), QStringLiteral("&"));

    if (GetLink)
        return LinkTarget(s);

    // The tags dropped by the cells' rule ("&amp;" already read as asked).
    return cellTextBy(s, false, false);
}

namespace {

// "<TABLE" or "<Table" at each position of text to "<table".
void lowerTableOpenings(QString &text)
{
    const char16_t *t = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype last = text.size() - 6;
    for (qsizetype at = scanForText(t, 0, text.size(), u"<T", 2); at >= 0 && at <= last;
         at = scanForText(t, at + 1, text.size(), u"<T", 2)) {
        const std::u16string_view rest(t + at + 2, 4);
        if (rest == u"ABLE" || rest == u"able") {
            text.replace(at + 1, 5, QStringLiteral("table"));
            t = reinterpret_cast<const char16_t *>(text.constData());
        }
    }
}

} // namespace

QString GetTable(QString &html, short n)
{
    lowerTableOpenings(html);
    return GetTableOf(html, n);
}

namespace {

// Where GetTableOf's table starts and ends in html; nothing when absent.
std::optional<std::pair<qsizetype, qsizetype>> tableSpan(QStringView html, short n)
{
    // From the nth "<table" up to the "</table" after it, each opening
    // searched from the closing before it.
    int count = 0;
    qsizetype p = -1, q = 0;
    while (count != n) {
        p = tableOpeningIn(html, q);
        if (p < 0)
            return std::nullopt;
        q = findIn(html, u"</table", p);
        if (q < 0)
            return std::nullopt;
        ++count;
    }
    if (p < 0)
        return std::nullopt;
    return std::pair{p, q};
}

} // namespace

QString GetTableOf(QStringView html, short n)
{
    const auto span = tableSpan(html, n);
    if (!span)
        return QString();
    QString table = html.sliced(span->first, span->second - span->first).toString();
    lowerTableOpenings(table);
    return table;
}

QString GetTableOf(QString &&html, short n)
{
    const auto span = tableSpan(html, n);
    if (!span)
        return QString();
    QString table = std::move(html);
    table.truncate(span->second);
    table.remove(0, span->first);
    lowerTableOpenings(table);
    return table;
}

void removeAll(QString &text, QStringView what)
{
    const qsizetype m = what.size(), n = text.size();
    const char16_t *w = what.utf16();
    qsizetype at = m ? findIn(text, what) : -1;
    if (at < 0)
        return;
    // Written over the text itself, behind what is still to be read.
    QChar *data = text.data();
    const char16_t *t = QStringView(text).utf16();
    qsizetype written = at, read = at;
    while (at >= 0) {
        std::copy(data + read, data + at, data + written);
        written += at - read;
        read = at + m;
        at = scanForText(t, read, n, w, m);
    }
    std::copy(data + read, data + n, data + written);
    text.truncate(written + (n - read));
}

void replaceLetter(QString &text, char16_t from, char16_t to)
{
    const qsizetype n = text.size();
    qsizetype at = scanFor(QStringView(text).utf16(), 0, n, from);
    if (at < 0)
        return;
    QChar *data = text.data();
    const char16_t *t = QStringView(text).utf16();
    for (; at >= 0; at = scanFor(t, at + 1, n, from))
        data[at] = QChar(to);
}

QString ReplaceInTags(QString text, const QList<std::pair<QString, QString>> &steps)
{
    const ReplaceChain chain(steps);
    // Where no step finds or writes a "<" or ">", the tags end where they did.
    const bool tagsStay = std::none_of(steps.cbegin(), steps.cend(), [](const auto &step) {
        const auto bracket = [](const QString &t) { return t.contains(u'<') || t.contains(u'>'); };
        return bracket(step.first) || bracket(step.second);
    });
    if (tagsStay && !chain.keepsLength() && chain.shrinks()) {
        // Each tag rewritten over the text itself, the text between them
        // moved up behind it: what is written never passes what is read.
        const qsizetype n = text.size();
        qsizetype copied = 0, written = 0;
        QChar *data = nullptr;
        for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', copied)) {
            const qsizetype close = text.indexOf(u'>', open);
            const qsizetype end = close < 0 ? n : close + 1;
            if (!data)
                data = text.data();
            if (written != copied)
                std::copy(data + copied, data + open, data + written);
            written += open - copied;
            written += chain.applyShrinking(data + written, data + open, end - open);
            copied = end;
        }
        if (!data)
            return text;
        if (written != copied)
            std::copy(data + copied, data + n, data + written);
        text.truncate(written + (n - copied));
        return text;
    }
    if (chain.keepsLength()) {
        // Each tag changed where it stands: in one walk over the text where
        // the tags stay, else tag by tag as the text came.
        if (tagsStay) {
            chain.applyInTags(text);
            return text;
        }
        QString out = text;
        const char16_t *t = QStringView(text).utf16();
        QChar *data = nullptr;
        const qsizetype n = text.size();
        for (qsizetype open = 0; open < n; ++open) {
            if (t[open] != u'<')
                continue;
            qsizetype end = open + 1;
            while (end < n && t[end] != u'>')
                ++end;
            end = qMin(end + 1, n);
            if (!data)
                data = out.data();
            chain.applyInPlace(data + open, end - open);
            open = end - 1;
        }
        return out;
    }
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', copied)) {
        const qsizetype close = text.indexOf(u'>', open);
        const qsizetype end = close < 0 ? text.size() : close + 1;
        out.append(QStringView(text).sliced(copied, open - copied));
        chain.appendTo(out, QStringView(text).sliced(open, end - open));
        copied = end;
    }
    out.append(QStringView(text).sliced(copied));
    return out;
}
