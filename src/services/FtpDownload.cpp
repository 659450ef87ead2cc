/*
 * Runs one active-mode FTP download: start() resets the counters, builds the five-step script,
 * opens a QSaveFile and connects the control socket, and on connection a listener is opened whose
 * address and port complete the PORT step. Control bytes pass through FtpReplyReader into onReply,
 * which walks StepNo through the script, then waits for the reply that opens the transfer and the
 * one that ends it. File bytes come through acceptData and readData into the save file, checked
 * against the announced size and SizeBound. finishIfDone commits only once both the end reply and
 * the data connection's close have been seen. closeAll clears m_active before finished is emitted,
 * so later timer or socket callbacks cannot report a second outcome.
 */
#include "services/FtpDownload.h"

#include "text/ReadableCut.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// "60 seconds", "1 second", "60 minutes".
QString durationText(int seconds)
{
    // Only whole minutes are said in minutes: 3600 gives "60 minutes", while 90 gives "90
    // seconds".
    if (seconds >= 60 && seconds % 60 == 0)
        return seconds == 60 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(seconds / 60);
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

// "64 MB", or the bytes when they are no whole number of MB.
QString sizeText(qint64 bytes)
{
    // 1 << 20 is one MB: 64 << 20 gives "64 MB", while 1000 or 0 give "1000 bytes" and "0 bytes".
    if (bytes > 0 && bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    return QStringLiteral("%1 bytes").arg(bytes);
}
} // namespace

FtpDownload::FtpDownload(QObject *parent) : QObject(parent)
{
    // Each timer fires at most once per start; m_silence is restarted by readData on every
    // arrival, and the others by awaitReply and beginTransfer.
    for (QTimer *t : {&m_replyWait, &m_transferDeadline, &m_silence}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_replyWait, &QTimer::timeout, this, [this] {
        // The same qMax(1, …) as in awaitReply, so the message names the interval really used:
        // WaitSeconds 0 is said as "1 second".
        fail(QStringLiteral("No answer from %1 within %2").arg(FtpHost, durationText(qMax(1, WaitSeconds))));
    });
    connect(&m_transferDeadline, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("The transfer from %1 took longer than %2: it was given up")
                 .arg(FtpHost, durationText(qMax(1, TransferSeconds))));
    });
    connect(&m_silence, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("Nothing came from %1 for %2: the transfer was given up")
                 .arg(FtpHost, durationText(qMax(1, WaitSeconds))));
    });
}

FtpDownload::~FtpDownload()
{
    // A download still under way when destroyed ends with finished(false, "Cancelled") and its
    // sockets aborted.
    if (m_active)
        fail(QStringLiteral("Cancelled"));
}

bool FtpDownload::start()
{
    // A second start while one runs is refused without emitting finished.
    if (m_active)
        return false;
    StepNo = 0;
    TotalBytes = 0;
    BytesReceived = 0;
    m_replies.clear();
    m_serverDone = false;
    m_dataClosed = false;
    m_unexpectedAt = -1;
    // Step i waits for reply Expect and then sends Send. The PORT command gets its address in
    // openDataPort, which runs on connection, before any reply can move the script that far.
    FtpScript = {FtpStep{QStringLiteral("220"), QStringLiteral("USER ") + FtpUser},
                 FtpStep{QStringLiteral("331"), QStringLiteral("PASS ") + FtpPassword},
                 FtpStep{QStringLiteral("230"), QStringLiteral("TYPE I")},
                 FtpStep{QStringLiteral("200"), QStringLiteral("PORT ")},
                 FtpStep{QStringLiteral("200"), QStringLiteral("RETR ") + RemoteFile}};

    // The bytes go to a temporary file beside the chosen one, which takes
    // its name only when the transfer is complete.
    m_file = std::make_unique<QSaveFile>(LocalFile);
    // When the file cannot be opened, finished(false) is emitted here, m_active stays false, and
    // no socket is made.
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        emit finished(false, QStringLiteral("Cannot write ") + LocalFile);
        return false;
    }
    m_active = true;
    m_control = new QTcpSocket(this);
    connect(m_control, &QTcpSocket::connected, this, [this] { openDataPort(); });
    connect(m_control, &QTcpSocket::readyRead, this, [this] { readControl(); });
    // A normal end disconnects these handlers in closeAll before the socket closes, so only a
    // close before the download is done reaches this failure.
    connect(m_control, &QTcpSocket::disconnected, this, [this] {
        if (m_active && !(m_serverDone && m_dataClosed))
            fail(QStringLiteral("The server closed the connection"));
    });
    // A close by the server is left to the disconnected handler, which knows whether the download
    // had ended.
    connect(m_control, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError && m_active)
            fail(m_control->errorString());
    });
    // Armed before connecting, so the connection time counts toward the greeting's WaitSeconds.
    awaitReply();
    // IPv4 only: openDataPort encodes the local address with toIPv4Address into the four numbers
    // of PORT.
    m_control->connectToHost(FtpHost, FtpPort, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    return true;
}

void FtpDownload::cancel()
{
    if (m_active)
        fail(QStringLiteral("Cancelled"));
}

void FtpDownload::awaitReply()
{
    m_replyWait.start(qMax(1, WaitSeconds) * 1000);
}

void FtpDownload::beginTransfer()
{
    // Step 6 is the transfer: no command's reply is awaited any more, and the two transfer bounds
    // start from the reply that opened it.
    StepNo = 6;
    m_replyWait.stop();
    m_transferDeadline.start(qMax(1, TransferSeconds) * 1000);
    m_silence.start(qMax(1, WaitSeconds) * 1000);
}

void FtpDownload::send(const QString &line)
{
    m_control->write(line.toLatin1() + "\r\n");
    emit commandSent(line);
}

// The data port: a listening socket on the address the control connection
// uses, on a port the system picks; the script's PORT command names it.
void FtpDownload::openDataPort()
{
    m_listener = new QTcpServer(this);
    // Port 0 lets the system choose a free port; listening on the control connection's local
    // address gives the server an address it can reach.
    if (!m_listener->listen(m_control->localAddress(), 0)) {
        fail(QStringLiteral("No data port: ") + m_listener->errorString());
        return;
    }
    connect(m_listener, &QTcpServer::newConnection, this, [this] { acceptData(); });
    const quint32 ip = m_control->localAddress().toIPv4Address();
    const quint16 port = m_listener->serverPort();
    FtpScript[3].Send = QStringLiteral("PORT %1,%2,%3,%4,%5,%6")
                            .arg((ip >> 24) & 255).arg((ip >> 16) & 255).arg((ip >> 8) & 255).arg(ip & 255)
                            .arg(port >> 8).arg(port & 255);
}

QList<FtpReply> FtpReplyReader::take(QByteArrayView bytes)
{
    QList<FtpReply> replies;
    if (m_tooLarge)
        return replies;
    m_lines.append(bytes);
    // Three digits, then a blank, a dash or the line's end: "230-" opens a multi-line reply, "230
    // " or a bare "230" is a whole one.
    static const QRegularExpression codeLine(QStringLiteral("^(\\d{3})([ -]|$)"));
    while (const std::optional<QByteArray> read = m_lines.next()) {
        // The 2 counts the line's CR LF, so the bound covers the bytes as sent.
        m_replyBytes += read->size() + 2;
        const QString line = QString::fromLatin1(*read);
        const QRegularExpressionMatch m = codeLine.match(line);
        if (!m_openCode.isEmpty()) {
            // Inside a multi-line reply: only "<code> " ends it.
            if (!(m.hasMatch() && m.captured(1) == m_openCode && m.captured(2) != QLatin1String("-"))) {
                // Text lines add to m_replyBytes; once past the bound the loop stops and the check
                // below marks the reader tooLarge.
                if (m_replyBytes > MaxReplyBytes)
                    break;
                continue;
            }
            m_openCode.clear();
        } else if (!m.hasMatch()) {
            if (m_replyBytes > MaxReplyBytes)
                break;
            continue; // not a reply line
        } else if (m.captured(2) == QLatin1String("-")) {
            m_openCode = m.captured(1);
            continue;
        }
        // A reply keeps its last line only, and the count starts again, so MaxReplyBytes bounds
        // each reply with the lines before it.
        replies << FtpReply{m.captured(1).toInt(), line};
        m_replyBytes = 0;
    }
    // No reply of an FTP server comes near these sizes: it is not read on.
    if (m_lines.overlong() || m_replyBytes + m_lines.pending() > MaxReplyBytes) {
        m_tooLarge = true;
        // The buffered bytes are dropped; every later take returns nothing until clear().
        m_lines.clear();
        m_openCode.clear();
    }
    return replies;
}

void FtpReplyReader::clear()
{
    m_lines.clear();
    m_openCode.clear();
    m_replyBytes = 0;
    m_tooLarge = false;
}

void FtpDownload::readControl()
{
    const QList<FtpReply> replies = m_replies.take(m_control->readAll());
    // Replies completed in the same read before the bound was passed are not acted on: the
    // download fails first.
    if (m_replies.tooLarge()) {
        fail(QStringLiteral("Error! The server's reply is too large (%1 MB a reply, %2 MB a line)")
                 .arg(MaxReplyBytes >> 20)
                 .arg(MaxLineBytes >> 20));
        return;
    }
    for (const FtpReply &reply : replies) {
        // A reply can end the download through fail or finishIfDone; the replies after it belong
        // to a closed session.
        if (!m_active)
            return;
        onReply(reply.code, reply.line);
    }
}

void FtpDownload::onReply(int code, const QString &line)
{
    // A 4xx or 5xx reply fails the download at any step, the transfer included.
    if (code >= 400) {
        fail(QStringLiteral("Error! ") + readableCut(line));
        return;
    }
    // Replying Expect sends that step's command: at step 0 a 220 sends USER and makes StepNo 1;
    // the 200 at step 4 sends RETR and makes it 5.
    if (StepNo <= 4) {
        const FtpStep &step = FtpScript[StepNo];
        if (QString::number(code) == step.Expect) {
            ++StepNo;
            send(step.Send);
            awaitReply();
        } else if (code >= 200 && m_unexpectedAt != StepNo) {
            m_unexpectedAt = StepNo;
            emit unexpectedReply(readableCut(line));
        }
        return;
    }
    if (StepNo == 5) {
        if (code == 150 || code == 125) {
            // Takes the first number after "(": "150 Opening data connection (123456 bytes)" gives
            // 123456; with no such number the size is 0, unknown.
            static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)"));
            const QRegularExpressionMatch m = size.match(line);
            bool read = true;
            TotalBytes = m.hasMatch() ? m.captured(1).toLongLong(&read) : 0;
            // A number too long for qint64 fails toLongLong, and read false refuses the download
            // like a size past the bound.
            if (!read || TotalBytes > SizeBound) {
                fail(QStringLiteral("The server announced a file of %1 bytes, more than the upgrade's bound of %2: "
                                    "the download was refused")
                         .arg(readableCut(m.captured(1), {1, 40}), sizeText(SizeBound)));
                return;
            }
            beginTransfer();
            emit transferStarted();
        } else if (code == 226 || code == 250) {
            // The whole file came before the transfer's first reply.
            beginTransfer();
            m_serverDone = true;
            finishIfDone();
        }
        return;
    }
    // During the transfer only the end replies matter; other replies below 400 are passed over.
    if (code == 226 || code == 250) {
        m_serverDone = true;
        finishIfDone();
    }
}

void FtpDownload::acceptData()
{
    QTcpSocket *incoming = m_listener->nextPendingConnection();
    // Only the server we are talking to may send the file.
    if (m_data || !incoming || incoming->peerAddress() != m_control->peerAddress()) {
        if (incoming)
            incoming->abort();
        return;
    }
    m_data = incoming;
    // What is read waits in memory only until it is written.
    m_data->setReadBufferSize(1 << 20);
    // One data connection per download: the listener takes no further connection.
    m_listener->close();
    connect(m_data, &QTcpSocket::readyRead, this, [this] { readData(); });
    connect(m_data, &QTcpSocket::disconnected, this, [this] { dataClosed(); });
    // Bytes may be buffered before readyRead was connected, and the socket may already have
    // closed, whose disconnected signal came before the connect here.
    readData();
    if (m_data->state() == QAbstractSocket::UnconnectedState)
        dataClosed();
}

void FtpDownload::readData()
{
    // m_data is checked because dataClosed calls this too.
    if (!m_active || !m_data)
        return;
    const QByteArray bytes = m_data->readAll();
    if (bytes.isEmpty())
        return;
    // Restarted only once beginTransfer has armed it; bytes that come before the opening reply do
    // not arm it.
    if (m_silence.isActive())
        m_silence.start();
    BytesReceived += bytes.size();
    // More than the server announced is no file it meant, and with no size
    // announced no file past the bound is the upgrade: given up at once,
    // before a byte of it is written.
    if (TotalBytes > 0 && BytesReceived > TotalBytes) {
        fail(sizeFault());
        return;
    }
    if (TotalBytes <= 0 && BytesReceived > SizeBound) {
        fail(QStringLiteral("The server sent more than %1 without announcing the file's size: the download was "
                            "given up at that bound")
                 .arg(sizeText(SizeBound)));
        return;
    }
    // A short write fails the download rather than leaving a file with a gap.
    if (m_file->write(bytes) != bytes.size()) {
        fail(QStringLiteral("Cannot write ") + LocalFile);
        return;
    }
    // total is 0 when the server announced no size.
    emit progress(BytesReceived, TotalBytes);
}

QString FtpDownload::sizeFault() const
{
    // With no size announced there is nothing to compare; 1000 of 1200 bytes gives "cut short".
    if (TotalBytes <= 0 || BytesReceived == TotalBytes)
        return QString();
    if (BytesReceived < TotalBytes)
        return QStringLiteral("The transfer was cut short: %1 of %2 bytes").arg(BytesReceived).arg(TotalBytes);
    return QStringLiteral("The server sent more than it announced: %1 bytes came where %2 were announced")
        .arg(BytesReceived)
        .arg(TotalBytes);
}

void FtpDownload::dataClosed()
{
    // Both the disconnected signal and acceptData's state check may call this; the flag lets only
    // the first through.
    if (!m_active || m_dataClosed)
        return;
    // The last bytes are drained before the close is counted, so sizeFault sees the final count.
    readData();
    m_dataClosed = true;
    finishIfDone();
}

void FtpDownload::finishIfDone()
{
    // The end reply and the data close can come in either order; the second to come completes the
    // download.
    if (!m_active || !m_serverDone || !m_dataClosed)
        return;
    if (const QString fault = sizeFault(); !fault.isEmpty()) {
        fail(fault);
        return;
    }
    // commit gives the temporary file LocalFile's name; on failure it is discarded.
    if (!m_file->commit()) {
        m_file.reset();
        fail(QStringLiteral("Cannot write ") + LocalFile);
        return;
    }
    m_file.reset();
    // QUIT is flushed before closeAll aborts the control socket; its reply is not waited for.
    send(QStringLiteral("QUIT"));
    m_control->flush();
    closeAll();
    emit finished(true, QString());
}

void FtpDownload::fail(const QString &why)
{
    if (!m_active)
        return;
    // m_active is cleared and the file released before finished is emitted, so a slot on finished
    // may start a new download.
    closeAll();
    m_file.reset(); // the temporary file goes; a file already at LocalFile stays as it was
    emit finished(false, why);
}

void FtpDownload::closeAll()
{
    m_active = false;
    for (QTimer *t : {&m_replyWait, &m_transferDeadline, &m_silence})
        t->stop();
    for (QTcpSocket *s : {m_data, m_control}) {
        if (!s)
            continue;
        // Handlers are disconnected before abort so the abort's own signals cannot reach fail;
        // deleteLater because this may run inside that socket's signal.
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    m_data = nullptr;
    m_control = nullptr;
    if (m_listener) {
        m_listener->close();
        m_listener->deleteLater();
        m_listener = nullptr;
    }
}
