#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Reading the numbers and dates the user types into the trade window, and
// the prices the portfolio values holdings at.
//
// A number is read two ways: as the sheets write it ("1,234.50", "45.375",
// or a fraction as quote pages give it, "45 3/8", "3/8") and as the user's
// regional settings write it ("2,125" in German is 2.125, digits of the
// user's script too). A text read only one way, or alike both ways, has
// that value; one that reads as two different numbers has none, and the
// reader says both.

struct NumberReading
{
    std::optional<double> value; // the one reading
    std::optional<double> sheets, regional; // each way's reading, when it has one
    bool ambiguous() const { return !value && sheets && regional; }
};

NumberReading readNumber(const QString &text);
// Why a number that reads two ways was not taken: both readings, and a
// way to type the one meant (one more 0 after the last digit reads one
// way). field names the box ("Price").
QString twoReadings(const QString &field, const QString &text, const NumberReading &r);

// An alert limit as typed into the properties card or the set editor,
// read as the trade window reads numbers: an empty box is no limit
// (nullopt); a text that holds no one price from 0 to 1,000,000,000 is
// refused, with why (naming field).
bool readLimit(const QString &text, const QString &field, std::optional<float> *limit, QString *why);
// Whether text is a number or may still become one as typing goes on:
// "40," on the way to "40,5" in German, "1,2" on the way to "1,234".
bool numberBeingTyped(const QString &text);

// A quote text ("45 3/8", "-1 1/2", "12.5") read exactly; nullopt when it
// holds no price.
std::optional<double> exactPrice(const QString &stored);
// The exact price as its shortest decimal text ("45.375"); "" when none.
QString exactPriceText(const QString &stored);

// A filed single (a trade's price or commission) as the shortest text that
// reads back as exactly it ("12.34", "45.375"), and that text's value: the
// number the user typed, not the single's binary neighbour of it.
QString singleText(float v);
double singleValue(float v);

// A date in the forms the user's regional settings write (their digits
// too), or month/day/year, or year-month-day; an invalid date when none.
// A year written with two digits is the one within 50 years of today.
QDate readDate(const QString &text);
