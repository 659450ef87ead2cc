/*
 * Tests ErrorTrap and ErrorTrapAll, which append records to ErrorLog.txt under DataDir and may
 * show a message box. Each test makes its own temporary profile and scripted dialogs, calls the
 * traps, then reads the raw log with logBytes and compares it byte for byte after masked has
 * replaced the varying time line. The tests cover the exact record layout, the box shown to the
 * user and how Cancel silences later boxes through the ErrorTraping setting. They also cover a log
 * that cannot be written, text outside Latin-1 and empty fields.
 */
#include "core/DataDir.h"
#include "core/ErrorLog.h"
#include "core/Registry.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
// A missing or unreadable log gives empty bytes, so it compares as an empty log.
QByteArray logBytes()
{
    QFile f(DataDir + QStringLiteral("/ErrorLog.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A record with its time line replaced by "Time: *", so records compare byte for byte.
QByteArray masked(QByteArray bytes)
{
    // Static so it is built once; it takes everything after "Time: " up to the line end.
    static const QRegularExpression time(QStringLiteral("Time: [^\r\n]*\r\n"));
    // Latin-1 maps each byte to one character and back, so every other byte, UTF-8 ones included,
    // comes through unchanged.
    return QString::fromLatin1(bytes).replace(time, QStringLiteral("Time: *\r\n")).toLatin1();
}
} // namespace

class TestErrorLog : public QObject
{
    Q_OBJECT

private slots:
    void twoErrorsAppendTwoExactRecords()
    {
        TempProfile profile;
        ScriptedDialogs dialogs;
        // The last argument false means no box: the final checks expect none shown.
        ErrorTrap(QStringLiteral("File not found"), 53, QStringLiteral("Brindlewick"),
                  QStringLiteral("Stocks_ReadStocks"), false);
        ErrorTrap(QStringLiteral("Division by zero"), 11.5f, QStringLiteral("Brindlewick"),
                  QStringLiteral("QueryValueEx"), false);
        // Each call appends one record in call order; the float 11.5 is written as "11.5" and 53
        // as "53".
        const QByteArray expected = "--------------\r\n"
                                    "Time: *\r\n"
                                    "Description:   File not found\r\n"
                                    "Number:        53\r\n"
                                    "Source:         Brindlewick\r\n"
                                    "Where: Stocks_ReadStocks\r\n"
                                    "--------------\r\n"
                                    "Time: *\r\n"
                                    "Description:   Division by zero\r\n"
                                    "Number:        11.5\r\n"
                                    "Source:         Brindlewick\r\n"
                                    "Where: QueryValueEx\r\n";
        const QByteArray bytes = logBytes();
        QVERIFY(bytes.startsWith("--------------\r\n"));
        QCOMPARE(masked(bytes), expected);
        // The time line holds a time of day and no date.
        const QRegularExpression timeLine(QStringLiteral("^Time: \\d{1,2}[:.]\\d{2}[:.]\\d{2}"),
                                          QRegularExpression::MultilineOption);
        QVERIFY(timeLine.match(QString::fromLatin1(bytes)).hasMatch());
        QCOMPARE(dialogs.shown().size(), 0); // silent callers show nothing

        // The same records logged at once are the same bytes.
        QVERIFY(QFile::remove(DataDir + QStringLiteral("/ErrorLog.txt")));
        ErrorTrapAll({{QStringLiteral("File not found"), 53, QStringLiteral("Brindlewick"), QStringLiteral("Stocks_ReadStocks")},
                      {QStringLiteral("Division by zero"), 11.5f, QStringLiteral("Brindlewick"), QStringLiteral("QueryValueEx")}});
        QCOMPARE(masked(logBytes()), expected);
        QCOMPARE(dialogs.shown().size(), 0);
    }

    void messageShowsRecordWithoutWhereLine()
    {
        TempProfile profile;
        profile.createProgramKey();
        ScriptedDialogs dialogs;
        // Queued before the call so the box that ErrorTrap shows gets its answer.
        dialogs.answer(Msg::OK);
        ErrorTrap(QStringLiteral("Overflow"), 6, QStringLiteral("Brindlewick"), QStringLiteral("Misc_Main"), true);
        QCOMPARE(dialogs.shown().size(), 1);
        const auto &box = dialogs.shown().first();
        QCOMPARE(box.title, QStringLiteral("Error occur"));
        QCOMPARE(box.style, Msg::OKCancel + Msg::Information);
        QVERIFY(box.prompt.startsWith(
            QStringLiteral("Error occur and logged successfully into a log file\r\n"
                           "If you don't want to see this massages anymore, Click Cancel\r\n"
                           "--------------\r\nTime: ")));
        // The shown record stops at the Source line, without the trailing line break the logged
        // record has.
        QVERIFY(box.prompt.endsWith(QStringLiteral("Number:        6\r\nSource:         Brindlewick")));
        QVERIFY(!box.prompt.contains(QStringLiteral("Where:")));
        // OK changes nothing: the next error asks again.
        QVERIFY(QuerySetting(QStringLiteral("ErrorTraping")).isEmpty());
        dialogs.answer(Msg::OK);
        ErrorTrap(QStringLiteral("Overflow"), 6, QStringLiteral("Brindlewick"), QStringLiteral("Misc_Main"), true);
        QCOMPARE(dialogs.shown().size(), 2);
    }

    void cancelStopsFurtherMessages()
    {
        TempProfile profile;
        profile.createProgramKey();
        ScriptedDialogs dialogs;
        dialogs.answer(Msg::Cancel);
        ErrorTrap(QStringLiteral("Overflow"), 6, QStringLiteral("Brindlewick"), QStringLiteral("Misc_Main"), true);
        // Cancel stores "1"; the next trap then shows no box (one box in all) but still logs,
        // giving two records.
        QCOMPARE(QuerySetting(QStringLiteral("ErrorTraping")).toString(), QStringLiteral("1"));
        ErrorTrap(QStringLiteral("Overflow"), 6, QStringLiteral("Brindlewick"), QStringLiteral("Misc_Main"), true);
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.unexpected(), 0);
        // Still logged while silent.
        QCOMPARE(logBytes().count("--------------\r\n"), 2);
    }

    // A log that cannot take the record: the message still comes, says
    // the record was not logged and why, and the log keeps no half record.
    void unwritableLogIsSaidAndKeptWhole()
    {
        TempProfile profile;
        profile.createProgramKey();
        ScriptedDialogs dialogs;
        // Queues OK on every call and returns the words of the latest box, so each step can check
        // what was said.
        const auto trap = [&] {
            dialogs.answer(Msg::OK);
            ErrorTrap(QStringLiteral("Disk full"), 61, QStringLiteral("Brindlewick"), QStringLiteral("Misc_Main"), true);
            return dialogs.shown().last().prompt;
        };
        const QString notLogged = QStringLiteral("Error occur, and it could not be written into the log file: ");

        // A folder where the log should be.
        QVERIFY(QDir(DataDir).mkdir(QStringLiteral("ErrorLog.txt")));
        QVERIFY2(trap().startsWith(notLogged + QStringLiteral("Is a directory\r\n")), qPrintable(dialogs.shown().last().prompt));
        QVERIFY(QFileInfo(DataDir + QStringLiteral("/ErrorLog.txt")).isDir());
        QVERIFY(QDir(DataDir).rmdir(QStringLiteral("ErrorLog.txt")));

        // No room for the whole record (a full disk): the log stays as it was.
        ErrorTrap(QStringLiteral("First"), 1, QStringLiteral("Brindlewick"), QStringLiteral("Misc_Main"), false);
        const QByteArray before = logBytes();
        QString prompt;
        {
            // Caps file size at 40 bytes past the current log, less than a whole record, only for
            // this scope; the write fails and the log must keep exactly its earlier bytes.
            const FileSizeLimit limit(rlim_t(before.size() + 40));
            prompt = trap();
        }
        QVERIFY2(prompt.startsWith(notLogged + QStringLiteral("File too large\r\n")), qPrintable(prompt));
        QCOMPARE(logBytes(), before);
        // With the cap gone the same call logs; two records means "First" plus this one, the
        // failed attempts having left nothing.
        QVERIFY(trap().startsWith(QStringLiteral("Error occur and logged successfully into a log file\r\n")));
        QCOMPARE(logBytes().count("--------------\r\n"), 2);
    }

    // Text past Latin-1 (a system message in the user's language, a folder
    // name) is logged whole, in UTF-8; a Latin-1 record keeps its old bytes.
    void textInAnyLanguageIsLoggedWhole()
    {
        TempProfile profile;
        const QString wide = QStringLiteral("Kein Speicherplatz \u2014 /home/\u65e5\u672c/Brindlewick \u20ac");
        // é is Latin-1, so it is written as the single byte 0xE9; the wide text is written as
        // UTF-8, and ReadErrorLog decodes it back whole.
        ErrorTrap(QStringLiteral("Caf\u00e9 ferm\u00e9"), 1, QStringLiteral("Brindlewick"), QStringLiteral("A"), false);
        ErrorTrap(wide, 2, QStringLiteral("Brindlewick"), QStringLiteral("B"), false);
        QVERIFY(logBytes().contains("Description:   Caf\xe9 ferm\xe9\r\n"));
        QVERIFY(logBytes().contains("Description:   " + wide.toUtf8() + "\r\n"));
        QVERIFY(ReadErrorLog().contains(QStringLiteral("Description:   ") + wide + QStringLiteral("\r\n")));
    }

    void labelIsWrittenAsPassed()
    {
        TempProfile profile;
        // Empty description and source with number 0: each field still gets its line, with nothing
        // after the label.
        ErrorTrap(QString(), 0, QString(), QStringLiteral("QueryValueEx"), false);
        QVERIFY(logBytes().endsWith("Number:        0\r\nSource:         \r\nWhere: QueryValueEx\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
