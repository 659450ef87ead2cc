#include "transport/SocketFetch.h"

#include "core/MainWindow.h"
#include "core/UpdateGuard.h"
#include "platform/Dialogs.h"
#include "platform/Latin1File.h"
#include "platform/LineReader.h"
#include "platform/SocketControl.h"
#include "transport/HttpReply.h"
#include "transport/UpdateRun.h"

#include <QScopeGuard>
#include <QUrl>

#include <utility>

namespace {

constexpr int DefaultWaitMs = 90000;
int g_waitTimeoutMs = DefaultWaitMs;

// The boxes of every exchange's failures are one source's: one box open at
// a time, whichever run's exchange failed.
constexpr char SocketBoxes = 0;

} // namespace

SocketExchange::SocketExchange() = default;

SocketExchange::~SocketExchange()
{
    // The socket goes first, and none of its events reaches an exchange
    // that is going.
    if (m_socket)
        m_socket->disconnect();
    m_socket.reset();
}

SocketControl &SocketExchange::Winsock1()
{
    if (!m_socket) {
        m_socket = std::make_unique<SocketControl>();
        SocketControl *s = m_socket.get();
        QObject::connect(s, &SocketControl::Connected, s, [this] { Winsock1_Connect(); });
        QObject::connect(s, &SocketControl::DataArrival, s, [this](qint64 n) { Winsock1_DataArrival(long(n)); });
        QObject::connect(s, &SocketControl::CloseEvent, s, [this] { Winsock1_Close(); });
        QObject::connect(s, &SocketControl::Error, s,
                         [this](int number, const QString &text) { Winsock1_Error(number, text); });
    }
    return *m_socket;
}

bool SocketExchange::busy() const
{
    return m_busy || (m_socket && m_socket->State() != SocketControl::sckClosed);
}

void SocketExchange::end()
{
    if (m_socket)
        m_socket->Close();
    m_busy = false;
}

int winsockWaitTimeout()
{
    return g_waitTimeoutMs;
}

void setWinsockWaitTimeout(int ms)
{
    g_waitTimeoutMs = qMax(1, ms);
}

void SocketExchange::WinsockWait(UpdateRun &run)
{
    const bool stoppedAtStart = run.stopped();
    const bool closed = Winsock1().waitUntilClosed(g_waitTimeoutMs, [&run, stoppedAtStart] {
        return !stoppedAtStart && run.stopped();
    });
    if (!closed) {
        m_busy = false; // the exchange was given up; nothing is written
        if (!run.stopped())
            run.noteFailedFetch(m_url, QStringLiteral("no answer"));
    }
}

void WinsockWait(UpdateRun &run)
{
    run.exchange().WinsockWait(run);
}

QString httpRequestFor(const QString &url)
{
    return QStringLiteral("GET ") + url + QStringLiteral(" HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n");
}

bool SocketExchange::fetch(UpdateRun &run, const QString &File, const QString &Url, const QString &Status,
                           qint64 minBytes)
{
    WinsockWait(run);
    m_file = File;
    m_url = Url;
    m_minBytes = minBytes;
    m_written = false;
    // What the socket's events note of this exchange goes into its run.
    UpdateRun *const before = std::exchange(m_for, &run);
    const auto restore = qScopeGuard([this, before] {
        m_for = before;
        m_minBytes = 0;
    });
    if (MainWindow *w = mainWindow())
        w->setCaption(Status);
    const QUrl url(Url);
    SocketControl &ws = Winsock1();
    ws.RemoteHost = url.host();
    ws.RemotePort = url.port(80);
    ws.Connect();
    WinsockWait(run);
    return std::exchange(m_written, false);
}

void SocketFetch(UpdateRun &run, const QString &File, const QString &Url, const QString &Status)
{
    run.exchange().fetch(run, File, Url, Status, 0);
}

bool SocketFetchPage(UpdateRun &run, const QString &File, const QString &Url, const QString &Status,
                     qint64 minBytes)
{
    return run.exchange().fetch(run, File, Url, Status, minBytes);
}

void SocketExchange::noteFailedFetch(const QString &why)
{
    if (m_for)
        m_for->noteFailedFetch(m_url, why);
}

void SocketExchange::Winsock1_Connect()
{
    m_busy = true;
    m_buffer.clear();
    Winsock1().SendData(httpRequestFor(m_url));
}

void SocketExchange::Winsock1_DataArrival(long)
{
    m_buffer += Winsock1().GetData();
    // A reply larger than any page is given up at once: nothing of it is kept.
    if (m_buffer.size() > MaxReplyBytes) {
        m_buffer.clear();
        noteFailedFetch(QStringLiteral("reply larger than %1 MB: not stored").arg(MaxReplyBytes >> 20));
        m_busy = false;
        Winsock1().Close();
    }
}

StoredReply storeReply(const QString &file, const QString &reply, qint64 minBytes)
{
    StoredReply stored;
    // Only a whole 200 reply replaces the cached page: a server that hung
    // up without a word, cut the page short or answered with an error page
    // leaves the cached one as it was.
    stored.fault = replyFault(reply);
    // A reply below the page's size rule is an error page: not written.
    if (!stored.fault.isEmpty() || reply.size() + 2 < minBytes)
        return stored;
    // The reply as it came and a line end, laid out once.
    QByteArray page(reply.size() + 2, Qt::Uninitialized);
    toLatin1At(reply, reply.size(), page.data());
    page[page.size() - 2] = '\r';
    page[page.size() - 1] = '\n';
    stored.written = savePageFile(file, page, &stored.storeFailure);
    if (!stored.written && stored.storeFailure.isEmpty())
        stored.storeFailure = QStringLiteral("not written");
    return stored;
}

void SocketExchange::Winsock1_Close()
{
    const StoredReply stored = storeReply(m_file, m_buffer, m_minBytes);
    m_written = stored.written;
    if (!stored.fault.isEmpty())
        noteFailedFetch(stored.fault);
    else if (!stored.storeFailure.isEmpty() && m_for)
        m_for->noteFailedStore(m_file, stored.storeFailure);
    m_busy = false;
    Winsock1().Close();
}

void SocketExchange::Winsock1_Error(int, const QString &Description)
{
    noteFailedFetch(Description);
    const QString text = QStringLiteral("Error ") + Description;
    // In a run the first failure asks; the rest are counted and said at its end.
    if (updateRunning() && m_for && !m_for->firstErrorBox()) {
        if (MainWindow *w = mainWindow())
            w->setPanelText(6, text);
        return;
    }
    // Said from the socket's signal, inside the wait: no loop of its own.
    Inform(text, Msg::OKOnly, QString(), &SocketBoxes);
}

void resetSocketFetch()
{
    g_waitTimeoutMs = DefaultWaitMs;
}
