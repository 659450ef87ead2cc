#include "transport/SocketFetch.h"

#include "core/MainWindow.h"
#include "core/UpdateGuard.h"
#include "platform/Dialogs.h"
#include "platform/Latin1File.h"
#include "platform/SocketControl.h"
#include "transport/HttpReply.h"
#include "platform/LineReader.h"
#include "transport/UpdateRun.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QUrl>

#include <utility>

QString WsUrl;
QString WsFile;
QString WsBuffer;
bool WsBusy = false;

namespace {

int g_waitTimeoutMs = 90000;
// The size rule of the page being fetched, and whether it was written.
qint64 g_minBytes = 0;
bool g_written = false;
// The run whose page the socket is fetching (nullptr between exchanges).
UpdateRun *g_exchangeFor = nullptr;

void noteFailedFetch(const QString &url, const QString &why)
{
    if (g_exchangeFor)
        g_exchangeFor->noteFailedFetch(url, why);
}

} // namespace

SocketControl &Winsock1()
{
    static QPointer<SocketControl> control;
    if (!control) {
        control = new SocketControl(QCoreApplication::instance());
        QObject::connect(control, &SocketControl::Connected, control, [] { Winsock1_Connect(); });
        QObject::connect(control, &SocketControl::DataArrival, control,
                         [](qint64 n) { Winsock1_DataArrival(long(n)); });
        QObject::connect(control, &SocketControl::CloseEvent, control, [] { Winsock1_Close(); });
        QObject::connect(control, &SocketControl::Error, control,
                         [](int number, const QString &text) { Winsock1_Error(number, text); });
    }
    return *control;
}

int winsockWaitTimeout()
{
    return g_waitTimeoutMs;
}

void setWinsockWaitTimeout(int ms)
{
    g_waitTimeoutMs = qMax(1, ms);
}

void WinsockWait(UpdateRun &run)
{
    const bool stoppedAtStart = run.stopped();
    const bool closed = Winsock1().waitUntilClosed(g_waitTimeoutMs, [&run, stoppedAtStart] {
        return !stoppedAtStart && run.stopped();
    });
    if (!closed) {
        WsBusy = false;  // the exchange was given up; nothing is written
        if (!run.stopped())
            run.noteFailedFetch(WsUrl, QStringLiteral("no answer"));
    }
}

QString httpRequestFor(const QString &url)
{
    return QStringLiteral("GET ") + url + QStringLiteral(" HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n");
}

bool SocketFetchPage(UpdateRun &run, const QString &File, const QString &Url, const QString &Status,
                     qint64 minBytes)
{
    g_minBytes = minBytes;
    g_written = false;
    SocketFetch(run, File, Url, Status);
    g_minBytes = 0;
    return std::exchange(g_written, false);
}

void SocketFetch(UpdateRun &run, const QString &File, const QString &Url, const QString &Status)
{
    WinsockWait(run);
    WsFile = File;
    WsUrl = Url;
    // What the socket's events note of this exchange goes into its run.
    UpdateRun *const before = std::exchange(g_exchangeFor, &run);
    const auto restore = qScopeGuard([before] { g_exchangeFor = before; });
    if (MainWindow *w = mainWindow())
        w->setCaption(Status);
    const QUrl url(Url);
    SocketControl &ws = Winsock1();
    ws.RemoteHost = url.host();
    ws.RemotePort = url.port(80);
    ws.Connect();
    WinsockWait(run);
}

void Winsock1_Connect()
{
    WsBusy = true;
    WsBuffer.clear();
    Winsock1().SendData(httpRequestFor(WsUrl));
}

void Winsock1_DataArrival(long)
{
    WsBuffer += Winsock1().GetData();
    // A reply larger than any page is given up at once: nothing of it is kept.
    if (WsBuffer.size() > MaxReplyBytes) {
        WsBuffer.clear();
        noteFailedFetch(WsUrl, QStringLiteral("reply larger than %1 MB: not stored").arg(MaxReplyBytes >> 20));
        WsBusy = false;
        Winsock1().Close();
    }
}

void Winsock1_Close()
{
    // Only a whole 200 reply replaces the cached page: a server that hung
    // up without a word, cut the page short or answered with an error page
    // leaves the cached one as it was.
    const QString fault = replyFault(WsBuffer);
    if (fault.isEmpty()) {
        // A reply below the page's size rule is an error page: not written.
        if (WsBuffer.size() + 2 >= g_minBytes) {
            QString why;
            // The reply as it came and a line end, laid out once.
            QByteArray page(WsBuffer.size() + 2, Qt::Uninitialized);
            toLatin1At(WsBuffer, WsBuffer.size(), page.data());
            page[page.size() - 2] = '\r';
            page[page.size() - 1] = '\n';
            g_written = savePageFile(WsFile, page, &why);
            if (!g_written)
                if (g_exchangeFor)
                    g_exchangeFor->noteFailedStore(WsFile, why);
        }
    } else
        noteFailedFetch(WsUrl, fault);
    WsBusy = false;
    Winsock1().Close();
}

void Winsock1_Error(int, const QString &Description)
{
    noteFailedFetch(WsUrl, Description);
    const QString text = QStringLiteral("Error ") + Description;
    // In a run the first failure asks; the rest are counted and said at its end.
    if (updateRunning() && g_exchangeFor && !g_exchangeFor->firstErrorBox()) {
        if (MainWindow *w = mainWindow())
            w->setPanelText(6, text);
        return;
    }
    // Said from the socket's signal, inside the wait: no loop of its own,
    // and one box of the socket's at a time.
    Inform(text, Msg::OKOnly, QString(), &Winsock1());
}

void resetSocketFetch()
{
    Winsock1().Close();
    WsUrl.clear();
    WsFile.clear();
    WsBuffer.clear();
    WsBusy = false;
    g_waitTimeoutMs = 90000;
}
