/*
 * Serves files from a folder, or pages made by a callback, over HTTP/1.0 on a loopback port in a
 * thread of its own. Per-target behaviours can delay, hang, hold, cut short or fail an answer.
 * Everything both the test thread and the site thread touch sits in Shared behind its mutex; the
 * server and sockets live only in the site thread. serve reads a request head and logs it, then
 * answer picks a behaviour and sends or defers the reply. The destructor closes the sockets in the
 * site thread before stopping it.
 */
#include "support/site/FixtureSite.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

struct FixtureSite::Shared
{
    QString root;
    // Called with the whole target. A null array means it made nothing, so the file under root is
    // used.
    std::function<QByteArray(const QString &)> pageMaker;
    mutable QMutex mutex;
    // Keyed by full target or by path without its query; forAll applies when neither key matches.
    QHash<QString, Behaviour> behaviours;
    Behaviour forAll;
    // Each request head as received, kept for tests to inspect.
    QList<QByteArray> requests;
    // Touched only in the site's thread.
    QTcpServer *server = nullptr;
    // QPointer, so sockets already deleted after a disconnect are skipped at shutdown.
    QList<QPointer<QTcpSocket>> sockets;
    // Answers that Hold keeps back, and whether they have been let go.
    QList<std::function<void()>> held;
    bool released = false;
};

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

// The path and query of a request line's target, also when it is a whole
// address (as a proxy or the program's socket client sends it).
QString localTarget(const QString &target)
{
    const int scheme = target.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return target;
    const int slash = target.indexOf(QLatin1Char('/'), scheme + 3);
    return slash < 0 ? QStringLiteral("/") : target.mid(slash);
}

void answer(const std::shared_ptr<FixtureSite::Shared> &shared, QTcpSocket *socket, const QString &target)
{
    FixtureSite::Behaviour b;
    {
        QMutexLocker lock(&shared->mutex);
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        // The full target wins over the path, and the path over forAll. A behaviour for /q covers
        // /q?s=1 unless /q?s=1 has one of its own.
        b = shared->behaviours.value(target, shared->behaviours.value(path, shared->forAll));
    }

    // send may run now, after the delay or on release. It keeps the behaviour chosen here, so
    // later behaviour changes do not affect it.
    auto send = [shared, socket, target, b] {
        if (b.mode == FixtureSite::Mode::CloseEarly) {
            socket->disconnectFromHost();
            return;
        }
        if (b.mode == FixtureSite::Mode::Hang)
            return;
        int status = 200;
        QByteArray body;
        QByteArray type = "text/html";
        QFile file(FixtureSite::fileFor(shared->root, target));
        // A status set in the behaviour overrides both the page maker and the file.
        const QByteArray made = !b.status && shared->pageMaker ? shared->pageMaker(target) : QByteArray();
        if (b.status) {
            status = b.status;
        } else if (!made.isNull()) {
            body = made;
            // A made body that starts with these bytes is sent as image/png. A file is sent as
            // text/html only when its name ends in .html or .htm.
            if (body.startsWith("\x89PNG\r\n\x1a\n"))
                type = "image/png";
        } else if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly)) {
            body = file.readAll();
            if (!file.fileName().endsWith(QLatin1String(".html")) && !file.fileName().endsWith(QLatin1String(".htm")))
                type = "text/plain";
        } else {
            status = 404;
        }
        // Every answer other than 200 gets a short generated page, both for a 404 and for a status
        // set in a behaviour.
        if (status != 200)
            body = "<html><body><h1>" + QByteArray::number(status) + ' ' + reasonOf(status) + "</h1></body></html>\r\n";
        const QByteArray head = "HTTP/1.0 " + QByteArray::number(status) + ' ' + reasonOf(status)
                                + "\r\nServer: FixtureSite\r\nContent-Type: " + type
                                + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        if (b.mode == FixtureSite::Mode::HangMidway || b.mode == FixtureSite::Mode::ShortReply) {
            // Both modes send the head and half the body, for example 5 of 10 bytes. HangMidway
            // then keeps the line open; ShortReply closes it, so the reply falls short of its
            // Content-Length.
            socket->write(head + body.left(body.size() / 2));
            socket->flush();
            if (b.mode == FixtureSite::Mode::ShortReply)
                socket->disconnectFromHost();
            return;
        }
        socket->write(head + body);
        socket->disconnectFromHost();  // HTTP/1.0: the close ends the reply
    };
    // Held answers wait until releaseHeld. Once released, later Hold requests are answered
    // straight away.
    if (b.mode == FixtureSite::Mode::Hold) {
        QMutexLocker lock(&shared->mutex);
        if (!shared->released) {
            shared->held << [socket = QPointer<QTcpSocket>(socket), send] {
                // A socket deleted before the release gets no answer.
                if (socket)
                    send();
            };
            return;
        }
    }
    if (b.delayMs > 0)
        QTimer::singleShot(b.delayMs, socket, send);
    else
        send();
}

void serve(const std::shared_ptr<FixtureSite::Shared> &shared, QTcpSocket *socket)
{
    // Only the lambda holds the buffer; it gathers bytes across reads until the head is complete.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QIODevice::readyRead, socket, [shared, socket, buffer] {
        // Only the first request on a connection is answered; anything sent after it is read and
        // dropped.
        if (socket->property("answered").toBool()) {
            socket->readAll();
            return;
        }
        buffer->append(socket->readAll());
        int end = buffer->indexOf("\r\n\r\n");
        int endLength = 4;
        if (end < 0) {
            // A bare LF LF also ends a head, for clients that send no CR.
            end = buffer->indexOf("\n\n");
            endLength = 2;
        }
        if (end < 0)
            return;
        const QByteArray head = buffer->left(end + endLength);
        socket->setProperty("answered", true);
        {
            QMutexLocker lock(&shared->mutex);
            shared->requests << head;
        }
        // The target is the second word of the request line: "GET /a?b HTTP/1.0" gives /a?b. A
        // line with a single word is answered as /.
        const QList<QByteArray> words = head.left(head.indexOf('\n')).trimmed().split(' ');
        const QString target = words.size() >= 2 ? localTarget(QString::fromLatin1(words.at(1))) : QString();
        answer(shared, socket, target.isEmpty() ? QStringLiteral("/") : target);
    });
    // Disconnected sockets delete themselves, and their entries in sockets then read null.
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
}

} // namespace

FixtureSite::FixtureSite(const QString &root) : m_shared(std::make_shared<Shared>())
{
    m_shared->root = root;
}

void FixtureSite::setPageMaker(std::function<QByteArray(const QString &)> maker)
{
    m_shared->pageMaker = std::move(maker);
}

FixtureSite::~FixtureSite()
{
    // A site that was never started has no thread to stop.
    if (!m_thread)
        return;
    auto shared = m_shared;
    // Blocking, so the sockets and the server are destroyed in the thread that owns them before
    // that thread quits.
    QMetaObject::invokeMethod(
        m_context,
        [shared] {
            for (const QPointer<QTcpSocket> &s : std::as_const(shared->sockets))
                if (s) {
                    s->abort();
                    delete s.data();
                }
            shared->sockets.clear();
            {
                // Answers still held keep the site's state: let them go.
                QMutexLocker lock(&shared->mutex);
                shared->held.clear();
            }
            delete shared->server;
            shared->server = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_context->deleteLater();
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool FixtureSite::start(quint16 port)
{
    // A second call returns the first call's result and ignores the port asked for.
    if (m_thread)
        return m_port != 0;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("FixtureSite"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
    auto shared = m_shared;
    quint16 bound = 0;
    // The server is made in the site thread so that its sockets live there. The call blocks, which
    // lets bound be captured by reference and read afterwards.
    QMetaObject::invokeMethod(
        m_context,
        [shared, port, &bound] {
            shared->server = new QTcpServer;
            // Port 0 picks a free port. A failed listen leaves bound at 0, so start returns false.
            if (!shared->server->listen(QHostAddress::LocalHost, port))
                return;
            bound = shared->server->serverPort();
            QObject::connect(shared->server, &QTcpServer::newConnection, shared->server, [shared] {
                while (QTcpSocket *s = shared->server->nextPendingConnection()) {
                    shared->sockets << s;
                    serve(shared, s);
                }
            });
        },
        Qt::BlockingQueuedConnection);
    m_port = bound;
    return m_port != 0;
}

QString FixtureSite::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString FixtureSite::url(const QString &pathAndQuery) const
{
    const QString p = pathAndQuery.startsWith(QLatin1Char('/')) ? pathAndQuery : QLatin1Char('/') + pathAndQuery;
    return QStringLiteral("http://") + host() + p;
}

void FixtureSite::setBehaviour(const QString &key, const Behaviour &behaviour)
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->behaviours.insert(key, behaviour);
}

void FixtureSite::setBehaviourForAll(const Behaviour &behaviour)
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->forAll = behaviour;
}

void FixtureSite::clearBehaviours()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->behaviours.clear();
    m_shared->forAll = Behaviour();
}

void FixtureSite::releaseHeld()
{
    auto shared = m_shared;
    // Queued to the site thread, which owns the sockets the sends write to. The list is swapped
    // under the lock and sent outside it, so the mutex stays free while answers go out.
    QMetaObject::invokeMethod(m_context, [shared] {
        QList<std::function<void()>> held;
        {
            QMutexLocker lock(&shared->mutex);
            shared->released = true;
            held.swap(shared->held);
        }
        for (const auto &send : held)
            send();
    });
}

QList<QByteArray> FixtureSite::requests() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->requests;
}

int FixtureSite::requestCount() const
{
    QMutexLocker lock(&m_shared->mutex);
    return int(m_shared->requests.size());
}

void FixtureSite::clearRequests()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->requests.clear();
}

bool FixtureSite::waitForRequests(int n, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (requestCount() < n) {
        if (deadline.hasExpired())
            return false;
        // Events of the waiting thread are processed, so a client running there can send its
        // requests; the site thread answers on its own.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

QString FixtureSite::fileFor(const QString &root, const QString &target)
{
    QString path = target.section(QLatin1Char('?'), 0, 0);
    const QString query = target.contains(QLatin1Char('?')) ? target.section(QLatin1Char('?'), 1) : QString();
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // Any ".." segment refuses the target. The empty name then leads answer to a 404 unless the
    // page maker made a page.
    if (path.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return QString();
    QString rel;
    if (!query.isEmpty()) {
        QString name;
        // Unlisted characters become underscores: /a/b?x=1&y 2 gives /a/b/x=1&y_2.html under root.
        for (const QChar c : query)
            name += (c.isLetterOrNumber() && c.unicode() < 128) || QStringLiteral("._=&,+^-").contains(c)
                        ? c
                        : QLatin1Char('_');
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        rel = path + QLatin1Char('/') + name + QStringLiteral(".html");
    } else {
        rel = path;
        // A path that ends in / or names a folder under root reads that folder's index.html.
        if (rel.endsWith(QLatin1Char('/')) || QFileInfo(root + rel).isDir())
            rel = QDir::cleanPath(rel + QStringLiteral("/index.html"));
    }
    return root + rel;
}

QString FixtureSite::defaultRoot()
{
    // The folder comes from the BW_FIXTURE_SITE_DIR define given at build time.
    return QStringLiteral(BW_FIXTURE_SITE_DIR);
}
