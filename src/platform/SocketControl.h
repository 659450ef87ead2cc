#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QTcpSocket;

// A server named "host:port" (the port 1 to 65535): its host and port; a
// host alone (or a name that is no such pair) goes to defaultPort.
struct ServerAddress
{
    QString host;
    int port = 0;
};
ServerAddress serverAddress(const QString &server, int defaultPort);

// A TCP client socket with the events and state codes the program's socket
// exchanges are written against: set RemoteHost and RemotePort, Connect,
// SendData in the Connect event, GetData in DataArrival, and Close after
// the server's close (CloseEvent) or an error. Text is single-byte: each
// byte is one character. The socket never goes through a proxy.
class SocketControl : public QObject
{
    Q_OBJECT

public:
    enum StateCode {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckConnectionPending = 3,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,  // the server has closed; Close returns to sckClosed
        sckError = 9     // kept until Close
    };

    explicit SocketControl(QObject *parent = nullptr);
    ~SocketControl() override;

    QString RemoteHost;
    int RemotePort = 0;
    // Why the last connection failed, in words a user reads ("Connection
    // refused by 127.0.0.1"); set when Error is raised, "" after Connect.
    QString ErrorReason;
    // The most the system holds of what was sent and the server has not
    // yet taken (0: the system's own choice), so that what is sent goes no
    // faster than the server takes it; set before Connect.
    int SendBufferBytes = 0;

    // Starts connecting to RemoteHost:RemotePort; false (nothing started)
    // unless the socket is closed.
    bool Connect();
    void SendData(const QString &data);
    // Bytes given to SendData that the system has not yet taken.
    qint64 BytesToSend() const;
    // Hands what was sent to the system now (before a Close, which drops it).
    void Flush();
    // Everything received and not read yet.
    QString GetData();
    // Drops the connection without raising any event; the state becomes 0.
    void Close();
    int State() const { return m_state; }
    // The words for a server that hung up ("Connection closed by <host>").
    QString hangUpText() const;

    // Lets events run until the socket is closed. Gives the connection up
    // (closes the socket) on an error, when stop() answers true, or when
    // timeoutMs have passed: at that moment, even while a box or a window
    // opened inside the wait runs a loop of its own above it; the call
    // returns once that loop is done. True when it ended closed on its own.
    bool waitUntilClosed(int timeoutMs, const std::function<bool()> &stop = {});

signals:
    void Connected();                  // the control's Connect event
    void DataArrival(qint64 bytesTotal);
    // The system took bytesSent more of what was sent; bytesRemaining wait.
    void SendProgress(qint64 bytesSent, qint64 bytesRemaining);
    void CloseEvent();                 // the server closed the connection
    void Error(int Number, const QString &Description);
    void stateChanged(int state);

private:
    void setState(int state);
    void onError();
    void onDisconnected();

    QTcpSocket *m_socket = nullptr;
    int m_state = sckClosed;
};
