/*
 * Sends the error log by mail to the support address, asking the user for a mail server when none
 * is stored. mailServerOrAsk supplies the server: a stored EmailServer setting of at least two
 * characters, otherwise what the user types in. SendErrorLog checks the connection, reads the log,
 * takes the sender from the Email setting and reports each stage through the optional status
 * callback. A failed send also shows the client's LastFailure.
 */
#include "services/MailJobs.h"

#include "core/Connection.h"
#include "core/ErrorLog.h"
#include "core/Registry.h"
#include "core/Version.h"
#include "platform/Dialogs.h"
#include "platform/Sleep.h"
#include "services/SmtpClient.h"

QString mailServerOrAsk(const std::function<void(const QString &)> &status, bool tellFirst, int shortest)
{
    const QString stored = QuerySetting(QStringLiteral("EmailServer")).toString();
    // A stored value shorter than two characters counts as no server, so the user is asked.
    if (stored.size() >= 2)
        return stored;
    if (tellFirst) {
        MsgBox(QStringLiteral("Missing mail server"), Msg::OKOnly + Msg::Critical,
               QStringLiteral("Enter mail server in options"));
        if (status)
            status(QStringLiteral("No Email Server"));
    }
    const QString answer = InputBox(QStringLiteral("Please enter your mail server address.\r\nEx.: \"")
                                        + QString::fromLatin1(ExampleSmtpServer) + QLatin1Char('"'),
                                    QStringLiteral("Mail Server"), QString::fromLatin1(ProposedSmtpServer));
    // An answer shorter than shortest becomes an empty string, which SendErrorLog takes as no
    // server and stops.
    return answer.size() >= shortest ? answer : QString();
}

void SendErrorLog(const std::function<void(const QString &)> &status)
{
    const auto say = [&status](const QString &text) {
        if (status)
            status(text);
    };
    if (!CheckConnection())
        return;
    say(QStringLiteral("Sending Error Log.."));
    const QString log = ReadErrorLog();
    if (log.isEmpty()) {
        MsgBox(QStringLiteral("Your Error Log is empty.\r\nClick on 'Start' menu, select 'Email' -> 'Bug Report', and "
                              "report on bug."),
               Msg::OKOnly + Msg::Exclamation, QStringLiteral("Empty Error Log"));
        say(QStringLiteral("Error Log Is Empty"));
        return;
    }
    // Checked with the same two-character rule before mailServerOrAsk runs, so the code knows
    // whether the prompt ran and left "No Email Server" in the status.
    const bool stored = QuerySetting(QStringLiteral("EmailServer")).toString().size() >= 2;
    const QString server = mailServerOrAsk(say, true);
    if (server.isEmpty())
        return;
    // The prompt said "No Email Server"; with a server given the log is on its way.
    if (!stored)
        say(QStringLiteral("Sending Error Log.."));
    QString address = QuerySetting(QStringLiteral("Email")).toString();
    // Without a usable Email setting, both address arguments become "-".
    if (address.size() < 2)
        address = QStringLiteral("-");
    SmtpClient mail;
    const bool sent = mail.SendEmail(server, address, address, QStringLiteral("Pellor"),
                                     QString::fromLatin1(SupportAddress), QStringLiteral("Brindlewick User Error Log"), log);
    DoEvents();
    say(sent ? QStringLiteral("Error Log Sent") : QStringLiteral("Error Log Not Sent"));
    // Said without waiting for OK; a failure while its box is up takes its place.
    static const char errorLogBoxes = 0;
    if (!sent)
        Inform(mail.LastFailure, Msg::OKOnly + Msg::Information, QString(), &errorLogBoxes);
    DoEvents();
}
