/*
 * Formats failure records and appends them, each followed by its "Where:" line, to ErrorLog.txt in
 * the data folder, yielding to pending events after every write. ErrorTrap logs one record and may
 * show it in a box; ErrorTrapAll joins many records into a single append. ReadErrorLog reads the
 * log back as text.
 */
#include "core/ErrorLog.h"

#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/Variant.h"
#include "platform/Dialogs.h"
#include "platform/Latin1File.h"
#include "platform/Sleep.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTime>

static QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString errorLogTime()
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // In Qt time formats 't' is the time zone, so removing it and trimming the blank left behind
    // gives the time of day alone.
    format.remove(QLatin1Char('t')); // no time zone
    return QLocale::system().toString(QTime::currentTime(), format.trimmed());
}

namespace {

const QString crlf = QStringLiteral("\r\n");

// A record without its "Where: " line, as the message shows it.
QString recordText(const QString &Description, float Number, const QString &Source)
{
    // Labels are padded so the values line up: "Description:" (12 characters) plus 3 blanks and
    // "Number:" (7) plus 8 both come to 15. The number is printed through numberText as a double.
    return QStringLiteral("--------------") + crlf + QStringLiteral("Time: ") + errorLogTime() + crlf
           + QStringLiteral("Description:") + blanks(3) + Description + crlf + QStringLiteral("Number:") + blanks(8)
           + numberText(double(Number)) + crlf + QStringLiteral("Source:") + blanks(9) + Source;
}

// The record ends without a line break, so this line begins with one; its closing CRLF makes the
// next record's dashes start a new line.
QString whereLine(const QString &Where)
{
    return crlf + QStringLiteral("Where: ") + Where + crlf;
}

QString logPath()
{
    // DataDir is filled on first use, so a failure logged before the data folder is set up still
    // gets a full path.
    if (DataDir.isEmpty())
        InitDataDir();
    return DataDir + QStringLiteral("\\ErrorLog.txt");
}

// False, with the reason, when the log could not take the records.
bool appendToLog(const QString &text, QString *why = nullptr)
{
    const bool written = appendToFile(logPath(), keptTextBytes(text), why);
    // Each append yields once, so ErrorTrapAll's single append costs one yield however many
    // records it carries.
    DoEvents();
    return written;
}

} // namespace

void ErrorTrap(const QString &Description, float Number, const QString &Source, const QString &Where,
               bool ShowMessage)
{
    const QString record = recordText(Description, Number, Source);
    QString why;
    const bool logged = appendToLog(record + whereLine(Where), &why);

    // Any text stored under "ErrorTraping" switches the box off, and ShowMessage false never shows
    // it.
    if (ShowMessage && QuerySetting(QStringLiteral("ErrorTraping")).toString().isEmpty()) {
        const QString first = logged ? QStringLiteral("Error occur and logged successfully into a log file")
                                     : QStringLiteral("Error occur, and it could not be written into the log file: ") + why;
        const int answer = MsgBox(first + crlf
                                      + QStringLiteral("If you don't want to see this massages anymore, Click Cancel")
                                      + crlf + record,
                                  Msg::OKCancel + Msg::Information, QStringLiteral("Error occur"));
        // Storing "1" makes every later call find text under the setting and stay silent.
        if (answer == Msg::Cancel)
            SaveSetting(QStringLiteral("ErrorTraping"), QStringLiteral("1"));
    }
}

void ErrorTrapAll(const QList<ErrorRecord> &records)
{
    // An empty list writes nothing and does not yield.
    if (records.isEmpty())
        return;
    QString text;
    for (const ErrorRecord &r : records)
        text += recordText(r.description, r.number, r.source) + whereLine(r.where);
    appendToLog(text);
}

QString ReadErrorLog()
{
    // A missing or unreadable log is read as empty bytes.
    return keptTextFrom(readBinaryFile(logPath()).value_or(QByteArray()));
}
