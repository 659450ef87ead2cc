#include "services/MimeText.h"
#include "services/SmtpClient.h"
#include "support/DeadPort.h"
#include "support/FloodPeer.h"
#include "support/MailServer.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// A port held bound for the whole run where nothing listens.
int deadPort()
{
    static DeadPort dead;
    return dead.port();
}

// A mail server that follows a script: its greeting, then one answer per
// command line received ("" = stay silent). A throttled one reads readRate
// bytes a second, and none past stopAfter.
class ScriptedSmtpPeer : public QObject
{
public:
    explicit ScriptedSmtpPeer(QStringList answers, qint64 readRate = 0, qint64 stopAfter = -1)
        : m_answers(std::move(answers)), m_readRate(readRate), m_stopAfter(stopAfter)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_client = m_server.nextPendingConnection();
            say();
            m_clock.start();
            const auto take = [this] {
                qint64 room = m_readRate ? m_readRate * m_clock.elapsed() / 1000 - m_taken : m_client->bytesAvailable();
                const QByteArray got = m_client->read(qMax(qint64(0), m_stopAfter < 0 ? room : qMin(room, m_stopAfter - m_taken)));
                m_taken += got.size();
                m_received += got;
                // The message data ends at a line holding ".".
                if (m_inData && m_received.contains("\r\n.\r\n")) {
                    m_received.remove(0, m_received.indexOf("\r\n.\r\n") + 5);
                    m_inData = false;
                    say();
                }
                while (m_received.contains("\r\n") && !m_inData) {
                    const qsizetype end = m_received.indexOf("\r\n");
                    const QByteArray line = m_received.left(end);
                    m_received.remove(0, end + 2);
                    lines << QString::fromLatin1(line);
                    m_inData = line == "data";
                    say();
                }
            };
            if (!m_readRate)
                return void(connect(m_client, &QTcpSocket::readyRead, this, take));
            m_client->setReadBufferSize(16 * 1024);
            auto *tick = new QTimer(m_client);
            connect(tick, &QTimer::timeout, this, take);
            tick->start(10);
        });
    }
    int port() const { return m_server.serverPort(); }
    QStringList lines;
    QElapsedTimer hungUp; // started when the peer hangs up

private:
    // An answer beginning "~" goes in two packets, 50 ms apart; "!" hangs up.
    void say()
    {
        QString a = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        if (a.isEmpty())
            return;
        if (a == QLatin1String("!")) {
            hungUp.start();
            m_client->disconnectFromHost();
            return;
        }
        if (!a.startsWith(QLatin1Char('~'))) {
            m_client->write(a.toLatin1() + "\r\n");
            return;
        }
        const QByteArray whole = a.mid(1).toLatin1() + "\r\n";
        m_client->write(whole.left(whole.size() / 2));
        m_client->flush();
        QTimer::singleShot(50, m_client, [client = m_client, rest = whole.mid(whole.size() / 2)] { client->write(rest); });
    }
    QTcpServer m_server;
    QTcpSocket *m_client = nullptr;
    QStringList m_answers;
    QByteArray m_received;
    bool m_inData = false;
    qint64 m_readRate, m_stopAfter, m_taken = 0;
    QElapsedTimer m_clock;
};
} // namespace

class TestSmtpClient : public QObject
{
    Q_OBJECT

private slots:
    void sendsOneMessageToARealServer()
    {
        MailServer server;
        START_TEST_SERVER(server);
        const int port = server.port();

        ScriptedDialogs dialogs;
        SmtpClient client;
        client.Port = port;
        client.WaitSeconds = 5;
        QStringList statuses;
        client.statusChanged = [&](const QString &s) { statuses << s; };
        const QString body = QStringLiteral("Age: 30-39\r\n.hidden line\r\nComments: none");
        QVERIFY(client.SendEmail(QStringLiteral("127.0.0.1"), QStringLiteral("Jo Investor"),
                                 QStringLiteral("jo@example.org"), QStringLiteral("Pellor"),
                                 QStringLiteral("feedback@pellor.example"), QStringLiteral("Brindlewick User Feedback"),
                                 body));
        QCOMPARE(dialogs.shown().size(), 0);
        QCOMPARE(client.LastFailure, QString());
        QCOMPARE(statuses, (QStringList{QStringLiteral("Connecting...."), QStringLiteral("Connected"),
                                        QStringLiteral("Sending Message"), QStringLiteral("Disconnecting")}));
        QCOMPARE(client.Winsock1.State(), 0);

        QCOMPARE(server.messages().size(), 1);
        const QString mail = server.messages().first();
        QVERIFY(mail.contains(QStringLiteral("X-MailFrom: jo@example.org")));
        QVERIFY(mail.contains(QStringLiteral("X-RcptTo: feedback@pellor.example")));
        QVERIFY(mail.contains(QStringLiteral("From: Jo Investor <jo@example.org>\n")));
        QVERIFY(mail.contains(QStringLiteral("X-Mailer: Brindlewick Mailer v 2.x\n")));
        QVERIFY(mail.contains(QStringLiteral("To: Pellor <feedback@pellor.example>\n")));
        QVERIFY(mail.contains(QStringLiteral("Subject: Brindlewick User Feedback\n")));
        QVERIFY(QRegularExpression(QStringLiteral("Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d\\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\n"))
                    .match(mail)
                    .hasMatch());
        // The line that began with a dot arrives as written.
        QVERIFY(mail.contains(QStringLiteral("Age: 30-39\n.hidden line\nComments: none")));
        // Plain ASCII goes as it always went.
        QVERIFY(!mail.contains(QStringLiteral("MIME-Version")));
    }

    // Mail read back as a mail reader reads it: text in any language, a
    // paragraph far longer than a line may be, names with line breaks and
    // names left empty, a plain subject as long as a line may be arrive as
    // typed, each name with its address, with no header added and no line
    // on the wire over 998 octets (the header's name counted). What a
    // lenient reader would not show is pinned on the wire: quoted-printable
    // lines of at most 76 characters, a blank at a line's end encoded,
    // encoded words of at most 75 characters on lines of at most 76. The
    // port named with the server is the one used.
    void mailArrivesAsTypedInAnyLanguage()
    {
        MailServer server;
        START_TEST_SERVER(server);
        const QString paragraph = QStringLiteral("Dividends, splits and quotes. ").repeated(100); // 3000 octets
        struct Mail
        {
            QString from, fromEmail, toName, subject, body;
            QString fromSeen, toSeen, subjectSeen;
        };
        const QList<Mail> mails = {
            {QStringLiteral("Zoë Müller — 日本"), QStringLiteral("zoe@example.org"), QStringLiteral("Pellor’s desk"),
             QStringLiteral("Café price € 5 — ’quoted’ 日本語の件名 that runs on well past one encoded word"),
             QStringLiteral("Prix: 5 €\r\né ü ß — 日本 \r\n.dot line\r\n") + paragraph,
             QStringLiteral("Zoë Müller — 日本 <zoe@example.org>"),
             QStringLiteral("Pellor’s desk <feedback@pellor.example>"),
             QStringLiteral("Café price € 5 — ’quoted’ 日本語の件名 that runs on well past one encoded word")},
            {QStringLiteral("Jo\r\nBcc: spy@example.org"), QStringLiteral("jo@example.org"), QStringLiteral("Pellor"),
             QStringLiteral("Hello\r\nBcc: spy@example.org"), paragraph,
             QStringLiteral("\"JoBcc: spy@example.org\" <jo@example.org>"),
             QStringLiteral("Pellor <feedback@pellor.example>"), QStringLiteral("HelloBcc: spy@example.org")},
            {QString(), QStringLiteral("jo@example.org"), QString(), QStringLiteral("s"), QStringLiteral("b"),
             QStringLiteral("jo@example.org"), QStringLiteral("feedback@pellor.example"), QStringLiteral("s")},
            {QStringLiteral("Jo"), QStringLiteral("jo@example.org"), QStringLiteral("Pellor"), QString(995, QLatin1Char('s')),
             QStringLiteral("b"), QStringLiteral("Jo <jo@example.org>"), QStringLiteral("Pellor <feedback@pellor.example>"),
             QString(995, QLatin1Char('s'))},
            // Typed text that reads like an encoded word arrives as typed.
            {QStringLiteral("Jo =?x?="), QStringLiteral("jo@example.org"), QStringLiteral("Pellor"),
             QStringLiteral("Price =?utf-8?Q?x?= today"), QStringLiteral("b"),
             QStringLiteral("Jo =?x?= <jo@example.org>"), QStringLiteral("Pellor <feedback@pellor.example>"),
             QStringLiteral("Price =?utf-8?Q?x?= today")},
        };
        for (const Mail &m : mails) {
            SmtpClient client;
            client.Port = deadPort(); // nothing listens on the port not named
            client.WaitSeconds = 5;
            QVERIFY2(client.SendEmail(QStringLiteral("127.0.0.1:%1").arg(server.port()), m.from, m.fromEmail, m.toName,
                                      QStringLiteral("feedback@pellor.example"), m.subject, m.body),
                     qPrintable(client.LastFailure));
        }
        const QList<QJsonObject> read = server.readBack();
        QCOMPARE(read.size(), mails.size());
        for (qsizetype i = 0; i < mails.size(); ++i) {
            QMap<QString, QString> headers;
            for (const QJsonValue &pair : read[i][QStringLiteral("headers")].toArray())
                headers.insert(pair.toArray()[0].toString(), pair.toArray()[1].toString());
            QVERIFY2(!headers.contains(QStringLiteral("Bcc")), qPrintable(QString::number(i)));
            QCOMPARE(headers.value(QStringLiteral("From")), mails[i].fromSeen);
            QCOMPARE(headers.value(QStringLiteral("To")), mails[i].toSeen);
            QCOMPARE(headers.value(QStringLiteral("Subject")), mails[i].subjectSeen);
            QString body = mails[i].body;
            body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            QCOMPARE(read[i][QStringLiteral("body")].toString(), body + QStringLiteral("\n"));
            QVERIFY(read[i][QStringLiteral("longestLine")].toInt() <= 998);
        }
        QCOMPARE(read[0][QStringLiteral("charset")].toString(), QStringLiteral("utf-8"));

        static const QRegularExpression word(QStringLiteral("=\\?[^?]+\\?[BbQq]\\?[^?]*\\?="));
        const QStringList wire = server.messages();
        for (qsizetype i = 0; i < wire.size(); ++i) {
            const QString head = wire[i].section(QStringLiteral("\n\n"), 0, 0);
            for (const QString &line : head.split(QLatin1Char('\n'))) {
                if (!line.contains(QLatin1String("=?")))
                    continue;
                QVERIFY2(line.size() <= 76, qPrintable(line));
                for (auto m = word.globalMatch(line); m.hasNext();)
                    QVERIFY2(m.next().capturedLength() <= 75, qPrintable(line));
            }
            if (head.contains(QLatin1String("Content-Transfer-Encoding: quoted-printable")))
                for (const QString &line : wire[i].section(QStringLiteral("\n\n"), 1).split(QLatin1Char('\n')))
                    QVERIFY2(line.size() <= 76 && !line.endsWith(QLatin1Char(' ')), qPrintable(line));
        }
        QVERIFY(wire[0].contains(QStringLiteral("=E6=97=A5=E6=9C=AC=20\n")));
    }

    // A refusal ends the exchange: no data is sent, the client says
    // goodbye and the user is told what the server said.
    void refusalStopsBeforeData()
    {
        ScriptedSmtpPeer peer({QStringLiteral("220 hello"), QStringLiteral("250 hi"), QStringLiteral("250 ok"),
                               QStringLiteral("550 no such user"), QStringLiteral("221 bye")});
        ScriptedDialogs dialogs;
        SmtpClient client;
        client.Port = peer.port();
        client.WaitSeconds = 5;
        QVERIFY(!client.SendEmail(QStringLiteral("127.0.0.1"), QString(), QString(), QString(),
                                  QStringLiteral("nobody@example.org"), QStringLiteral("s"), QString()));
        QCOMPARE(dialogs.shown().size(), 0); // the caller shows it
        QCOMPARE(client.LastFailure,
                 QStringLiteral("SMTP service error, impromper response code. Code should have been: 250 Code recieved: "
                                "550 no such user"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.lines, (QStringList{"HELO pellor.example", "MAIL FROM:<>",
                                                           "RCPT TO:<nobody@example.org>", "quit"}),
                                  2000);
        QCOMPARE(client.Winsock1.State(), 0);
    }

    // Replies are read whole: a greeting in two packets and a reply of
    // several lines are one reply each, and the exchange stays in step.
    void splitAndMultiLineReplies()
    {
        ScriptedSmtpPeer peer({QStringLiteral("~220 mail.example ready"),
                               QStringLiteral("250-mail.example\r\n250-SIZE 100\r\n250 HELP"),
                               QStringLiteral("~250 sender ok"), QStringLiteral("250 recipient ok"),
                               QStringLiteral("354 go on"), QStringLiteral("250 queued"), QStringLiteral("221 bye")});
        ScriptedDialogs dialogs;
        SmtpClient client;
        client.Port = peer.port();
        client.WaitSeconds = 5;
        QVERIFY(client.SendEmail(QStringLiteral("127.0.0.1"), QStringLiteral("Jo\r\nBcc: x@y"),
                                 QStringLiteral("jo@example.org"), QStringLiteral("Pellor"),
                                 QStringLiteral("feedback@pellor.example"), QStringLiteral("Hi"),
                                 QStringLiteral("one\ntwo")));
        QCOMPARE(dialogs.shown().size(), 0);
        QCOMPARE(peer.lines.mid(0, 4), (QStringList{"HELO pellor.example", "MAIL FROM:<jo@example.org>",
                                                    "RCPT TO:<feedback@pellor.example>", "data"}));
    }

    // The wire form of a body: CR LF line ends, a leading "." doubled;
    // header values lose line breaks.
    void bodyOnTheWire()
    {
        QCOMPARE(SmtpClient::wireBody(QStringLiteral("a\n.\r\n..b\rc")), QStringLiteral("a\r\n..\r\n...b\r\nc"));
    }

    // A server that stops answering after HELO: the wait ends with the
    // time-out message and nothing more is sent.
    void serverStopsAnswering()
    {
        ScriptedSmtpPeer peer({QStringLiteral("220 hello"), QStringLiteral("250 hi")});
        ScriptedDialogs dialogs;
        SmtpClient client;
        client.Port = peer.port();
        client.WaitSeconds = 1;
        QVERIFY(!client.SendEmail(QStringLiteral("127.0.0.1"), QString(), QStringLiteral("a@b"), QString(),
                                  QStringLiteral("c@d"), QString(), QString()));
        QCOMPARE(dialogs.shown().size(), 0);
        QCOMPARE(client.LastFailure, QStringLiteral("SMTP service error, timed out while waiting for response: no answer from 127.0.0.1 within 1 second"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.lines, (QStringList{"HELO pellor.example", "MAIL FROM:<a@b>", "quit"}), 2000);
    }

    void silentServerTimesOut()
    {
        ScriptedSmtpPeer peer({});
        ScriptedDialogs dialogs;
        SmtpClient client;
        client.Port = peer.port();
        client.WaitSeconds = 1;
        // Only a wait that outlasts its bound by far is ended from outside (and says "Cancelled").
        QTimer::singleShot(15000, &client, [&client] { client.abort(); });
        QVERIFY(!client.SendEmail(QStringLiteral("127.0.0.1"), QString(), QString(), QString(), QString(),
                                  QString(), QString()));
        QCOMPARE(client.LastFailure, QStringLiteral("SMTP service error, timed out while waiting for response: no answer from 127.0.0.1 within 1 second"));
    }

    // The message goes out as fast as the server takes it, and its answer is
    // waited for from then on: 2 MB to a server that reads them steadily, in
    // about 5 seconds, are sent; to one that stops reading, the mail fails
    // once the server has taken nothing for the wait's seconds, and says so.
    void sendingIsBoundedByItsProgress_data()
    {
        QTest::addColumn<qint64>("stopAfter");
        QTest::newRow("slow but steady") << qint64(-1);
        QTest::newRow("stops reading") << qint64(256 * 1024);
    }
    void sendingIsBoundedByItsProgress()
    {
        QFETCH(qint64, stopAfter);
        ScriptedSmtpPeer peer({"220 hello", "250 hi", "250 ok", "250 ok", "354 go on", "250 queued", "221 bye"},
                              400 * 1024, stopAfter);
        SmtpClient client;
        client.Port = peer.port();
        client.WaitSeconds = 2;
        QTimer::singleShot(60000, &client, [&client] { client.abort(); });
        QCOMPARE(client.SendEmail(QStringLiteral("127.0.0.1"), QString(), QStringLiteral("a@b"), QString(),
                                  QStringLiteral("c@d"), QStringLiteral("Error log"),
                                  QStringLiteral("A line of a long error log\r\n").repeated((2 << 20) / 28)),
                 stopAfter < 0);
        QVERIFY2(stopAfter < 0 || client.LastFailure.contains(QRegularExpression(
                     QStringLiteral("^SMTP service error, 127.0.0.1 took nothing more of the message for 2 seconds: "
                                    "\\d+ of \\d+ bytes had gone out$"))),
                 qPrintable(client.LastFailure));
    }

    // A greeting that never reaches its line end, sent without a pause:
    // the arrivals keep the silence limit from ever ending the wait, yet
    // the client gives up by itself once the line passes its bound, holds
    // no more than that, and the mail is not reported sent.
    void endlessGreetingIsGivenUp()
    {
        FloodPeer peer(FloodPeer::Kind::Smtp);
        START_TEST_SERVER(peer);
        SmtpClient client;
        client.Port = peer.port();
        client.WaitSeconds = 120;
        // Only a client that never gives up is ended from outside.
        QTimer::singleShot(30000, &client, [&client] { client.abort(); });
        const qint64 before = peakMemoryBytes();
        QVERIFY(!client.SendEmail(QStringLiteral("127.0.0.1"), QString(), QStringLiteral("a@b"), QString(),
                                  QStringLiteral("c@d"), QString(), QString()));
        const qint64 grown = peakMemoryBytes() - before;
        qInfo("peak memory grew by %lld MB", grown >> 20);
        QVERIFY2(client.LastFailure.contains(QLatin1String("larger than any mail server sends")),
                 qPrintable(client.LastFailure));
        // (AddressSanitizer keeps freed memory aside: its figures say nothing here.)
#ifndef __SANITIZE_ADDRESS__
        QVERIFY(grown < 64 << 20);
#endif
        QCOMPARE(client.Winsock1.State(), 0);
    }

    // A server that trickles a reply a byte at a time, without end, the
    // greeting or the answer to HELO: each arrival is read, yet the wait
    // ends when its time is up, counted from its start, and the failure
    // names the server. (Arrivals once started the limit again: only the
    // guard's abort ended such a wait.)
    void tricklingReplyEndsWithinItsWait_data()
    {
        QTest::addColumn<int>("wholeLines");
        QTest::newRow("greeting") << 0;
        QTest::newRow("answer to HELO") << 1;
    }
    void tricklingReplyEndsWithinItsWait()
    {
        QFETCH(int, wholeLines);
        FloodPeer peer(FloodPeer::Kind::Trickle, wholeLines);
        START_TEST_SERVER(peer);
        SmtpClient client;
        client.Port = peer.port();
        client.WaitSeconds = 3;
        QTimer::singleShot(60000, &client, [&client] { client.abort(); });
        QVERIFY(!client.SendEmail(QStringLiteral("127.0.0.1"), QString(), QStringLiteral("a@b"), QString(),
                                  QStringLiteral("c@d"), QString(), QString()));
        QCOMPARE(client.LastFailure, QStringLiteral("SMTP service error, timed out while waiting for response: no "
                                                    "answer from 127.0.0.1 within 3 seconds"));
        QCOMPARE(client.StatusTxt, wholeLines ? QStringLiteral("Connecting....") : QString());
        QCOMPARE(client.Winsock1.State(), 0);
    }

    // A loop run above the wait (a window the user opened inside it): the
    // time limit, and abort (Stop), leave the server at their moment while
    // that loop still runs; the exchange ends with that outcome once it is done.
    void givesUpUnderALoopAbove_data()
    {
        QTest::addColumn<bool>("aborted");
        QTest::newRow("time limit") << false;
        QTest::newRow("abort") << true;
    }
    void givesUpUnderALoopAbove()
    {
        QFETCH(bool, aborted);
        ScriptedSmtpPeer peer({}); // takes the connection, says nothing
        SmtpClient client;
        client.Port = peer.port();
        client.WaitSeconds = aborted ? 30 : 1;
        bool closedAbove = false;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            if (client.Winsock1.State() != SocketControl::sckConnected)
                return;
            user.stop();
            QEventLoop above;
            QTimer look;
            QElapsedTimer up;
            connect(&look, &QTimer::timeout, &above, [&] {
                if (aborted)
                    client.abort();
                closedAbove = client.Winsock1.State() == SocketControl::sckClosed;
                if (closedAbove || up.elapsed() > 10000)
                    above.quit();
            });
            up.start();
            look.start(5);
            above.exec();
        });
        user.start(5);
        QVERIFY(!client.SendEmail(QStringLiteral("127.0.0.1"), QString(), QStringLiteral("a@b"), QString(),
                                  QStringLiteral("c@d"), QString(), QString()));
        QVERIFY2(closedAbove, "the server was held until the loop above ended");
        QCOMPARE(client.LastFailure, aborted ? QStringLiteral("Cancelled")
                                             : QStringLiteral("SMTP service error, timed out while waiting for "
                                                              "response: no answer from 127.0.0.1 within 1 second"));
    }

    // A news body in KOI8-R longer than the converter's piece of output
    // (4 KB): every piece is taken, the text comes whole and in order.
    void longKoi8BodyComesWhole()
    {
        const QByteArray line = QByteArray::fromHex("f0d2c9d7c5d420cdc9d2") + "\r\n"; // "Привет мир"
        QByteArray body;
        QString expected;
        for (int i = 0; i < 700; ++i) {
            body += QByteArray::number(i) + ' ' + line;
            expected += QString::number(i) + QStringLiteral(" Привет мир\r\n");
        }
        QCOMPARE(decodeBody(QString::fromLatin1(body), QStringLiteral("text/plain; charset=KOI8-R"),
                            QStringLiteral("8bit")),
                 expected);
    }

    void unreachableServerFailsAtOnce()
    {
        ScriptedDialogs dialogs;
        SmtpClient client;
        client.Port = deadPort(); // nothing listens there
        client.WaitSeconds = 30;
        QVERIFY(!client.SendEmail(QStringLiteral("127.0.0.1"), QString(), QString(), QString(), QString(),
                                  QString(), QString()));
        QCOMPARE(dialogs.shown().size(), 0);
        QCOMPARE(client.LastFailure, QStringLiteral("Connection refused by 127.0.0.1"));
        QCOMPARE(client.Winsock1.State(), 0);
    }

    // A server that hangs up, at once or after HELO, is said to have done
    // so as soon as it does: the wait ends on the socket's close, long
    // before the time limit, with the words of a hang-up.
    void hangUpIsReportedAtOnce()
    {
        for (const QStringList &answers : {QStringList{"!"}, QStringList{"220 hello", "250 hi", "!"}}) {
            ScriptedSmtpPeer peer(answers);
            SmtpClient client;
            client.Port = peer.port();
            client.WaitSeconds = 20;
            bool late = false;
            QTimer::singleShot(10000, &client, [&late] { late = true; });
            QVERIFY(!client.SendEmail(QStringLiteral("127.0.0.1"), QString(), QStringLiteral("a@b"), QString(),
                                      QStringLiteral("c@d"), QString(), QString()));
            qInfo("hang-up reported %lld us after it happened", qint64(peer.hungUp.nsecsElapsed() / 1000));
            QVERIFY(!late);
            QCOMPARE(client.LastFailure, QStringLiteral("Connection closed by 127.0.0.1"));
            QCOMPARE(peer.lines.size(), answers.size() - 1); // HELO and MAIL FROM, no goodbye to nobody
        }
    }

    void busySocketSendsNothing()
    {
        ScriptedSmtpPeer peer({QStringLiteral("220 hello")});
        ScriptedDialogs dialogs;
        SmtpClient client;
        client.Winsock1.RemoteHost = QStringLiteral("127.0.0.1");
        client.Winsock1.RemotePort = peer.port();
        client.Winsock1.Connect();
        QTRY_COMPARE_WITH_TIMEOUT(client.Winsock1.State(), 7, 5000);
        QVERIFY(!client.SendEmail(QStringLiteral("127.0.0.1"), QString(), QString(), QString(), QString(),
                                  QString(), QString()));
        QCOMPARE(dialogs.shown().size(), 0);
        QCOMPARE(client.LastFailure, QStringLiteral(" 7"));
    }
};

QTEST_GUILESS_MAIN(TestSmtpClient)
#include "tst_smtpclient.moc"
