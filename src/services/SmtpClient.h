#pragma once

#include "platform/LineReader.h"
#include "platform/SocketControl.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class QEventLoop;

// The program's mail sender: one call runs one complete SMTP exchange
// (HELO, MAIL FROM, RCPT TO, DATA, QUIT) with the named server (port 25
// unless it is named "host:port") and sends one plain-text message: ASCII
// as it is, any other text as UTF-8 MIME (quoted-printable, header words
// encoded), so that no line on the wire passes 998 octets. Replies are read whole (a reply may
// come in pieces or span several lines) and matched to their command in
// order; the exchange stops at the first refusal and says goodbye. A
// reply longer than MaxReplyBytes, or a line longer than MaxLineBytes, is
// not read on: the exchange fails at once. The
// client follows the socket: a wait ends on the reply, on the server's
// hang-up, a socket error, abort() or the program's end at once, and at
// the latest WaitSeconds after it began (the goodbye's wait at most 5
// seconds): what arrives meanwhile, however slowly, never extends it, so a
// server that trickles its reply a byte at a time holds the exchange no
// longer than one that says nothing. The failure then names the server
// that did not answer. The message itself is bounded by its progress: it
// fails only when the server takes none of it for WaitSeconds, and the
// wait for the server's answer starts once all of it has gone out, so a
// long mail to a slow server is sent. It shows nothing
// itself: the result says whether the server took the message, and
// LastFailure says why not, for the caller to show, the server's words in
// it cut to a readable length (a longer reply goes to the error log).
class SmtpClient : public QObject
{
    Q_OBJECT

public:
    explicit SmtpClient(QObject *parent = nullptr);
    ~SmtpClient() override;

    SocketControl Winsock1;
    // The last whole reply taken (its lines joined by CR LF).
    QString ReplyText;
    // Progress of the exchange ("Connecting....", "Connected", ...).
    QString StatusTxt;
    std::function<void(const QString &)> statusChanged;
    // Why the last exchange failed, in the words the user is shown ("" after a success).
    QString LastFailure;

    // The server's port when it names none and the most seconds a reply is
    // waited for, counted from the start of its wait; tests make them their
    // own (the defaults for every client made after).
    static inline int DefaultPort = 25;
    static inline int DefaultWaitSeconds = 50;
    int Port = DefaultPort;
    int WaitSeconds = DefaultWaitSeconds;

    // True when the server took the message (its 250 to the message data).
    bool SendEmail(const QString &Server, const QString &From, const QString &FromEmail, const QString &ToName,
                   const QString &ToEmail, const QString &Subject, const QString &Body);

    // Waits for the next whole reply; true when it starts with ResponseCode.
    bool WaitForResponse(const QString &ResponseCode);

    // Ends the exchange under way: goodbye said when still connected, the
    // socket closed, and SendEmail returns false ("Cancelled"). Nothing
    // when no exchange runs.
    void abort();
    bool busy() const { return m_busy; }

    // The date line's text: English names and the machine's own offset,
    // "Tue, 08 Dec 2026 06:11:43 +0100".
    static QString dateText(const QDateTime &when);
    // The body as it goes on the wire: every line end CR LF, a line that
    // begins with "." doubled.
    static QString wireBody(const QString &body);

private:
    // How a wait ended.
    enum class End { Reply, HungUp, SocketError, TimedOut, Aborted, TooLarge, Sent, SendStalled };
    // Waits for the next reply (or, while sending, for all of it to have
    // gone out) or the end of the exchange. The outcome is fixed at its
    // moment (the reply, a hang-up, an error, abort(), the deadline), and
    // the server is given up then, even while a box or a window opened
    // inside the wait runs a loop of its own above it; the call returns
    // once that loop is done. While sending, each byte the system takes
    // starts the deadline again.
    End waitForEnd(int limitMs);
    // Sends text and waits until it has all gone out; false (failed) when
    // the server took none of it for WaitSeconds.
    bool sendAll(const QString &text);
    // Fails the exchange for a wait that did not end with a reply.
    void failFor(End end);
    // Fixes the outcome of the wait in progress once something decides it.
    void settle();
    // Leaves the server: goodbye when still connected (once), then close.
    void giveUp();
    void setStatus(const QString &text);
    bool send(const QString &text);
    void takeReplies();
    // Ends a failed exchange: goodbye when still connected, then close.
    void fail(const QString &why);
    LineReader m_reader;
    qint64 m_replyBytes = 0; // of the reply being read
    QStringList m_replies;   // whole replies not yet taken
    QStringList m_lines;     // lines of the reply being read
    QEventLoop *m_loop = nullptr;
    QTimer m_deadline;       // started once by each wait, never by an arrival
    std::optional<End> m_end; // of the wait in progress, once fixed
    QString m_host;          // the server of the exchange, as the user named it
    bool m_busy = false;
    bool m_failed = false;
    bool m_aborted = false;
    bool m_hungUp = false;
    bool m_socketError = false;
    bool m_tooLarge = false; // a reply passed its limit
    bool m_goodbyeSaid = false;
    bool m_sending = false;  // the wait is for what is sent to go out
    qint64 m_sendTotal = 0;  // bytes of what is being sent
    qint64 m_sent = 0;       // of them, bytes the system took
};

// The domain named in HELO and the mailer named in every message.
inline constexpr const char *SmtpHeloDomain = "pellor.example";
inline constexpr const char *SmtpMailerName = "Brindlewick Mailer";
