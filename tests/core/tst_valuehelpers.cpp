/*
 * Qt Test suite for the value helpers. FormatP turns price text, including fractions such as "12
 * 3/8", into two- or four-place decimals in the current default locale. Tests of failures expect
 * an entry in ErrorLog.txt under DataDir, read through errorLog with a TempProfile in force.
 * ReplaceFromArray and NumOrZero are checked for their results and for what they do to their
 * in/out arguments. init and cleanup set and restore the default locale around every test.
 */
#include "core/DataDir.h"
#include "core/ValueHelpers.h"
#include "platform/Latin1File.h"
#include "support/TempProfile.h"

#include <QtTest>

namespace {
// ReadFile's content of the log; the tests treat an empty string as "nothing logged".
QString errorLog()
{
    return ReadFile(DataDir + QStringLiteral("/ErrorLog.txt"));
}
} // namespace

class TestValueHelpers : public QObject
{
    Q_OBJECT

private slots:
    // English (US) grouping "," and decimal point "." are what the expected strings assume.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Restores the C locale, so the German locale set by one test cannot leak into the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void formatP_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("two");
        QTest::addColumn<QString>("four");
        QTest::newRow("empty") << "" << "0" << "0";
        QTest::newRow("zero") << "0" << "0" << "0";
        QTest::newRow("whole number as is") << "100" << "100" << "100";
        QTest::newRow("decimal as is") << "45.5" << "45.5" << "45.5";
        // 12 + 3/8 = 12.375, so two places give 12.38 and four give 12.3750.
        QTest::newRow("mixed") << "12 3/8" << "12.38" << "12.3750";
        QTest::newRow("mixed, two-digit parts") << "12 13/16" << "12.81" << "12.8125";
        // A mixed number is printed without grouping, unlike the bare fraction 2469/2 below, which
        // gives "1,234.50".
        QTest::newRow("mixed, no grouping") << "1234 1/2" << "1234.50" << "1234.5000";
        QTest::newRow("bare fraction") << "3/8" << "0.38" << "0.3750";
        // 1/8 = 0.125 rounds half up to 0.13 at two places.
        QTest::newRow("bare fraction rounds half up") << "1/8" << "0.13" << "0.1250";
        QTest::newRow("bare fraction grouped") << "2469/2" << "1,234.50" << "1,234.5000";
        QTest::newRow("negative bare fraction") << "-3/8" << "-0.38" << "-0.3750";
        // The sign applies to the whole value: -(1 + 3/8) = -1.375.
        QTest::newRow("negative mixed keeps its sign") << "-1 3/8" << "-1.38" << "-1.3750";
        QTest::newRow("leading point") << ".75" << "0.75" << "0.75";
        // A leading point gains a 0 and exactly two decimals, whichever flag is passed.
        QTest::newRow("leading point, two decimals always") << ".755" << "0.76" << "0.76";
        QTest::newRow("not a number") << "N/A" << "0" << "0";
        QTest::newRow("per cent") << "12.5%" << "0" << "0";
        QTest::newRow("negative decimal as is") << "-.5" << "-.5" << "-.5";
        // Numbers no price has keep their text rather than overflow.
        QTest::newRow("leading point, huge") << ".9E30" << "0.9E30" << "0.9E30";
        QTest::newRow("leading point, past 64 bits") << ".1e18" << "0.1e18" << "0.1e18";
    }
    void formatP()
    {
        TempProfile profile;
        QFETCH(QString, s);
        QFETCH(QString, two);
        QFETCH(QString, four);
        QCOMPARE(FormatP(s, false), two);
        QCOMPARE(FormatP(s, true), four);
        // This compares the whole log with an empty string, so even zero results and non-numbers
        // must log nothing.
        QCOMPARE(errorLog(), QString()); // none of these is a failure
    }

    void formatPFailuresAreLogged_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("description");
        QTest::newRow("zero denominator") << "1 1/0" << "Division by zero";
        QTest::newRow("numerator not a number") << "a/8" << "Type mismatch";
        QTest::newRow("denominator not a number") << "3/8 5" << "Type mismatch";
        // A leading blank makes the text fail as a type mismatch instead of being trimmed.
        QTest::newRow("leading blank") << " 3/8" << "Type mismatch";
    }
    void formatPFailuresAreLogged()
    {
        TempProfile profile;
        QFETCH(QString, s);
        QFETCH(QString, description);
        // On failure FormatP returns an empty string; the log entry ends with its "Where:" line
        // and CRLF.
        QCOMPARE(FormatP(s, false), QString());
        const QString log = errorLog();
        QVERIFY2(log.contains(QStringLiteral("Description:   ") + description), qPrintable(log));
        QVERIFY(log.endsWith(QStringLiteral("Where: Misc_FormatP\r\n")));
    }

    void formatPUsesLocaleSeparators()
    {
        // German separators are the reverse: decimal comma, grouping point.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(FormatP(QStringLiteral("12 3/8"), false), QStringLiteral("12,38"));
        QCOMPARE(FormatP(QStringLiteral("2469/2"), false), QStringLiteral("1.234,50"));
        QCOMPARE(FormatP(QStringLiteral("45.5"), false), QStringLiteral("45.5")); // passed through
    }

    void replaceFromArray()
    {
        QString s = QStringLiteral("<TD><Td>x</TD><TR><tD>");
        const QString result = ReplaceFromArray(
            s, {QStringLiteral("<TD"), QStringLiteral("<Td"), QStringLiteral("</TD"), Variant(), Variant(5),
                QStringLiteral("<TR")});
        QCOMPARE(result, QStringLiteral("<td><td>x</td><tr><tD>"));
        // The source string is rewritten in place as well as returned.
        QCOMPARE(s, result);
    }

    // Numeric text is converted without changing the Variant. Non-numeric or empty text is
    // replaced by the number 0 in the caller's Variant, and an empty Variant stays empty.
    void numOrZero()
    {
        Variant number(QStringLiteral("12.5"));
        QCOMPARE(NumOrZero(number), 12.5);
        QCOMPARE(number.toString(), QStringLiteral("12.5"));

        Variant text(QStringLiteral("N/A"));
        QCOMPARE(NumOrZero(text), 0.0);
        QVERIFY(text.isNumber());

        Variant emptyText(QString{});
        QCOMPARE(NumOrZero(emptyText), 0.0);
        QVERIFY(emptyText.isNumber());

        Variant empty;
        QCOMPARE(NumOrZero(empty), 0.0);
        QVERIFY(empty.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestValueHelpers)
#include "tst_valuehelpers.moc"
