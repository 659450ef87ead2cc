#include "text/TableText.h"

#include "text/CellText.h"
#include "text/TextHelpers.h"

#include <QList>

#include <algorithm>
#include <optional>

QString lowerTableTags(QString text)
{
    // Inside the tags only: a name such as "STRAITS TIMES" keeps its letters.
    static const QList<std::pair<QString, QString>> steps = {
        {QStringLiteral("TABLE"), QStringLiteral("table")}, {QStringLiteral("Table"), QStringLiteral("table")},
        {QStringLiteral("TR"), QStringLiteral("tr")},       {QStringLiteral("Tr"), QStringLiteral("tr")},
        {QStringLiteral("TD"), QStringLiteral("td")},       {QStringLiteral("Td"), QStringLiteral("td")}};
    return ReplaceInTags(std::move(text), steps);
}

namespace {

// Whether lowering the table words can make or break a match of `what`
// anywhere: whether some table word, set over `what` so that they share a
// letter that the lowering changes, agrees with `what` on every shared
// letter as written or as lowered.
bool loweringCanMove(QStringView what)
{
    static const char16_t *const words[][2] = {{u"TABLE", u"table"}, {u"Table", u"table"}, {u"TR", u"tr"},
                                                {u"Tr", u"tr"},       {u"TD", u"td"},       {u"Td", u"td"}};
    const qsizetype m = what.size();
    for (const auto &word : words) {
        const QStringView written(word[0]), lowered(word[1]);
        const qsizetype w = written.size();
        for (qsizetype d = 1 - w; d < m; ++d) { // the word's first letter over what[d]
            const qsizetype from = qMax<qsizetype>(0, d), to = qMin(m, d + w);
            const QStringView shared = what.sliced(from, to - from);
            const QStringView asWritten = written.sliced(from - d, to - from), asLowered = lowered.sliced(from - d, to - from);
            if (asWritten != asLowered && (shared == asWritten || shared == asLowered))
                return true;
        }
    }
    return false;
}

} // namespace

qsizetype findInLowered(QStringView text, QStringView what, qsizetype from)
{
    from = qBound<qsizetype>(0, from, text.size());
    if (!loweringCanMove(what))
        return findIn(text, what, from);
    // A letter's lowering depends only on the text before it (is it inside
    // a tag?) and the four letters after it (the table word it may stand
    // in): from a "<" or ">" on (or the text's start), a part of the text
    // lowered alone reads as the lowered text does but for its last four
    // letters.
    const qsizetype m = what.size();
    if (from + m > text.size())
        return -1; // no room left for it
    // The longest part of `what` that lowering cannot move is looked for as
    // written, and each place it stands tried with the text around it lowered.
    // The parts are only tried in a short `what` (a page's marker): their
    // count grows with the square of its length.
    const qsizetype KeyedLength = 64;
    qsizetype keyAt = 0, keyLength = 0;
    for (qsizetype i = 0; m <= KeyedLength && i < m; ++i)
        for (qsizetype j = m; j > i + keyLength; --j)
            if (!loweringCanMove(what.sliced(i, j - i))) {
                keyAt = i;
                keyLength = j - i;
                break;
            }
    if (keyLength > 0) {
        const QStringView key = what.sliced(keyAt, keyLength);
        qsizetype known = 0, bracket = 0; // text[0, known) read back; its last "<" or ">" (or 0)
        for (qsizetype hit = findIn(text, key, from + keyAt); hit >= 0; hit = findIn(text, key, hit + 1)) {
            const qsizetype at = hit - keyAt;
            if (at + m > text.size())
                break;
            for (qsizetype q = at; q >= known; --q)
                if (text[q] == u'<' || text[q] == u'>') {
                    bracket = q;
                    break;
                }
            known = at + 1;
            const qsizetype end = qMin(text.size(), at + m + 4);
            const QString lowered = lowerTableTags(text.sliced(bracket, end - bracket).toString());
            if (QStringView(lowered).sliced(at - bracket, m) == what)
                return at;
        }
        return -1;
    }
    // No such part: longer parts of the text are lowered until the search
    // ends inside one.
    qsizetype start = from;
    while (start > 0 && text[start] != u'<' && text[start] != u'>')
        --start;
    const QStringView rest = text.sliced(start);
    for (qsizetype size = from - start + 4096;; size *= 4) {
        if (size >= rest.size()) {
            const qsizetype at = findIn(lowerTableTags(rest.toString()), what, from - start);
            return at < 0 ? -1 : start + at;
        }
        const QString lowered = lowerTableTags(rest.first(size).toString());
        const qsizetype at = findIn(QStringView(lowered).first(size - 4), what, from - start);
        if (at >= 0)
            return start + at;
    }
}

bool standsInTag(QStringView text, QStringView what)
{
    // Each letter between two finds is read back once at most.
    qsizetype known = 0; // text[0, known) read back already,
    bool inTag = false;  // and whether its last "<" or ">" is a "<"
    for (qsizetype at = findIn(text, what); at >= 0; at = findIn(text, what, at + 1)) {
        for (qsizetype q = at - 1; q >= known; --q)
            if (text[q] == u'<' || text[q] == u'>') {
                inTag = text[q] == u'<';
                break;
            }
        if (inTag)
            return true;
        known = at;
    }
    return false;
}

qsizetype tableOpeningIn(QStringView text, qsizetype from)
{
    static constexpr char16_t open[] = {u'<'};
    static constexpr char16_t firstLetters[] = {u't', u'T'};
    const LetterPairScan openings(open, 1, firstLetters, 2);
    const char16_t *t = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype at = openings.in(t, qMax<qsizetype>(from, 0), n); at >= 0 && n - at >= 6;
         at = openings.in(t, at + 1, n)) {
        const QStringView name(t + at + 1, 5);
        if (name == u"table" || name == u"TABLE" || name == u"Table")
            return at;
    }
    return -1;
}

qsizetype tableEndIn(QStringView text, qsizetype from)
{
    // Looked for by its last two letters, which few tags end with.
    static constexpr char16_t lastLetters[] = {u'e', u'E'};
    static constexpr char16_t closing[] = {u'>'};
    const LetterPairScan ends(lastLetters, 2, closing, 1);
    const char16_t *t = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = ends.in(t, qMax<qsizetype>(from, 0) + 6, n); i >= 0; i = ends.in(t, i + 1, n)) {
        const qsizetype at = i - 6;
        if (t[at] != u'<' || t[at + 1] != u'/')
            continue;
        const QStringView name = text.sliced(at + 2, 5);
        if (name == u"table" || name == u"TABLE" || name == u"Table")
            return at;
    }
    return -1;
}

LoweredPage::LoweredPage(QString page, TableWords readWords, std::initializer_list<QStringView> removed)
    : words(readWords)
{
    // A text taken out of no tag joins no letters of a tag: the tags, and
    // their table words, are the same whether it goes first or last.
    if (std::any_of(removed.begin(), removed.end(), [&](QStringView r) { return standsInTag(page, r); })) {
        static const QList<std::pair<QString, QString>> headingsAsCells = {
            {QStringLiteral("TH"), QStringLiteral("td")}, {QStringLiteral("Th"), QStringLiteral("td")},
            {QStringLiteral("TABLE"), QStringLiteral("table")}, {QStringLiteral("Table"), QStringLiteral("table")},
            {QStringLiteral("TR"), QStringLiteral("tr")}, {QStringLiteral("Tr"), QStringLiteral("tr")},
            {QStringLiteral("TD"), QStringLiteral("td")}, {QStringLiteral("Td"), QStringLiteral("td")}};
        page = words == TableWords::AnyCaseWithHeadings ? ReplaceInTags(std::move(page), headingsAsCells)
                                                        : lowerTableTags(std::move(page));
        words = TableWords::AsWritten;
    }
    for (const QStringView r : removed)
        removeAll(page, r);
    text = std::move(page);
}

qsizetype LoweredPage::find(QStringView what, qsizetype from) const
{
    return words == TableWords::AsWritten ? findIn(text, what, qMax<qsizetype>(from, 0)) : findInLowered(text, what, from);
}

qsizetype LoweredPage::tableOpening(qsizetype from) const
{
    return words == TableWords::AsWritten ? findIn(text, u"<table", qMax<qsizetype>(from, 0)) : tableOpeningIn(text, from);
}

qsizetype LoweredPage::tableEnd(qsizetype from) const
{
    return words == TableWords::AsWritten ? findIn(text, u"</table>", qMax<qsizetype>(from, 0)) : tableEndIn(text, from);
}

qsizetype findText(QStringView text, QStringView needle, qsizetype from)
{
    return findIn(text, needle, from);
}

qsizetype tableEndBeforeTabs(QStringView text, qsizetype from)
{
    // One search for a tab and for the last two letters of "</table>" and
    // "</html>", which few tags end with.
    const char16_t *t = text.utf16();
    const qsizetype n = text.size();
    const auto stopAt = [&](qsizetype i) -> std::optional<qsizetype> {
        if (t[i] == u'\t')
            return -1;
        if (i + 1 >= n || t[i + 1] != u'>')
            return std::nullopt;
        if (t[i] == u'l')
            return i >= 5 && QStringView(t + i - 5, 5) == u"</htm" ? std::optional<qsizetype>(-1) : std::nullopt;
        const qsizetype at = i - 6;
        if (at < from || t[at] != u'<' || t[at + 1] != u'/')
            return std::nullopt;
        const QStringView name(t + at + 2, 5);
        return name == u"table" || name == u"TABLE" || name == u"Table" ? std::optional<qsizetype>(at) : std::nullopt;
    };
    static constexpr char16_t LastLetters[] = {u'e', u'E', u'l'}, Closing[] = {u'>'}, Tab[] = {u'\t'};
    const AnyLetterScan ends(LastLetters, 3), closes(Closing, 1), tabs(Tab, 1);
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 9 <= n; i += 8) {
        const __m128i hits = _mm_or_si128(_mm_and_si128(ends.hits(t + i), closes.hits(t + i + 1)), tabs.hits(t + i));
        for (unsigned found = unsigned(_mm_movemask_epi8(hits)) & 0x5555u; found; found &= found - 1)
            if (const auto stop = stopAt(i + (__builtin_ctz(found) >> 1)))
                return *stop;
    }
#endif
    for (; i < n; ++i)
        if (ends.holds(t[i]) || tabs.holds(t[i]))
            if (const auto stop = stopAt(i))
                return *stop;
    return -1;
}

QString cellText(const QString &cellHtml)
{
    return cellTextOf(cellHtml);
}

namespace {

QStringView cellTextInto(QStringView html, bool ampAsChar, bool trim, QVarLengthArray<char16_t, 256> &text)
{
    // Into a buffer of the text's size, never outgrown.
    const qsizetype n = html.size();
    const char16_t *in = html.utf16();
    text.resize(n);
    char16_t *out = text.data();
    qsizetype length = 0;
    const auto add = [&](qsizetype from, qsizetype to) {
        std::copy(in + from, in + to, out + length);
        length += to - from;
    };
    if (ampAsChar)
        readCellText<true>(in, n, add);
    else
        readCellText<false>(in, n, add);
    qsizetype first = 0;
    if (trim) {
        while (first < length && out[first] == u' ')
            ++first;
        while (length > first && out[length - 1] == u' ')
            --length;
    }
    return length > first ? QStringView(out + first, length - first) : QStringView();
}

} // namespace

QString cellTextBy(QStringView html, bool ampAsChar, bool trim)
{
    QVarLengthArray<char16_t, 256> buffer;
    const QStringView text = cellTextInto(html, ampAsChar, trim, buffer);
    return text.isNull() ? QString() : text.toString();
}

QStringView cellTextInto(QStringView cellHtml, QVarLengthArray<char16_t, 256> &buffer)
{
    return cellTextInto(cellHtml, true, true, buffer);
}

QString cellTextOf(QStringView cellHtml)
{
    return cellTextBy(cellHtml, true, true);
}

QString untrimmedCellText(QStringView cellHtml)
{
    return cellTextBy(cellHtml, true, false);
}
