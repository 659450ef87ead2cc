/*
 * Runs a loopback TCP server that answers each connection from a fixed script of lines, or holds
 * connections open and drips bytes into them. serve gives each socket its own copy of the script,
 * so every connection replays it from the start. holdOn takes over a socket after hold() was
 * called: at once when there is no script, or as the FTP data connection after RETR. Only the
 * first held connection is timed, against the clock started in the constructor.
 */
#include "support/ScriptedPeer.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

ScriptedPeer::ScriptedPeer(const QString &script)
{
    // A line of the script may hold CR LF: the lines of one answer.
    if (!script.isEmpty())
        for (const QString &line : script.split(QRegularExpression(QStringLiteral("(?<!\r)\n"))))
            m_script << line.toLatin1();
    m_clock.start();
    // Port 0 lets the system pick a free port; port() reads it back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *c = m_server.nextPendingConnection())
            serve(c);
    });
}

ScriptedPeer::~ScriptedPeer()
{
    // Its sockets go first, without a word to the program's.
    for (QTcpSocket *c : findChildren<QTcpSocket *>())
        c->disconnect(this);
}

void ScriptedPeer::hold(const QByteArray &trickle, Start start)
{
    m_holding = true;
    m_trickle = trickle;
    m_start = start;
}

void ScriptedPeer::serve(QTcpSocket *c)
{
    c->setParent(this);
    // A hold with no script holds every incoming connection straight away.
    if (m_holding && m_script.isEmpty()) {
        holdOn(c);
        return;
    }
    QList<QByteArray> left = m_script;
    // An empty first line sends no greeting, but it still uses up that line.
    if (!left.isEmpty() && !left.first().isEmpty())
        c->write(left.first() + "\r\n");
    if (!left.isEmpty())
        left.removeFirst();
    connect(c, &QTcpSocket::readyRead, this, [this, c, left]() mutable {
        while (c->canReadLine() && c->state() == QAbstractSocket::ConnectedState) {
            const QByteArray line = c->readLine().trimmed();
            if (line.startsWith("PORT ")) {
                const QList<QByteArray> n = line.mid(5).split(',');
                if (n.size() == 6) {
                    m_dataHost = QHostAddress(QString::fromLatin1(n.mid(0, 4).join('.')));
                    m_dataPort = quint16(n[4].toInt() * 256 + n[5].toInt());
                }
            }
            if (left.isEmpty()) {
                // When the script runs out, the line just received gets no answer and the
                // connection is closed.
                c->disconnectFromHost();
                return;
            }
            c->write(left.takeFirst() + "\r\n");
            // The data connection opens only after the answer to RETR has been written, and it is
            // held once it connects.
            if (line.startsWith("RETR") && m_holding) {
                auto *data = new QTcpSocket(this);
                connect(data, &QTcpSocket::connected, this, [this, data] { holdOn(data); });
                data->connectToHost(m_dataHost, m_dataPort);
            }
        }
    });
}

void ScriptedPeer::holdOn(QTcpSocket *c)
{
    c->setParent(this);
    // Only the first held connection records its open and close times and calls onHold. Later ones
    // are held but not timed.
    const bool first = !held();
    if (first)
        m_heldAt = m_clock.elapsed();
    auto *drip = new QTimer(c);
    drip->setInterval(100);
    connect(drip, &QTimer::timeout, c, [c, text = m_trickle, at = qsizetype(0)]() mutable {
        // Each tick writes the next byte of the trickle, then "x" forever, and never a line end.
        c->write(at < text.size() ? text.mid(at++, 1) : QByteArray("x"));
    });
    const auto closed = [this, c, drip, first] {
        drip->stop();
        if (first && m_closedAt < 0)
            m_closedAt = m_clock.elapsed();
        c->disconnect(this);
    };
    connect(c, &QTcpSocket::disconnected, this, closed);
    connect(c, &QTcpSocket::errorOccurred, this, closed);
    connect(c, &QTcpSocket::readyRead, this, [c, drip, this] {
        // Whatever the other side sends is thrown away. With Start::OnRequest, its first bytes
        // start the drip.
        c->readAll();
        if (!m_trickle.isEmpty() && !drip->isActive())
            drip->start();
    });
    if (!m_trickle.isEmpty() && m_start == Start::AtOnce)
        drip->start();
    if (first && onHold)
        onHold();
}
