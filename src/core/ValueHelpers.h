#pragma once

#include "core/Variant.h"

#include <QList>
#include <QString>

class QLocale;

// The shared helpers that work on the program's values or report through
// its error log; the text, file and HTML helpers beside them are in
// text/TextHelpers.h.

// A price text of the quote service as decimals: a whole number or decimal
// is returned as it is ("45.5"), a fraction ("3/8") or mixed number
// ("12 3/8") becomes 0.38 / 12.38 (four decimals when asked; fractions alone
// with thousands separators), a text starting with "." gets a leading 0 and
// two decimals. "" and texts not ending in a digit ("N/A", "12.5%") give "0".
// The locale's separators are used. A negative mixed number keeps its sign
// on the fraction ("-1 3/8" is -1.38). A part that is not a whole number or
// a zero denominator is logged as "Misc_FormatP" and gives "".
QString FormatP(const QString &s, bool FourDecimals);
// The same in the given notation rather than the user's: a file another
// program reads keeps the point whatever the user's settings.
QString FormatP(const QString &s, bool FourDecimals, const QLocale &notation);

// Every occurrence of each listed text (a tag name) inside the tags of s
// replaced by its lower-case form, in list order; the text between the tags
// keeps its letters. s is changed in place and returned.
QString ReplaceFromArray(QString &s, const QList<Variant> &list);

// v as a number: a v that is not numeric is first set to 0 (the caller sees
// that); Empty gives 0.
double NumOrZero(Variant &v);

// Does nothing; the adviser window calls it.
short NoOp();
