#pragma once

// What the timing programs share: a loopback site holding every page of
// every stock of a set, the set and a portfolio in a profile, one update
// run in a fresh main window, the bare fetches of a run's requests over the
// transports the run used, and the figures they print.

#include <QAtomicInt>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class FixtureSite;
class frmMain;

namespace bench {

// n symbols "AAX", "BAX", ...
QStringList symbols(int n);

// The fixture pages under root, and every per-stock page for each of the
// symbols. Returns the number of per-stock addresses of one stock.
int makeSite(const QString &root, const QStringList &symbols);

// Makes the site's quote pages give a last sale that changes with the
// generation (bump it before each run).
void changeQuotes(FixtureSite &site, const QString &root, QAtomicInt *generation);

// The set (saved to Set0.dat) and a portfolio of `trades` purchases of
// its stocks (saved to Portfolio.dat).
void fillSet(const QStringList &symbols);
void fillPortfolio(const QStringList &symbols, int trades);

// `files` empty pages of stocks outside any set ("QAAAA_abs.Sh", ...) in
// folder, the page kinds of a full Update, as a year of Updates leaves a
// page cache; false when one could not be made.
bool fillCache(const QString &folder, int files);

// One request a run made: how it came (the program's own socket client
// sends the whole address in its request line) and its head.
struct Request
{
    bool socket = false;
    QByteArray head;
    QString target; // path and query
};
QList<Request> requestsSince(const FixtureSite &site, int from);

struct Bare
{
    double seconds = 0;   // over the transports the run used
    double floor = 0;     // a plain blocking HTTP/1.0 loop, no Qt
    double cpu = 0;       // the calling thread's processor time over the transports
    int socketRequests = 0;
};
// The same requests fetched bare, one after another, nothing parsed or written.
Bare bareFetches(const FixtureSite &site, const QList<Request> &requests);
// Seconds for the same addresses fetched by a plain one-request-at-a-time
// client (blocking HTTP/1.0, no Qt); false in failed when one failed.
double plainFetches(const FixtureSite &site, const QList<Request> &requests, bool *failed = nullptr);

// One update run of the set in the current profile, in a fresh main window.
class Window
{
public:
    Window();
    ~Window();
    double run(); // seconds
    // One run, the only one through this function: where a profiler counts.
    double measuredRun();
    double lastCpu() const { return m_cpu; } // the calling thread's processor seconds in the last run
    frmMain *window() const { return m_w; }

private:
    frmMain *m_w = nullptr;
    double m_cpu = 0;
};

// Of runs in turn: the least, the median, the most (the worst, for every
// figure here: a time, a ratio, a size), and the first run's, which a user
// meets at a session's start.
struct Figures
{
    double min = 0, median = 0, max = 0, first = 0;
};
Figures figures(std::vector<double> v);

long residentKb();
// A field of /proc/self/status in KB ("VmRSS", "VmHWM"); -1 when unknown.
long statusKb(const char *field);
// What this process has read through the system so far ("rchar" of
// /proc/self/io): the bytes of a fill's cache files, whatever their size.
qint64 bytesReadSoFar();
// Bytes the heap has handed out and not had back (small blocks and big ones alike).
long heapInUse();
// Processor seconds the calling thread has used (less moved by a busy machine than the clock).
double threadCpu();
QString platformName();

} // namespace bench
