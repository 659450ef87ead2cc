#include "portfolio/TradeNumbers.h"

#include "core/Variant.h"

#include <QCalendar>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

// "1,234.50", "45.375", ".5": the sheets' decimal form.
std::optional<double> sheetsDecimal(const QString &t)
{
    static const QRegularExpression form(QStringLiteral("^(\\d*|\\d{1,3}(,\\d{3})+)(\\.\\d*)?$"));
    if (!form.match(t).hasMatch() || !t.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(QString(t).remove(QLatin1Char(',')), &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// "45 3/8", "3/8", "-1 1/2" (the whole part's sign covers the fraction).
std::optional<double> fraction(const QString &t, bool signs)
{
    static const QRegularExpression form(QStringLiteral("^(-?)(?:(\\d{1,9}) +)?(\\d{1,9})/(\\d{1,9})$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch() || (!signs && !m.captured(1).isEmpty()))
        return std::nullopt;
    const double den = m.captured(4).toDouble();
    if (den <= 0)
        return std::nullopt;
    const double v = m.captured(2).toDouble() + m.captured(3).toDouble() / den;
    return m.captured(1).isEmpty() ? v : -v;
}

// The user's regional form: digits (of any script), the decimal and the
// group separator only; no sign, no exponent.
std::optional<double> regionalDecimal(const QString &t)
{
    const QLocale locale;
    const QString point = locale.decimalPoint(), group = locale.groupSeparator();
    bool digit = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isDigit()) {
            digit = true;
            continue;
        }
        if (!QStringView(t).mid(i).startsWith(point) && !QStringView(t).mid(i).startsWith(group))
            return std::nullopt;
    }
    bool ok = false;
    const double v = digit ? locale.toDouble(t, &ok) : 0;
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Whether a date form writes the year with two digits ("yy", not "yyyy").
bool twoDigitYear(const QString &form)
{
    static const QRegularExpression yy(QStringLiteral("(?<!y)yy(?!y)"));
    return yy.match(form).hasMatch();
}

// The text read in the form. A two-digit year is the one within 50 years
// of today, whatever the locale (in 2026: "26" is 2026, "76" 1976 and
// "75" 2075).
QDate dateIn(const QLocale &locale, const QString &text, const QString &form)
{
    if (!twoDigitYear(form))
        return locale.toDate(text, form);
    // Read in the Julian calendar, where every fourth year is a leap year,
    // so that 29 February of a year such as "00" reads before its century
    // is known (the Gregorian 1900 that the reader takes has no such day).
    const QCalendar julian(QCalendar::System::Julian);
    const QDate read = locale.toDate(text, form, julian);
    if (!read.isValid())
        return QDate();
    const QCalendar::YearMonthDay parts = julian.partsFromDate(read);
    const int first = QDate::currentDate().year() - 50;
    const int year = first + ((parts.year % 100 - first % 100) + 100) % 100;
    return QDate(year, parts.month, parts.day);
}

} // namespace

NumberReading readNumber(const QString &text)
{
    const QString t = text.trimmed();
    NumberReading r;
    r.sheets = sheetsDecimal(t);
    if (!r.sheets)
        r.sheets = fraction(t, false);
    r.regional = regionalDecimal(t);
    if (r.sheets && r.regional) {
        if (*r.sheets == *r.regional)
            r.value = r.sheets;
    } else {
        r.value = r.sheets ? r.sheets : r.regional;
    }
    return r;
}

QString twoReadings(const QString &field, const QString &text, const NumberReading &r)
{
    const QString t = text.trimmed();
    QString why = QStringLiteral("%1: \"%2\" reads as %3 in your regional settings but as %4 the way the sheets write "
                                 "numbers, so it was not taken.")
                      .arg(field, t, numberText(*r.regional), numberText(*r.sheets));
    const QString longer = t + QLatin1Char('0');
    if (const NumberReading one = readNumber(longer); one.value)
        why += QStringLiteral("\r\nType %1 if you mean %2.").arg(longer, numberText(*one.value));
    return why;
}

bool readLimit(const QString &text, const QString &field, std::optional<float> *limit, QString *why)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *limit = std::nullopt;
        return true;
    }
    const NumberReading r = readNumber(t);
    if (r.ambiguous()) {
        *why = twoReadings(field, t, r);
        return false;
    }
    if (!r.value || !std::isfinite(*r.value) || *r.value < 0 || *r.value > 1e9) {
        *why = QStringLiteral("%1: \"%2\" is not a price.\r\nPlease enter a number from 0 to 1,000,000,000, such as %3.")
                   .arg(field, t, QLocale().toString(12.5));
        return false;
    }
    *limit = float(*r.value);
    return true;
}

bool numberBeingTyped(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    // What the next keys may add: the rest of a group of thousands ("1,2"),
    // a fraction's denominator ("12 3/") or its slash ("12 3").
    for (const char *rest : {"", "0", "00", "000", "1", "/1"})
        if (const NumberReading r = readNumber(text + QLatin1String(rest)); r.value || r.ambiguous())
            return true;
    return false;
}

std::optional<double> exactPrice(const QString &stored)
{
    const QString t = stored.trimmed();
    if (std::optional<double> v = fraction(t, true))
        return v;
    static const QRegularExpression decimal(QStringLiteral("^-?(\\d*|\\d{1,3}(,\\d{3})+)(\\.\\d*)?$"));
    if (!decimal.match(t).hasMatch() || !t.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(QString(t).remove(QLatin1Char(',')), &ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString exactPriceText(const QString &stored)
{
    const std::optional<double> v = exactPrice(stored);
    return v ? numberText(*v) : QString();
}

QString singleText(float v)
{
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr;
    return QString::fromLatin1(buf, end - buf);
}

double singleValue(float v)
{
    return QLocale::c().toDouble(singleText(v));
}

QDate readDate(const QString &text)
{
    const QString t = text.trimmed();
    const QLocale locale;
    QStringList forms;
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat})
        forms << locale.dateFormat(type);
    // A form with a two-digit year takes the year written whole as well.
    for (const QString &form : QStringList(forms))
        if (twoDigitYear(form))
            forms << QString(form).replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    for (const QString &form : std::as_const(forms))
        if (const QDate d = dateIn(locale, t, form); d.isValid())
            return d;
    for (const char *form : {"M/d/yyyy", "M/d/yy", "yyyy-MM-dd"})
        if (const QDate d = dateIn(QLocale::c(), t, QLatin1String(form)); d.isValid())
            return d;
    return QDate();
}
