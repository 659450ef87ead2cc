#include "platform/SocketControl.h"

#include "platform/Sleep.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The error numbers and texts the program's messages show.
struct ErrorText
{
    int number;
    const char *text;
};

ErrorText errorText(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return {10061, "Connection is forcefully rejected"};
    case QAbstractSocket::HostNotFoundError: return {11001, "Authoritative answer: Host not found"};
    case QAbstractSocket::SocketTimeoutError: return {10060, "Connection is aborted due to timeout or other failure"};
    case QAbstractSocket::NetworkError: return {10051, "Network cannot be reached from this host at this time"};
    case QAbstractSocket::SocketAccessError: return {10013, "Permission denied"};
    default: return {10053, "Connection is aborted due to timeout or other failure"};
    }
}

// What the user reads about a connection that failed.
QString readableReason(QAbstractSocket::SocketError e, const QString &host, const QString &fallback)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return QStringLiteral("Connection refused by ") + host;
    case QAbstractSocket::HostNotFoundError: return QStringLiteral("Server ") + host + QStringLiteral(" not found");
    case QAbstractSocket::SocketTimeoutError: return QStringLiteral("No answer from ") + host;
    case QAbstractSocket::NetworkError: return host + QStringLiteral(" cannot be reached");
    default: return fallback.isEmpty() ? QStringLiteral("Connection to ") + host + QStringLiteral(" failed") : fallback;
    }
}

} // namespace

ServerAddress serverAddress(const QString &server, int defaultPort)
{
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && server.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const int given = server.mid(colon + 1).toInt(&ok);
        if (ok && given > 0 && given < 65536)
            return {server.left(colon).trimmed(), given};
    }
    return {server.trimmed(), defaultPort};
}

SocketControl::SocketControl(QObject *parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        if (m_state == sckError || m_state == sckClosing || m_state == sckClosed)
            return;  // our own state rules once the exchange has ended
        switch (s) {
        case QAbstractSocket::HostLookupState: setState(sckResolvingHost); break;
        case QAbstractSocket::ConnectingState: setState(sckConnecting); break;
        default: break;
        }
    });
    connect(m_socket, &QAbstractSocket::connected, this, [this] {
        if (SendBufferBytes > 0)
            m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, SendBufferBytes);
        setState(sckConnected);
        emit Connected();
    });
    connect(m_socket, &QIODevice::readyRead, this, [this] {
        if (m_socket->bytesAvailable() > 0)
            emit DataArrival(m_socket->bytesAvailable());
    });
    connect(m_socket, &QIODevice::bytesWritten, this,
            [this](qint64 bytes) { emit SendProgress(bytes, m_socket->bytesToWrite()); });
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this] { onError(); });
    connect(m_socket, &QAbstractSocket::disconnected, this, [this] { onDisconnected(); });
}

SocketControl::~SocketControl()
{
    m_socket->disconnect(this);
    m_socket->abort();
}

bool SocketControl::Connect()
{
    if (m_state != sckClosed)
        return false;
    ErrorReason.clear();
    setState(sckConnecting);
    m_socket->connectToHost(RemoteHost, quint16(RemotePort));
    return true;
}

void SocketControl::SendData(const QString &data)
{
    if (m_state == sckConnected)
        m_socket->write(data.toLatin1());
}

qint64 SocketControl::BytesToSend() const
{
    return m_socket->bytesToWrite();
}

void SocketControl::Flush()
{
    m_socket->flush();
}

QString SocketControl::GetData()
{
    return QString::fromLatin1(m_socket->readAll());
}

void SocketControl::Close()
{
    // Closed before the abort: the abort's own disconnect signal must not
    // pass for the server's close (which would store a cut-off reply).
    const bool changed = m_state != sckClosed;
    m_state = sckClosed;
    m_socket->abort();
    if (changed)
        emit stateChanged(sckClosed);
}

QString SocketControl::hangUpText() const
{
    return QStringLiteral("Connection closed by ") + RemoteHost;
}

void SocketControl::setState(int state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void SocketControl::onError()
{
    const auto e = m_socket->error();
    // The server closing its end is the normal end of a reply, not an error.
    if (e == QAbstractSocket::RemoteHostClosedError)
        return;
    if (m_state == sckClosed || m_state == sckError || m_state == sckClosing)
        return;
    const ErrorText t = errorText(e);
    ErrorReason = readableReason(e, RemoteHost, m_socket->errorString());
    setState(sckError);
    emit Error(t.number, QString::fromLatin1(t.text));
}

void SocketControl::onDisconnected()
{
    if (m_state != sckConnected)
        return;
    // Whatever is still buffered arrives before the close.
    if (m_socket->bytesAvailable() > 0)
        emit DataArrival(m_socket->bytesAvailable());
    setState(sckClosing);
    emit CloseEvent();
}

bool SocketControl::waitUntilClosed(int timeoutMs, const std::function<bool()> &stop)
{
    if (m_state == sckClosed)
        return true; // nothing to wait for (a run asks before every exchange)
    // The first of these fixes the outcome, at its moment, whatever loop
    // runs above this one (a box or a window opened inside the wait runs a
    // loop of its own): the socket closed on its own; or it is given up,
    // closed here, on an error, on Stop, at the deadline or when the
    // program ends. The caller learns it when this loop is back.
    enum class End { Waiting, Closed, GivenUp };
    End end = End::Waiting;
    QEventLoop loop;
    const auto decide = [&](End how) {
        if (end != End::Waiting)
            return;
        end = how;
        if (how == End::GivenUp)
            Close();
        loop.quit();
    };
    const auto look = [&] {
        if (m_state == sckClosed)
            decide(End::Closed);
        else if (m_state == sckError || (stop && stop()) || programEnding())
            decide(End::GivenUp);
    };
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, &loop, [&] { decide(m_state == sckClosed ? End::Closed : End::GivenUp); });
    // Stop and the program's end are asked for, not signalled: looked at
    // every few milliseconds, from whichever loop runs.
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, &loop, look);
    connect(this, &SocketControl::stateChanged, &loop, [&](int state) {
        if (state == sckClosed)
            decide(End::Closed);
    });
    // An error is given up once its own handlers have heard it.
    connect(this, &SocketControl::Error, &loop, look);
    look();
    if (end == End::Waiting) {
        deadline.start(qMax(0, timeoutMs));
        tick.start();
        const YieldScope yielding;
        loop.exec();
    }
    return end == End::Closed;
}
