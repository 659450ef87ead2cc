#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A server on a loopback port for the faults a real server will not make,
// served in the test's own thread: its sockets are served by whatever loop
// runs there, a box's or a window's included.
//   ScriptedPeer(script): the script's first line is the greeting ("" none),
//     each next one (its lines joined by CR LF) the answer to a line
//     received; with none left it hangs
//     up. (FTP's PORT and RETR are followed through: on RETR, after its
//     answer, the peer opens the data connection the PORT line named.)
//   hold(): it holds its connection instead (the data connection of an FTP
//     script): silent, or with a trickle, sending the trickle a byte a tenth
//     of a second, then "x" for good, never ending the line it is on; from
//     the start, or once the other side has said something.
// Of the first connection it holds it notes when it opened and when the
// other side closed it.
class ScriptedPeer : public QObject
{
public:
    explicit ScriptedPeer(const QString &script = QString());
    ~ScriptedPeer() override;

    quint16 port() const { return m_server.serverPort(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

    enum class Start { AtOnce, OnRequest };
    void hold(const QByteArray &trickle = QByteArray(), Start start = Start::AtOnce);

    // Called when the connection held opens.
    std::function<void()> onHold;
    bool held() const { return m_heldAt >= 0; }
    // Milliseconds from the opening of the connection held to its close by
    // the other side; -1 while it is open.
    qint64 heldFor() const { return m_closedAt < 0 ? -1 : m_closedAt - m_heldAt; }
    // Milliseconds since the connection held opened.
    qint64 sinceHold() const { return held() ? m_clock.elapsed() - m_heldAt : -1; }

private:
    void serve(QTcpSocket *c);
    void holdOn(QTcpSocket *c);

    QTcpServer m_server;
    QList<QByteArray> m_script;
    bool m_holding = false;
    QByteArray m_trickle;
    Start m_start = Start::AtOnce;
    QHostAddress m_dataHost;
    quint16 m_dataPort = 0;
    QElapsedTimer m_clock;
    qint64 m_heldAt = -1;
    qint64 m_closedAt = -1;
};
