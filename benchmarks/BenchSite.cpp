/*
 * Builds and drives the timing runs. A loopback fixture site is copied and widened so that every
 * symbol of a set has each per-stock page, and a profile is filled with a set and a portfolio. A
 * Window then runs one update through the main window's toolbar. makeSite learns the per-stock
 * addresses from a probe run over the Known stocks, reading that run's requests back from the
 * site's log with requestsSince. The same requests can then be replayed bare for a floor, and the
 * remaining helpers read clocks and process figures from the system.
 */
#include "BenchSite.h"

#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "transport/UpdateRun.h"
#include "transport/SocketFetch.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include "support/OwnerReset.h"

namespace bench {

namespace {

// The stocks the fixture pages hold: makeSite runs an update over them to learn which addresses a
// stock has, then rewrites those pages for other symbols.
const char *const Known[] = {"IBM", "ACME", "BOLT", "CRWN"};

// A per-stock address with the stock written as placeholders: {U} the
// symbol, {l} in lower case, {i} its first letter in lower case (the
// portal's folder).
QString pattern(QString target, const QString &symbol)
{
    const QString lower = symbol.toLower();
    // The folder form is replaced first; once the symbol became {U}, the folder letter would stay
    // a literal i. With IBM, "/x/i/IBM.htm" gives "/x/{i}/{U}.htm".
    target.replace(QLatin1Char('/') + lower.left(1) + QLatin1Char('/') + symbol, QStringLiteral("/{i}/{U}"));
    target.replace(symbol, QStringLiteral("{U}"));
    // A target naming no form of the symbol comes back unchanged, which makeSite uses to tell a
    // per-stock address.
    target.replace(lower, QStringLiteral("{l}"));
    return target;
}

QString instance(QString p, const QString &symbol)
{
    // The inverse of pattern: "/x/{i}/{U}.htm" with AAX gives "/x/a/AAX.htm".
    p.replace(QStringLiteral("{i}"), symbol.left(1).toLower());
    p.replace(QStringLiteral("{U}"), symbol);
    p.replace(QStringLiteral("{l}"), symbol.toLower());
    return p;
}

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path below from is kept, so the layout is mirrored under to; QFile::copy leaves an
        // existing target as it is.
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

ScriptedDialogs *dialogs()
{
    // Made on the first call and kept for the life of the process.
    static ScriptedDialogs *d = new ScriptedDialogs;
    return d;
}

// One plain HTTP/1.0 exchange over a blocking socket; false when it failed.
bool plainFetch(quint16 port, const QByteArray &request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Each later step runs only while ok holds, and send may write only part of the request, so
    // the loop resumes from where it stopped.
    bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
    for (qsizetype done = 0; ok && done < request.size();) {
        const ssize_t n = ::send(fd, request.constData() + done, size_t(request.size() - done), 0);
        ok = n > 0;
        done += n;
    }
    char buffer[65536];
    // The reply is read and dropped until the server closes the connection, as an HTTP/1.0 server
    // does; only connecting and sending decide the result.
    while (ok) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
    }
    ::close(fd);
    return ok;
}

} // namespace

QStringList symbols(int n)
{
    QStringList s;
    for (int i = 0; i < n; ++i)
        s << QString(QChar(u'A' + i % 26)) + QChar(u'A' + (i / 26) % 26) + QLatin1Char('X');
    return s;
}

void fillSet(const QStringList &symbols)
{
    SetRecords records;
    // Symbols past SetSize are dropped, and slots past the symbols keep their default records.
    for (int i = 0; i < symbols.size() && i < SetSize; ++i) {
        records[size_t(i)].Symbol = symbols[i];
        records[size_t(i)].Name = QStringLiteral("Company ") + symbols[i];
    }
    resetStocks(records);
    SaveStocks();
    resetStocks();
}

void fillPortfolio(const QStringList &symbols, int trades)
{
    PortArray entries;
    // Entry 0 stays empty and symbols are used in turn. Three trades over AAX and BAX give AAX,
    // BAX, AAX with 11, 12 and 13 shares at 21, 22 and 23. An empty list writes no trades.
    for (int i = 1; i <= trades && i < PortSize - 1 && !symbols.isEmpty(); ++i) {
        PortRec &p = entries[size_t(i)];
        p.Symbol = symbols[(i - 1) % symbols.size()];
        p.DateText = QStringLiteral("1/%1/99").arg(1 + i % 28);
        p.Action = QStringLiteral("Buy");
        p.Shares = qint16(10 + i);
        p.Price = float(20 + i % 30);
        p.Commission = 9.95f;
        p.RefId = qint16(i);
    }
    resetPortfolio(entries);
    WritePortfolio();
    resetPortfolio();
}

int makeSite(const QString &root, const QStringList &symbols)
{
    const QString fixtures = FixtureSite::defaultRoot();
    copyTree(fixtures, root);

    // Which addresses a stock has, from a run over the stocks the fixtures know.
    QMap<QString, QPair<QString, QString>> templates; // pattern -> (known symbol, fixture file)
    {
        TempProfile profile;
        profile.createProgramKey();
        FixtureSite probe(fixtures);
        // A site that will not start leaves nothing to write: zero pages.
        if (!probe.start())
            return 0;
        setAllSiteHosts(probe.host());
        QStringList known;
        for (const char *k : Known)
            known << QString::fromLatin1(k);
        fillSet(known);
        {
            // The window is destroyed at the end of this scope, so the run has finished before its
            // requests are read.
            Window window;
            window.run();
        }
        for (const Request &r : requestsSince(probe, 0)) {
            for (const QString &k : known) {
                const QString p = pattern(r.target, k);
                if (p == r.target)
                    continue;
                const QString file = FixtureSite::fileFor(fixtures, r.target);
                // operator[] adds a slot even for an address with no file behind it, and only the
                // first existing file is kept. The break stops at the first known stock the
                // address names.
                auto &slot = templates[p];
                if (slot.second.isEmpty() && !file.isEmpty() && QFileInfo(file).isFile())
                    slot = {k, file};
                break;
            }
        }
    }
    int pages = 0;
    for (auto t = templates.cbegin(); t != templates.cend(); ++t) {
        // Addresses seen with no fixture file behind them are skipped and not counted.
        if (t.value().second.isEmpty())
            continue;
        ++pages;
        QFile in(t.value().second);
        in.open(QIODevice::ReadOnly);
        const QByteArray page = in.readAll();
        const QByteArray k = t.value().first.toLatin1();
        for (const QString &s : symbols) {
            QByteArray mine = page;
            // Both the symbol and its lower case are swapped, so BOLT's page written for AAX reads
            // AAX and aax.
            mine.replace(k, s.toLatin1()).replace(k.toLower(), s.toLower().toLatin1());
            const QString file = FixtureSite::fileFor(root, instance(t.key(), s));
            QDir().mkpath(QFileInfo(file).path());
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write(mine);
        }
    }
    return pages;
}

void changeQuotes(FixtureSite &site, const QString &root, QAtomicInt *generation)
{
    // Any target that is not a quote page, or has no file under root, gets an empty page back.
    site.setPageMaker([root, generation](const QString &target) -> QByteArray {
        if (!target.contains(QLatin1String("/fq/quotecom/quote?symbols=")))
            return QByteArray();
        QFile in(FixtureSite::fileFor(root, target));
        if (!in.open(QIODevice::ReadOnly))
            return QByteArray();
        QByteArray page = in.readAll();
        static const QByteArray mark = "Last Sale</TD><TD class=\"val\"><b>";
        const qsizetype at = page.indexOf(mark);
        if (at < 0)
            return page;
        const qsizetype from = at + mark.size(), to = page.indexOf('<', from);
        const int g = generation->loadRelaxed();
        // The fraction is 10 plus the generation mod 90, so generation 3 gives .13. The whole part
        // mixes the generation with a hash of the target, so each quote address moves on its own
        // with each bump.
        const QByteArray price = QByteArray::number(40 + (g * 7 + int(qHash(target)) % 13) % 20) + '.' +
                                 QByteArray::number(10 + g % 90);
        return page.replace(from, to - from, price);
    });
}

bool fillCache(const QString &folder, int files)
{
    static const char *const kinds[] = {"_abs.Sh", "_ais.Sh", "_eg.Sh", "_eh.Sh", "_ee.Sh", "_ec.Sh", "_it.Sh",
                                        "_qr.Sh",  "_pr.Sh",  "_si.Sh", "_sp.Sh", "_uh.Sh", "_dh.Sh"};
    constexpr int Kinds = int(sizeof kinds / sizeof *kinds);
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray base = QFile::encodeName(folder) + '/';
    // Names encode i / 13 in four base-26 letters, least significant first, followed by one of the
    // 13 kinds. So 0 gives "QAAAA_abs.Sh", 13 "QBAAA_abs.Sh" and 14 "QBAAA_ais.Sh".
    for (int i = 0; i < files; ++i) {
        QByteArray name = base + 'Q';
        for (int n = i / Kinds, d = 0; d < 4; ++d, n /= 26)
            name += char('A' + n % 26);
        name += kinds[i % Kinds];
        // O_EXCL makes an existing name a failure, so the folder must not already hold these
        // names.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

QList<Request> requestsSince(const FixtureSite &site, int from)
{
    // An absolute address in the request line marks the program's own socket client; a head that
    // does not match gives a non-socket request with an empty target.
    static const QRegularExpression line(QStringLiteral("^GET (http://[^/]*)?(\\S*) HTTP/1\\.[01]\\r\\n"));
    QList<Request> out;
    // from counts requests already logged, so only those made after that point are returned.
    for (const QByteArray &head : site.requests().mid(from)) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(head));
        out.append({!m.captured(1).isEmpty(), head, m.captured(2)});
    }
    return out;
}

Bare bareFetches(const FixtureSite &site, const QList<Request> &requests)
{
    Bare b;
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QTcpSocket socket;
    QElapsedTimer t;
    t.start();
    const double cpu = threadCpu();
    for (const Request &r : requests) {
        if (r.socket) {
            // As the socket client sends it: the very request line and headers.
            ++b.socketRequests;
            QEventLoop loop;
            socket.connectToHost(QStringLiteral("127.0.0.1"), site.port());
            // The head is written once connected; the loop ends when the site closes the
            // connection or the socket fails.
            QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(r.head); });
            QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { socket.readAll(); });
            QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
            QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
            loop.exec();
            socket.readAll();
            socket.abort();
            // The socket is reused for the next request, so this pass's connections are dropped
            // here.
            socket.disconnect(&loop);
            continue;
        }
        QNetworkRequest request(QUrl(site.url(r.target)));
        // AlwaysNetwork keeps the access manager from answering from its cache.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        std::unique_ptr<QNetworkReply> reply(nam.get(request));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply already finished will not emit finished again, so the loop waits only on one
        // still running.
        if (!reply->isFinished())
            loop.exec();
        reply->readAll();
    }
    // Time and CPU are taken before the floor, which plainFetches times on its own.
    b.seconds = t.nsecsElapsed() / 1e9;
    b.cpu = threadCpu() - cpu;
    b.floor = plainFetches(site, requests);
    return b;
}

double plainFetches(const FixtureSite &site, const QList<Request> &requests, bool *failed)
{
    QElapsedTimer t;
    t.start();
    bool ok = true;
    for (const Request &r : requests)
        ok = plainFetch(site.port(), "GET " + r.target.toLatin1() + " HTTP/1.0\r\n\r\n") && ok;
    if (failed)
        *failed = !ok;
    return t.nsecsElapsed() / 1e9;
}

Window::Window()
{
    dialogs();
    resetSocketFetch();
    frmMain::Show();
    m_w = frmMain::instance();
    m_w->grid().FG_Current(); // the price sheet shown, as it is after the first update
    QCoreApplication::processEvents();
}

Window::~Window()
{
    delete m_w;
    // Objects the window handed to deleteLater are deleted now, before another Window is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double Window::run()
{
    QElapsedTimer t;
    t.start();
    const double cpu = threadCpu();
    // The update starts from the toolbar's click handler; its thread processor seconds are kept
    // for lastCpu.
    m_w->toolbar().Picture1_Click(0);
    m_cpu = threadCpu() - cpu;
    return t.nsecsElapsed() / 1e9;
}

// Kept out of line, so that a profiler can be told to count inside it alone.
__attribute__((noinline)) double Window::measuredRun()
{
    return run();
}

Figures figures(std::vector<double> v)
{
    // With no runs, all four figures are zero.
    if (v.empty())
        return {};
    // The first run is kept before sorting, and the median is the upper middle for an even count:
    // 3, 1, 2, 4 gives min 1, median 3, max 4, first 3.
    const double first = v.front();
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back(), first};
}

long residentKb()
{
    return statusKb("VmRSS");
}

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

long heapInUse()
{
#ifdef __GLIBC__
    const struct mallinfo2 m = mallinfo2();
    // Arena bytes in use plus bytes in separately mapped blocks; 0 where glibc's mallinfo2 is not
    // available.
    return long(m.uordblks + m.hblkhd);
#else
    return 0;
#endif
}

double threadCpu()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

QString platformName()
{
    return QGuiApplication::platformName();
}

} // namespace bench
