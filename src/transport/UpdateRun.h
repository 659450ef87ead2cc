#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <utility>

class SocketExchange;
class TransferControl;

// A page of the run that could not be fetched: its address and why.
struct FailedFetch
{
    QString url;
    QString why;
};
// A page or file of the run that came but could not be stored (a full
// disk, say): its path and why. The old file stays.
struct FailedStore
{
    QString file;
    QString why;
};
// A record file the run saves into (the stock set, the portfolio) whose
// last save failed: what it holds ("stock set", "portfolio") and why.
struct FailedSave
{
    QString what;
    QString why;
};

// One batch Update run: made when the run starts and handed to each of its
// steps, which read from it what they cover and note in it what went wrong;
// the run's end says what it gathered. It holds its socket exchange and
// names the transfer control its pages go through. Nothing of it outlives
// the run.
class UpdateRun
{
public:
    // stock: the one stock a run for the selected stock covers, taken when
    // the run starts and kept to its end whatever is chosen meanwhile; ""
    // for a run over the whole set. caption: the main window's caption
    // without a status text (statuses are shown as caption, four blanks and
    // the status).
    explicit UpdateRun(const QString &stock = QString(), const QString &caption = QString());
    ~UpdateRun();
    UpdateRun(UpdateRun &&) noexcept;
    UpdateRun &operator=(UpdateRun &&) noexcept;

    const QString &stock() const { return m_stock; }
    const QString &caption() const { return m_caption; }

    // Stop was asked, or the run has ended: no further fetch starts, the
    // exchange under way on the socket ends at once and the transfer
    // control is the run's no more.
    bool stopped() const { return m_stopped; }
    void stop();

    // The run's socket exchange, made on first use: every page the run
    // fetches over the socket goes through it, one at a time.
    SocketExchange &exchange();
    // The transfer control the run's pages go through (nullptr: none, the
    // transfer fetches nothing); set as the run starts.
    TransferControl *transfer() const { return m_transfer; }
    void setTransfer(TransferControl *control) { m_transfer = control; }

    // The counter: the ticked boxes that have a routine, and those not yet done.
    short taskTotal() const { return m_taskTotal; }
    short tasksLeft() const { return m_tasksLeft; }
    void countTasks(short total) { m_taskTotal = m_tasksLeft = total; }
    void taskDone();

    // Notes a failed fetch; the same address twice in a row counts once.
    void noteFailedFetch(const QString &url, const QString &why);
    void noteFailedStore(const QString &file, const QString &why);
    // Notes the outcome of a save of the run (why is read only when it
    // failed): each stock's save tries again, one that succeeds takes the
    // file off the list, and the run's end says those still on it.
    void noteSave(const QString &what, bool saved, const QString &why = QString());
    const QList<FailedFetch> &failedFetches() const { return m_failedFetches; }
    const QList<FailedStore> &failedStores() const { return m_failedStores; }
    const QList<FailedSave> &failedSaves() const { return m_failedSaves; }

    // A socket error of the run is shown in a box once: the later ones go
    // to the status panel (and, with the failed pages, to the error log),
    // so that a site that refuses every page asks once, not once per page.
    // True the first time it is asked.
    bool firstErrorBox() { return !std::exchange(m_errorBoxShown, true); }

private:
    QString m_stock;
    QString m_caption;
    bool m_stopped = false;
    short m_taskTotal = 0;
    short m_tasksLeft = 0;
    QList<FailedFetch> m_failedFetches;
    QList<FailedStore> m_failedStores;
    QList<FailedSave> m_failedSaves;
    bool m_errorBoxShown = false;
    std::unique_ptr<SocketExchange> m_exchange;
    TransferControl *m_transfer = nullptr;
};
