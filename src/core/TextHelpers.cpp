#include "core/TextHelpers.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/CharScan.h"
#include "core/ErrorLog.h"
#include "core/ReplaceChain.h"
#include "core/VbString.h"
#include "platform/Latin1File.h"

#include <QLocale>
#include <QVarLengthArray>

#include <cmath>

namespace {

// value with the given decimals in the locale's notation, rounded half away
// from zero as a decimal number would be (0.125 gives 0.13).
QString formatNumber(const QLocale &locale, double value, int decimals, bool groupThousands)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::fabs(value) * scale;
    // The small nudge lets a binary value just under a decimal tie round up.
    const qint64 units = qint64(std::floor(scaled + 0.5 + scaled * 1e-12));
    const qint64 whole = units / qint64(scale);
    const qint64 fraction = units % qint64(scale);

    QString digits = QString::number(whole);
    if (groupThousands)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, locale.groupSeparator());
    QString text = digits;
    if (decimals > 0)
        text += locale.decimalPoint() + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    if (value < 0 && units != 0)
        text.prepend(locale.negativeSign());
    return text;
}

qint32 ratioPart(const QString &text)
{
    return vb::CLng(text);
}

double divide(qint32 num, qint32 den)
{
    if (den == 0)
        vb::raise(vb::DivisionByZero);
    return double(num) / double(den);
}

} // namespace

QString FormatP(const QString &s, bool FourDecimals)
{
    return FormatP(s, FourDecimals, QLocale());
}

QString FormatP(const QString &s, bool FourDecimals, const QLocale &notation)
{
    QString result;
    try {
        const int decimals = FourDecimals ? 4 : 2;
        const QChar last = s.isEmpty() ? QChar() : s.back();
        if (s.isEmpty() || last < QLatin1Char('0') || last > QLatin1Char('9')) {
            result = QStringLiteral("0");
        } else if (const int p = vb::InStr(s, QStringLiteral("/")); p == 0) {
            result = s;
        } else {
            const qint32 den = ratioPart(vb::Mid(s, p + 1));
            const int b = vb::InStr(s, QStringLiteral(" "));
            if (b == 0) {
                const qint32 num = ratioPart(vb::Left(s, p - 1));
                result = formatNumber(notation, divide(num, den), decimals, true);
            } else {
                // "12 3/8": the whole part, then the blank and the numerator.
                const QString wholeText = vb::Trim(vb::Left(s, b));
                const qint32 whole = ratioPart(wholeText);
                const double fraction = divide(ratioPart(vb::Mid(s, b, p - b)), den);
                // The whole part's sign covers the fraction too: "-1 3/8" is -1.375.
                const bool negative = wholeText.startsWith(QLatin1Char('-'));
                result = formatNumber(notation, negative ? whole - fraction : whole + fraction, decimals, false);
            }
        }
        if (result.startsWith(QLatin1Char('.'))) {
            bool ok = false;
            const double value = QLocale::c().toDouble(QStringLiteral("0") + result, &ok);
            // A number too large for a price (".9E30") keeps its text.
            result = ok && std::fabs(value) < 1e15 ? formatNumber(notation, value, 2, false) : QStringLiteral("0") + result;
        }
    } catch (const vb::Error &e) {
        ErrorTrap(e.description, float(e.number), ErrSource, QStringLiteral("Misc_FormatP"), false);
    }
    return result;
}

QString LinkTarget(QStringView s)
{
    // The first "<" that opens one of the four writings with a double-quoted
    // target; the writings are made "A href" in what it gives, as they
    // are throughout a fragment read whole.
    static const ReplaceChain forms({{QStringLiteral("A HREF"), QStringLiteral("A href")},
                                     {QStringLiteral("A Href"), QStringLiteral("A href")},
                                     {QStringLiteral("a href"), QStringLiteral("A href")}});
    for (qsizetype at = s.indexOf(u'<'); at >= 0 && s.size() - at >= 9; at = s.indexOf(u'<', at + 1)) {
        const QStringView name = s.sliced(at + 1, 6);
        if ((name != u"A href" && name != u"A HREF" && name != u"A Href" && name != u"a href") || s[at + 7] != u'='
            || s[at + 8] != u'"')
            continue;
        // <A href=">... has no target: the cut is invalid and gives "".
        const qsizetype end = scanForText(s.utf16(), at + 8, s.size(), u"\">", 2);
        if (end < at + 9)
            return QString();
        const QStringView target = s.sliced(at + 9, end - at - 9);
        return target.contains(u' ') ? forms.apply(target.toString()) : target.toString();
    }
    return QString();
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

    // Written into a buffer of the fragment's size, never outgrown.
    QVarLengthArray<QChar, 256> text(s.size());
    qsizetype length = 0;
    bool outsideTag = false;
    for (QChar c : std::as_const(s)) {
        if (c == QLatin1Char('<'))
            outsideTag = false;
        if (c == QLatin1Char('>'))
            outsideTag = true;
        else if (outsideTag)
            text[length++] = c;
    }
    return length ? QString(text.constData(), length) : QString();
}

QString ReadFile(const QString &path)
{
    return readLatin1File(path).value_or(QString());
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

// "<table" at i as the text reads once its "<TABLE" and "<Table" are "<table".
bool tableOpensAt(QStringView text, qsizetype i)
{
    if (text.size() - i < 6 || text[i] != u'<')
        return false;
    const QStringView rest = text.sliced(i + 1, 5);
    return rest == u"table" || rest == u"TABLE" || rest == u"Table";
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
        p = html.indexOf(u'<', q);
        while (p >= 0 && !tableOpensAt(html, p))
            p = html.indexOf(u'<', p + 1);
        if (p < 0)
            return std::nullopt;
        q = html.indexOf(u"</table", p);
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

QString ReplaceFromArray(QString &s, const QList<Variant> &list)
{
    QList<std::pair<QString, QString>> steps;
    for (const Variant &v : list)
        steps.append({v.toString(), v.toString().toLower()});
    s = ReplaceInTags(std::move(s), steps);
    return s;
}

double NumOrZero(Variant &v)
{
    if (!v.isNumeric())
        v = Variant(0.0);
    return v.isEmpty() ? 0.0 : v.toDouble();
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
    if (chain.keepsLength()) {
        // Each tag changed where it stands: in one walk over the text where
        // no step finds or writes a "<" or ">" (the tags then end where
        // they did), else tag by tag as the text came.
        const bool tagsStay = std::none_of(steps.cbegin(), steps.cend(), [](const auto &step) {
            const auto bracket = [](const QString &t) { return t.contains(u'<') || t.contains(u'>'); };
            return bracket(step.first) || bracket(step.second);
        });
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

short NoOp()
{
    return 0;
}
