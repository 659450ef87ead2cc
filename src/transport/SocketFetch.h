#pragma once

#include <QString>

#include <memory>

class SocketControl;
class UpdateRun;

// The HTTP/1.0 client over a socket control. A fetch routine, for each page:
//   run.exchange().Winsock1().Close() once before its first page; then
//   SocketFetch(run, file, "http://<server><path>?<query>", status);
//   then its own size rule on the file.
// The reply is written whole (status line, headers, empty line, body and a
// closing CRLF) when the server closes the connection. A reply cut off by
// Stop, the time limit, an error or a close before the promised length is
// never written, so the old file stays.

// One socket exchange at a time, owned by the run whose pages it fetches
// (UpdateRun::exchange): its socket control, made on first use with its
// events connected to the Winsock1_ handlers, and what the exchange under
// way has come to.
class SocketExchange
{
public:
    SocketExchange();
    ~SocketExchange();
    SocketExchange(const SocketExchange &) = delete;
    SocketExchange &operator=(const SocketExchange &) = delete;

    SocketControl &Winsock1();

    const QString &WsUrl() const { return m_url; }       // full address of the exchange
    const QString &WsFile() const { return m_file; }     // file that receives the reply
    const QString &WsBuffer() const { return m_buffer; } // reply received so far
    bool WsBusy() const { return m_busy; }               // from the connect event to the close event

    // An exchange is under way (connected, or its socket not closed yet).
    bool busy() const;
    // Ends the exchange under way at once: the socket is closed, nothing
    // of the reply is stored.
    void end();

    // Waits, letting events run, until the socket is closed. Ends early and
    // closes the socket on a socket error, when run is stopped during the
    // wait (not when it was already stopped at the start) and after the
    // time limit.
    void WinsockWait(UpdateRun &run);
    // Steps 2 to 6 of a page fetch for run: wait for any earlier exchange,
    // set WsFile and WsUrl, show Status as the caption, connect to the
    // server of Url (its port, else 80) and wait for the reply. What went
    // wrong is noted in run. A reply (with its closing CRLF) shorter than
    // minBytes is an error page and is not written. True when the file was
    // written.
    bool fetch(UpdateRun &run, const QString &File, const QString &Url, const QString &Status, qint64 minBytes);

private:
    void Winsock1_Connect();
    void Winsock1_DataArrival(long bytesTotal);
    void Winsock1_Close();
    void Winsock1_Error(int Number, const QString &Description);
    void noteFailedFetch(const QString &why);

    std::unique_ptr<SocketControl> m_socket;
    QString m_url;
    QString m_file;
    QString m_buffer;
    bool m_busy = false;
    // The size rule of the page being fetched, and whether it was written.
    qint64 m_minBytes = 0;
    bool m_written = false;
    // The run whose page is being fetched (nullptr between exchanges).
    UpdateRun *m_for = nullptr;
};

// run's exchange waits (SocketExchange::WinsockWait).
void WinsockWait(UpdateRun &run);
// A page fetch over run's exchange (SocketExchange::fetch, no size rule).
void SocketFetch(UpdateRun &run, const QString &File, const QString &Url, const QString &Status);
// The same for a page with a size rule. True when the file was written.
bool SocketFetchPage(UpdateRun &run, const QString &File, const QString &Url, const QString &Status,
                     qint64 minBytes);

// Time limit of one wait in milliseconds (90 seconds unless set).
int winsockWaitTimeout();
void setWinsockWaitTimeout(int ms);

// The request sent for an address.
QString httpRequestFor(const QString &url);

// What the close event does with the reply gathered: a whole 200 reply
// (status line, headers, body) at least minBytes long with the CRLF added
// is written into file; fault says why a reply is no page, storeFailure
// why a page could not be written.
struct StoredReply
{
    bool written = false;
    QString fault;
    QString storeFailure;
};
StoredReply storeReply(const QString &file, const QString &reply, qint64 minBytes);

// The wait's time limit back to its default (tests).
void resetSocketFetch();
