/*
 * Carries out a run's stop, makes its socket exchange when first asked for and keeps its failure
 * lists. The steps add to these lists, and the run's end reads them back.
 */
#include "transport/UpdateRun.h"

#include "transport/SocketFetch.h"

UpdateRun::UpdateRun(const QString &stock, const QString &caption) : m_stock(stock), m_caption(caption) {}

UpdateRun::~UpdateRun() = default;
UpdateRun::UpdateRun(UpdateRun &&) noexcept = default;
UpdateRun &UpdateRun::operator=(UpdateRun &&) noexcept = default;

void UpdateRun::stop()
{
    // A wait begun after the Stop (the adviser tip's) is not cut short by another.
    if (std::exchange(m_stopped, true))
        return;
    // With the control gone, transfer() returns null, so GetUrlToPage fetches no further page for
    // this run.
    m_transfer = nullptr;
    if (m_exchange)
        m_exchange->end();
}

SocketExchange &UpdateRun::exchange()
{
    if (!m_exchange)
        m_exchange = std::make_unique<SocketExchange>();
    return *m_exchange;
}

void UpdateRun::taskDone()
{
    // Stays at zero: a taskDone past the last task changes nothing.
    if (m_tasksLeft > 0)
        --m_tasksLeft;
}

void UpdateRun::noteFailedFetch(const QString &url, const QString &why)
{
    // Only the last entry is compared: failures at A, B, A make three entries.
    if (!m_failedFetches.isEmpty() && m_failedFetches.constLast().url == url)
        return;
    m_failedFetches.append({url, why});
}

void UpdateRun::noteFailedStore(const QString &file, const QString &why)
{
    m_failedStores.append({file, why});
}

void UpdateRun::noteSave(const QString &what, bool saved, const QString &why)
{
    // Any earlier entry for the same name goes first, so each name appears at most once and a
    // successful save clears it.
    m_failedSaves.removeIf([&](const FailedSave &f) { return f.what == what; });
    if (!saved)
        m_failedSaves.append({what, why});
}
