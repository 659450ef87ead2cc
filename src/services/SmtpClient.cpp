#include "services/SmtpClient.h"

#include "core/ErrorLog.h"
#include "services/MimeText.h"
#include "platform/Sleep.h"
#include "text/ReadableCut.h"

#include <QEventLoop>
#include <QLocale>
#include <QTimeZone>

namespace {
const QString CRLF = QStringLiteral("\r\n");

// The last line of a reply is "ddd" alone or "ddd" and a blank; the lines
// before it read "ddd-".
bool lastReplyLine(const QString &line)
{
    return line.size() >= 3 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit()
           && (line.size() == 3 || line[3] != QLatin1Char('-'));
}
} // namespace

SmtpClient::SmtpClient(QObject *parent) : QObject(parent)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    // The deadline gives the server up at its moment, whatever loop runs
    // above the wait's own.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_end)
            return;
        m_end = m_sending ? End::SendStalled : End::TimedOut;
        giveUp();
        if (m_loop)
            m_loop->quit();
    });
    // What arrives is read; the wait's time limit runs on regardless.
    connect(&Winsock1, &SocketControl::DataArrival, this, [this] {
        m_reader.append(Winsock1.GetData().toLatin1());
        takeReplies();
        settle();
    });
    // What is sent goes out no faster than the server takes it: its
    // progress is the server's.
    Winsock1.SendBufferBytes = 64 * 1024;
    connect(&Winsock1, &SocketControl::SendProgress, this, [this](qint64 bytes) {
        m_sent += bytes;
        if (m_sending && !m_end)
            m_deadline.start();
        settle();
    });
    connect(&Winsock1, &SocketControl::CloseEvent, this, [this] {
        m_hungUp = true;
        settle();
    });
    connect(&Winsock1, &SocketControl::Error, this, [this] {
        m_socketError = true;
        settle();
    });
}

SmtpClient::~SmtpClient()
{
    if (m_loop)
        m_loop->quit();
}

void SmtpClient::takeReplies()
{
    while (const std::optional<QByteArray> bytes = m_reader.next()) {
        const QString line = QString::fromLatin1(*bytes);
        m_lines << line;
        m_replyBytes += bytes->size() + 2;
        if (lastReplyLine(line)) {
            m_replies << m_lines.join(CRLF);
            m_lines.clear();
            m_replyBytes = 0;
        } else if (m_replyBytes > MaxReplyBytes) {
            break;
        }
    }
    // No reply of a mail server is this long: the server is not read on.
    if (m_reader.overlong() || m_replyBytes + m_reader.pending() > MaxReplyBytes) {
        m_tooLarge = true;
        m_reader.clear();
        m_lines.clear();
    }
}

QString SmtpClient::dateText(const QDateTime &when)
{
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + QLatin1Char(' ') + zone;
}

QString SmtpClient::wireBody(const QString &body)
{
    QString text = body;
    text.replace(CRLF, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.startsWith(QLatin1Char('.')))
            line.prepend(QLatin1Char('.'));
    return lines.join(CRLF);
}

void SmtpClient::setStatus(const QString &text)
{
    StatusTxt = text;
    if (statusChanged)
        statusChanged(text);
}

void SmtpClient::settle()
{
    if (m_end)
        return;
    // A reply that came with the hang-up is still the server's answer.
    if (!m_replies.isEmpty())
        m_end = End::Reply;
    else if (m_aborted || programEnding())
        m_end = End::Aborted;
    else if (m_tooLarge)
        m_end = End::TooLarge;
    else if (m_socketError)
        m_end = End::SocketError;
    else if (m_hungUp || Winsock1.State() == SocketControl::sckClosed || Winsock1.State() == SocketControl::sckClosing)
        m_end = End::HungUp;
    else if (m_sending && Winsock1.BytesToSend() == 0)
        m_end = End::Sent;
    else
        return;
    m_deadline.stop();
    if (m_loop)
        m_loop->quit();
}

void SmtpClient::giveUp()
{
    if (Winsock1.State() == SocketControl::sckConnected && !m_goodbyeSaid) {
        Winsock1.SendData(QStringLiteral("quit") + CRLF);
        Winsock1.Flush();
    }
    m_goodbyeSaid = true;
    Winsock1.Close();
}

SmtpClient::End SmtpClient::waitForEnd(int limitMs)
{
    m_end.reset();
    settle();
    if (!m_end) {
        QEventLoop loop;
        m_loop = &loop;
        m_deadline.start(qMax(1, limitMs));
        {
            const YieldScope yielding;
            loop.exec();
        }
        m_loop = nullptr;
        m_deadline.stop();
    }
    // The outcome was fixed when it came (a loop that ended otherwise, the
    // client going, is an end of the exchange).
    return m_end.value_or(End::Aborted);
}

void SmtpClient::abort()
{
    if (!m_busy)
        return;
    m_aborted = true;
    // The server is given up now, not once the wait's loop is back.
    giveUp();
    settle();
}

bool SmtpClient::send(const QString &text)
{
    if (m_failed)
        return false;
    if (Winsock1.State() != SocketControl::sckConnected) {
        fail(Winsock1.ErrorReason.isEmpty() ? Winsock1.hangUpText() : Winsock1.ErrorReason);
        return false;
    }
    Winsock1.SendData(text);
    return true;
}

void SmtpClient::fail(const QString &why)
{
    if (m_failed)
        return;
    m_failed = true;
    LastFailure = why;
    giveUp();
}

void SmtpClient::failFor(End end)
{
    const QString seconds = WaitSeconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(WaitSeconds);
    switch (end) {
    case End::Reply:
    case End::Sent: return;
    case End::HungUp: fail(Winsock1.hangUpText()); return;
    case End::SocketError: fail(Winsock1.ErrorReason); return;
    case End::TimedOut:
        fail(QStringLiteral("SMTP service error, timed out while waiting for response: no answer from %1 within %2")
                 .arg(m_host, seconds));
        return;
    case End::SendStalled:
        fail(QStringLiteral("SMTP service error, %1 took nothing more of the message for %2: %3 of %4 bytes had gone out")
                 .arg(m_host, seconds)
                 .arg(m_sent)
                 .arg(m_sendTotal));
        return;
    case End::Aborted: fail(QStringLiteral("Cancelled")); return;
    case End::TooLarge:
        fail(QStringLiteral("SMTP service error, the server's reply was larger than any mail server sends (%1 MB "
                            "a reply, %2 MB a line): it was not read further")
                 .arg(MaxReplyBytes >> 20)
                 .arg(MaxLineBytes >> 20));
        return;
    }
}

bool SmtpClient::WaitForResponse(const QString &ResponseCode)
{
    if (m_failed)
        return false;
    if (const End end = waitForEnd(WaitSeconds * 1000); end != End::Reply) {
        failFor(end);
        return false;
    }
    ReplyText = m_replies.takeFirst();
    if (ReplyText.left(3) != ResponseCode) {
        const QString shown = readableCut(ReplyText);
        // A reply too long to show whole is kept in the error log (as much
        // of it as the log takes).
        if (shown.size() < ReplyText.size())
            ErrorTrap(QStringLiteral("The mail server %1 answered: ").arg(m_host) + ReplyText.left(LoggedWordsLetters),
                      0, QString::fromLatin1(ErrSource), QStringLiteral("frmEmail_WaitForResponse"), false);
        fail(QStringLiteral("SMTP service error, impromper response code. Code should have been: ") + ResponseCode
             + QStringLiteral(" Code recieved: ") + shown);
        return false;
    }
    return true;
}

bool SmtpClient::sendAll(const QString &text)
{
    if (!send(text))
        return false;
    m_sendTotal = Winsock1.BytesToSend();
    m_sent = 0;
    m_sending = true;
    const End end = waitForEnd(WaitSeconds * 1000);
    m_sending = false;
    // A reply that came meanwhile is the server's answer to the message.
    if (end == End::Sent || end == End::Reply)
        return true;
    failFor(end);
    return false;
}

bool SmtpClient::SendEmail(const QString &Server, const QString &From, const QString &FromEmail,
                           const QString &ToName, const QString &ToEmail, const QString &Subject, const QString &Body)
{
    if (Winsock1.State() != SocketControl::sckClosed) {
        LastFailure = QLatin1Char(' ') + QString::number(Winsock1.State());
        return false;
    }
    m_busy = true;
    m_failed = false;
    m_aborted = false;
    m_hungUp = false;
    m_socketError = false;
    m_tooLarge = false;
    m_goodbyeSaid = false;
    m_sending = false;
    m_reader.clear();
    m_replyBytes = 0;
    m_replies.clear();
    m_lines.clear();
    ReplyText.clear();
    LastFailure.clear();

    const QString mailFrom = QStringLiteral("MAIL FROM:<") + oneLine(FromEmail) + QLatin1Char('>') + CRLF;
    const QString rcptTo = QStringLiteral("RCPT TO:<") + oneLine(ToEmail) + QLatin1Char('>') + CRLF;
    // Each address header carries the name and the address (the address
    // alone for a name left empty), so that the mail can be answered.
    // ASCII whose every line a server takes (the header's name counted)
    // goes as it always went; anything else as UTF-8, quoted-printable,
    // its header words encoded.
    const bool plain = plainMailboxFits(QStringLiteral("From"), From, FromEmail)
                       && plainMailboxFits(QStringLiteral("To"), ToName, ToEmail)
                       && plainHeaderFits(QStringLiteral("Subject"), Subject) && plainAsciiFits(Body);
    QString header = QString::fromLatin1(mailboxField(QStringLiteral("From"), From, FromEmail)) + CRLF
                     + QStringLiteral("Date: ") + dateText(QDateTime::currentDateTime()) + CRLF
                     + QStringLiteral("X-Mailer: ") + QString::fromLatin1(SmtpMailerName) + QStringLiteral(" v 2.x")
                     + CRLF + QString::fromLatin1(mailboxField(QStringLiteral("To"), ToName, ToEmail)) + CRLF
                     + QString::fromLatin1(headerField(QStringLiteral("Subject"), Subject)) + CRLF;
    if (!plain)
        header += QStringLiteral("MIME-Version: 1.0") + CRLF + QStringLiteral("Content-Type: text/plain; charset=UTF-8")
                  + CRLF + QStringLiteral("Content-Transfer-Encoding: quoted-printable") + CRLF;
    const QString body = plain ? wireBody(Body) : wireBody(QString::fromLatin1(quotedPrintable(Body)));

    const auto [host, port] = serverAddress(Server, Port);
    m_host = host;
    Winsock1.RemoteHost = host;
    Winsock1.RemotePort = port;
    Winsock1.Connect();

    // Each step runs only when the one before was answered as expected.
    const bool accepted = [&] {
        if (!WaitForResponse(QStringLiteral("220")))
            return false;
        setStatus(QStringLiteral("Connecting...."));
        if (!send(QStringLiteral("HELO ") + QString::fromLatin1(SmtpHeloDomain) + CRLF)
            || !WaitForResponse(QStringLiteral("250")))
            return false;
        setStatus(QStringLiteral("Connected"));
        if (!send(mailFrom))
            return false;
        setStatus(QStringLiteral("Sending Message"));
        if (!WaitForResponse(QStringLiteral("250")) || !send(rcptTo) || !WaitForResponse(QStringLiteral("250"))
            || !send(QStringLiteral("data") + CRLF) || !WaitForResponse(QStringLiteral("354")))
            return false;
        if (!sendAll(header + CRLF + body + CRLF + QStringLiteral(".") + CRLF))
            return false;
        return WaitForResponse(QStringLiteral("250"));
    }();
    if (accepted) {
        send(QStringLiteral("quit") + CRLF);
        m_goodbyeSaid = true;
        setStatus(QStringLiteral("Disconnecting"));
        // The message is delivered; the goodbye is waited for briefly, and
        // a server that drops it changes nothing.
        waitForEnd(qMin(WaitSeconds, 5) * 1000);
        Winsock1.Close();
    }
    m_busy = false;
    return accepted;
}
