#include "text/VbString.h"

#include "text/CharScan.h"

#include <cmath>
#include <limits>

namespace vb {

// Any number other than the four named ones gets the generic text.
QString errorDescription(int number)
{
    switch (number) {
    case InvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case DivisionByZero:
        return QStringLiteral("Division by zero");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

void raise(int number)
{
    throw Error{number, errorDescription(number)};
}

namespace {

// Where find stands in s at or after from; -1 when nowhere. Eight places
// at a time by the text's first and last letters (the library's own search
// reads a page about three times as slowly).
qsizetype indexIn(const QString &s, const QString &find, qsizetype from)
{
    return findIn(s, find, from);
}

} // namespace

int InStr(int start, const QString &s, const QString &find)
{
    if (start < 1)
        raise(InvalidCall);
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // start - 1 is the 0-based place to search from, and the +1 turns a miss into 0: InStr(3,
    // "abcabc", "a") searches from index 2, finds index 3 and returns 4.
    return int(indexIn(s, find, start - 1)) + 1;
}

int InStrRev(const QString &s, const QString &find, int start)
{
    // -1 is the only negative start allowed; it stands for the whole of s.
    if (start == 0 || start < -1)
        raise(InvalidCall);
    if (start == -1)
        start = int(s.size());
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // A find longer than the part searched cannot fit, and this check also keeps lastIndexOf from
    // getting a negative from, which it would count from the end of s.
    if (find.size() > start)
        return 0;
    // A match must start at or before start - find.size() to end within the first start
    // characters: for "abcab", "ab" and start 4, the search starts at 2 and finds index 0, giving
    // 1, while the "ab" at position 4 is passed over.
    return int(s.lastIndexOf(find, start - find.size())) + 1;
}

QString Mid(const QString &s, int start, int length)
{
    if (start < 1 || length < 0)
        raise(InvalidCall);
    if (start > s.size())
        return QString();
    return s.mid(start - 1, length);
}

QStringView MidView(const QString &s, int start, int length)
{
    if (start < 1 || length < 0)
        raise(InvalidCall);
    if (start > s.size())
        return {};
    // The view points into s and is only good while s lives and stays unchanged.
    return QStringView(s).mid(start - 1, length);
}

QString Mid(const QString &s, int start)
{
    if (start < 1)
        raise(InvalidCall);
    if (start > s.size())
        return QString();
    return s.mid(start - 1);
}

QString Left(const QString &s, int n)
{
    if (n < 0)
        raise(InvalidCall);
    return s.left(n);
}

QString Right(const QString &s, int n)
{
    if (n < 0)
        raise(InvalidCall);
    return s.right(n);
}

QString Replace(const QString &s, const QString &find, const QString &with)
{
    if (find.isEmpty())
        return s;
    QString out = s;
    return out.replace(find, with, Qt::CaseSensitive);
}

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString &s)
{
    // One cut for both ends; a text of blanks only goes the long way.
    qsizetype first = 0, end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    while (first < end && s.at(first) == QLatin1Char(' '))
        ++first;
    // This happens only for an empty or all-blank s, which comes out empty.
    if (first == end)
        return LTrim(RTrim(s));
    // When nothing is cut, s itself is returned and no copy is made.
    return first == 0 && end == s.size() ? s : s.sliced(first, end - first);
}

QStringList Split(const QString &s, const QString &delimiter)
{
    // Without this check, splitting an empty s would give one empty piece.
    if (s.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return {s};
    return s.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

double Val(const QString &s)
{
    // Drop the blanks first: "1 234" reads as 1234.
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            t.append(c);

    auto isDigit = [&](qsizetype i) { return i < t.size() && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9'); };
    qsizetype i = 0;
    QString number;
    // Blanks are already gone, so "- 5" reads as -5; only one sign is taken.
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        number.append(t.at(i++));
    bool digits = false;
    while (isDigit(i)) {
        number.append(t.at(i++));
        digits = true;
    }
    // Only the first dot is read, so "1.2.3" gives 1.2.
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        number.append(t.at(i++));
        while (isDigit(i)) {
            number.append(t.at(i++));
            digits = true;
        }
    }
    // Digits on either side of the dot count: ".5" gives 0.5, while "." or "-" alone gives 0.
    if (!digits)
        return 0;
    // An exponent counts only when a digit follows it.
    if (i < t.size() && QStringLiteral("EeDd").contains(t.at(i))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < t.size() && (t.at(j) == QLatin1Char('+') || t.at(j) == QLatin1Char('-')))
            exponent.append(t.at(j++));
        if (isDigit(j)) {
            while (isDigit(j))
                exponent.append(t.at(j++));
            number.append(exponent);
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // An overflowing exponent such as "1e999" gives 0, not infinity.
    if (!ok || !std::isfinite(value))
        return 0;
    return value;
}

// The whole number of a numeric text, rounded half to even; raises 13 or 6.
static double wholeNumber(const QString &s, double low, double high)
{
    bool ok = false;
    const double value = Trim(s).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        raise(TypeMismatch);
    // 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(value); // the default mode rounds half to even
    // The range is checked after rounding: 32767.4 fits CInt, but 32767.5 rounds to 32768 and
    // raises 6.
    if (rounded < low || rounded > high)
        raise(Overflow);
    return rounded;
}

qint32 CLng(const QString &s)
{
    return qint32(wholeNumber(s, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint16 CInt(const QString &s)
{
    return qint16(wholeNumber(s, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

} // namespace vb
