/*
 * Converts quote-service price texts into locale-formatted decimals, and supplies small value
 * helpers that report through the error log. FormatP picks one of its branches from the last
 * character and from where "/" and " " sit in the text. It divides the parts of a fraction through
 * divide() and renders the result with formatNumber. Any vb::Error raised while parsing is caught
 * in FormatP and logged, leaving the result empty.
 */
#include "core/ValueHelpers.h"

#include "core/ErrorLog.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <QLocale>

#include <cmath>

namespace {

// value with the given decimals in the locale's notation, rounded half away
// from zero as a decimal number would be (0.125 gives 0.13).
QString formatNumber(const QLocale &locale, double value, int decimals, bool groupThousands)
{
    // The sign is set aside and the rounding works on the magnitude. For 0.125 at 2 decimals,
    // scaled is 12.5, and floor(13.0...) gives units 13, which is whole 0 and fraction 13.
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::fabs(value) * scale;
    // The small nudge lets a binary value just under a decimal tie round up.
    const qint64 units = qint64(std::floor(scaled + 0.5 + scaled * 1e-12));
    const qint64 whole = units / qint64(scale);
    const qint64 fraction = units % qint64(scale);

    QString digits = QString::number(whole);
    // Separators go in from the right every three digits: "1234567" becomes "1234,567" and then
    // "1,234,567".
    if (groupThousands)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, locale.groupSeparator());
    QString text = digits;
    if (decimals > 0)
        text += locale.decimalPoint() + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    // A value that rounds to zero gets no minus sign: -0.001 at 2 decimals gives "0.00".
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
    // Raised rather than returning infinity, so a zero denominator reaches FormatP's catch and
    // leaves the result empty.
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
        // "N/A" or "12.5%" ends in a non-digit and gives "0".
        if (s.isEmpty() || last < QLatin1Char('0') || last > QLatin1Char('9')) {
            result = QStringLiteral("0");
        } else if (const int p = vb::InStr(s, QStringLiteral("/")); p == 0) {
            result = s;
        } else {
            // For "3/8", p is 2: the denominator is Mid from position 3 ("8") and the numerator is
            // Left of 1 ("3").
            const qint32 den = ratioPart(vb::Mid(s, p + 1));
            const int b = vb::InStr(s, QStringLiteral(" "));
            if (b == 0) {
                const qint32 num = ratioPart(vb::Left(s, p - 1));
                result = formatNumber(notation, divide(num, den), decimals, true);
            } else {
                // "12 3/8": the whole part, then the blank and the numerator.
                const QString wholeText = vb::Trim(vb::Left(s, b));
                const qint32 whole = ratioPart(wholeText);
                // For "12 3/8", b is 3 and p is 5, so Mid(s, 3, 2) is " 3". That gives 12 + 0.375,
                // which formats as "12.38".
                const double fraction = divide(ratioPart(vb::Mid(s, b, p - b)), den);
                // The whole part's sign covers the fraction too: "-1 3/8" is -1.375.
                const bool negative = wholeText.startsWith(QLatin1Char('-'));
                result = formatNumber(notation, negative ? whole - fraction : whole + fraction, decimals, false);
            }
        }
        // Only a text kept as it stands can start with "."; ".5" is read in the C locale as 0.5
        // and becomes "0.50".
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

QString ReplaceFromArray(QString &s, const QList<Variant> &list)
{
    QList<std::pair<QString, QString>> steps;
    for (const Variant &v : list)
        steps.append({v.toString(), v.toString().toLower()});
    // The list pairs each text with its lower-case form, and the in-tag replacement is left to
    // ReplaceInTags.
    s = ReplaceInTags(std::move(s), steps);
    return s;
}

double NumOrZero(Variant &v)
{
    // The reset writes back through the reference, so the caller's variant holds 0.0 afterwards.
    if (!v.isNumeric())
        v = Variant(0.0);
    return v.isEmpty() ? 0.0 : v.toDouble();
}

short NoOp()
{
    return 0;
}
