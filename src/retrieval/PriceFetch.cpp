#include "retrieval/PriceFetch.h"

#include "core/PlainTicker.h"
#include "core/Portfolio.h"
#include "core/SharedState.h"
#include "core/Sites.h"
#include "core/StockSet.h"
#include "text/VbString.h"
#include "platform/PathResolver.h"
#include "platform/Sleep.h"
#include "retrieval/FetchHelpers.h"
#include "transport/UpdateRun.h"
#include "transport/TransferFetch.h"
#include "sheets/market/QuoteParser.h"

#include <QFileInfo>
#include <QLocale>

#include <functional>

#include <sys/stat.h>

namespace {

// Runs step(symbol) over the set's stocks in record order, or once for the
// selected stock. Each step gets its symbol as a value taken now: events run
// inside every step, and what a step stores goes through the set's owner by
// that symbol, so a stock that left the set meanwhile gets nothing and no
// other record is touched.
void walkRecords(UpdateRun &run, const std::function<void(QString)> &step)
{
    if (run.stopped())
        return;
    if (!run.stock().isEmpty()) {
        const QString symbol = run.stock();
        if (findRecord(symbol) < 0) {
            showCaption(run.caption() + QStringLiteral("    ") + symbol +
                        QStringLiteral(" is not in the current stock set"));
            return;
        }
        step(symbol);
        return;
    }
    // Every stock, wherever it stands (free records may lie between), then
    // once more with no symbol, as the walk has always visited one record
    // past the last stock. No stock is added, moved or removed while the
    // run goes on, so the list taken now is the set's.
    QStringList symbols;
    int last = -1;
    for (int i = 0; i < SetSize; ++i)
        if (!Sets[size_t(i)].Symbol.isEmpty()) {
            symbols << Sets[size_t(i)].Symbol;
            last = i;
        }
    for (const QString &symbol : std::as_const(symbols)) {
        step(symbol);
        if (run.stopped())
            return;
    }
    if (last + 1 < SetSize)
        step(QString());
}

// A symbol that is fetched: two characters or more, and a plain ticker.
bool fetchable(const QString &symbol)
{
    return symbol.size() >= 2 && isPlainTicker(symbol);
}

// The saves of the run, of what it wrote into the records (quotes,
// ratings, last sales), without waiting for the disk (the run syncs at its
// end): a failure is counted with the pages and said at the run's end; the
// next stock's save tries again.
void saveKept(UpdateRun &run, RecordFiling &records, const QString &what)
{
    QString why;
    const bool saved = records.save(&why, DiskSync::Renamed);
    run.noteSave(what, saved, why);
}

void saveSet(UpdateRun &run)
{
    saveKept(run, stockSet(), QStringLiteral("stock set"));
}

void priceStep(UpdateRun &run, const QString symbol)
{
    if (fetchable(symbol)) {
        const QString status =
            run.caption() + QStringLiteral("    Updating Current Price - ") + symbol + QStringLiteral(" Current Prices");
        fetchFresh(run, quoteCachePath(), siteUrl(Site::QuoteService, QStringLiteral("/fq/quotecom/quote?symbols=") + symbol),
                   status);
        DoEvents();
        // Stopped meanwhile: the records are the user's again.
        if (run.stopped())
            return;
        const QString name = ParseQuote(symbol);
        // The page came (an old one does not stay) and holds no quote
        // of the stock: the service does not know it. A page that did not
        // come (no connection, Stop) leaves the last quote as it was.
        QString real;
        struct stat st {};
        if (name.isEmpty() && statResolved(quoteCachePath(), &real, &st))
            stockSet().clearQuote(symbol);
        DoEvents();
    }
    saveSet(run);
    if (!run.stock().isEmpty() || symbol.isEmpty())
        return;

    // The stock's last sale goes with each of its portfolio entries, saved
    // as its quote is (the portfolio only when it holds what its file does not).
    if (const short r = findRecord(symbol); r >= 0) {
        portfolio().applyLastSale(symbol, Sets[size_t(r)].LastSale);
        if (portfolio().unsaved())
            saveKept(run, portfolio(), QStringLiteral("portfolio"));
        DoEvents();
    }
    DoEvents();
}

// The average recommendation on the page: the text right behind the
// colour value "#0000ee" and the character closing it, up to the next
// tag, after "Current Average Recommendation". False when the page does
// not hold one that reads as a number.
bool ratingOnPage(const QString &page, float &rating)
{
    try {
        const int p = vb::InStr(page, QStringLiteral("Current Average Recommendation"));
        if (p == 0)
            return false;
        const int q = vb::InStr(p, page, QStringLiteral("#0000ee"));
        if (q == 0)
            return false;
        const int e = vb::InStr(q, page, QStringLiteral("<"));
        if (e == 0)
            return false;
        const QString text = vb::Mid(page, q + 8, e - (q + 8)).trimmed();
        bool ok = false;
        // Pages write decimals with a point, whatever the user's locale.
        const float value = QLocale::c().toFloat(text, &ok);
        if (!ok)
            return false;
        rating = value;
        return true;
    } catch (const vb::Error &) {
        return false;
    }
}

void recStep(UpdateRun &run, const QString symbol)
{
    const QString recFile = dataSheetPath(QStringLiteral("Rec.Sh"));
    // The page of the last stock fetched never stays for this one.
    if (!fetchable(symbol)) {
        deleteIfExists(recFile);
    } else {
        const QString status =
            run.caption() + QStringLiteral("    Getting ") + symbol + QStringLiteral(" Recommendations. ");
        fetchFresh(run, recFile, siteUrl(Site::ResearchSite, QStringLiteral("/cgi-bin/ShowFreeCompRep?") + symbol), status);
        DoEvents();
        if (run.stopped())
            return;
        float rating = 0;
        if (!ratingOnPage(readJoinedLines(recFile), rating))
            return; // nothing of this stock is saved
        // By its symbol: a stock that left the set meanwhile gets nothing.
        if (!stockSet().setRating(symbol, rating))
            return;
        saveSet(run);
    }
    saveSet(run);
    DoEvents();
}

} // namespace

void UpdatePrices(UpdateRun &run)
{
    walkRecords(run, [&run](const QString &symbol) { priceStep(run, symbol); });
}

void UpdateRec(UpdateRun &run)
{
    walkRecords(run, [&run](const QString &symbol) { recStep(run, symbol); });
}
