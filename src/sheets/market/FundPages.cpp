/*
 * Fetches and draws the fund site's pages: the option market summary and the fund lists kept in
 * one table of key, page file and title. Each Update function fetches a page into a cache file
 * named after its key. Each FG function describes how to cut that cached page's table and lay out
 * the grid, then hands the description to FillSheet. fundOf finds a list's row by key, and
 * fundKeys lists the keys in table order.
 */
#include "sheets/market/FundPages.h"
#include "transport/UpdateRun.h"

#include "core/DataDir.h"
#include "core/SharedState.h"
#include "core/Sites.h"
#include "sheets/DataSheet.h"
#include "sheets/SheetFetch.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

namespace {

// One fund list: its cache key, its page file on the fund site and its sheet title.
struct Fund
{
    const char *key;
    const char *page;
    const char *title;
};

// The order of this table is the order fundKeys returns.
const Fund Funds[] = {
    {"F_Conv", "convbndt.html", "Largest Convertible Bond Funds"},
    {"F_Growth", "agggrot.html", "Largest Growth Funds"},
    {"F_Equity", "mut10t.html", "Largest Equity Funds"},
    {"F_Yield", "hiyldt.html", "Largest High-Yield Bond Funds"},
    {"F_LMM", "mon11t.html", "Largest Money Market Funds"},
    {"F_Inter", "intert.html", "Largest International Funds"},
    {"F_Precious", "premetlt.html", "Largest Precious Metals Funds"},
    {"F_Smith", "sbmmt.html", "Smith Barney Mutual and Money Market Funds"},
    {"F_AIM", "aimmmt.html", "AIM Mutual and Money Market Funds"},
    {"F_Benham", "benmmt.html", "Benham Mutual and Money Market Funds"},
    {"F_Dean", "dwmmt.html", "Dean Witter Mutual and Money Market Funds"},
    {"F_Franklin", "frtmmt.html", "Franklin/Templeton Mutual and Money Market Funds"},
    {"F_Fidelity", "fidmmt.html", "Fidelity Mutual and Money Market Funds"},
    {"F_Merrill", "mlmmt.html", "Merrill Lynch Mutual and Money Market Funds"},
    {"F_Janus", "janmmt.html", "Janus Mutual and Money Funds"},
    {"F_Putnam", "putmmt.html", "Putnam Mutual and Money Market Funds"},
    {"F_Scudder", "scdmmt.html", "Scudder Mutual and Money Market Funds"},
    {"F_Stagecoach", "Ssgcmmt.htmls", "Stagecoach Mutual and Money Market Funds"},
    {"F_Strong", "strmmt.html", "Strong Mutual and Money Market Funds"},
    {"F_T", "trpmmt.html", "T. Rowe Price Mutual and Money Market Funds"},
    {"F_Twentieth", "twcmmt.html", "Twentieth Century Mutual and Money Market Funds"},
    {"F_Vanguard", "vanmmt.html", "Vanguard Mutual and Money Market Funds"},
};

// Searches the table from the start with an exact, case-sensitive comparison and returns a pointer
// into the static table, or null when no key matches.
const Fund *fundOf(const QString &key)
{
    for (const Fund &f : Funds)
        if (key == QLatin1String(f.key))
            return &f;
    return nullptr;
}

// For example, "optiont.html" gives the fund site's
// "/cgi-bin/htx.exe/dbcfiles/optiont.html?SOURCE=blq/ASK".
QString fundSiteUrl(const QString &page)
{
    return siteUrl(Site::FundSite, QStringLiteral("/cgi-bin/htx.exe/dbcfiles/") + page + QStringLiteral("?SOURCE=blq/ASK"));
}

} // namespace

// One page holds all three option tables, so a single fetch into "OptSum.Sh" serves every
// FG_OptSum index.
void Update_OptSum(UpdateRun &run)
{
    FetchSheetPage(run, QStringLiteral("OptSum.Sh"), fundSiteUrl(QStringLiteral("optiont.html")),
                   QStringLiteral("Updating Options Market Summary"), 0);
}

// Index chooses the same slot in the three parallel arrays. The sheet is shown before the range
// check, so an index outside 0 to 2 still switches to the OptSum sheet but fills nothing.
void FG_OptSum(short Index)
{
    static const char *const markers[] = {"Leaders", "Gainers", "Losers"};
    static const char *const titles[] = {"Top 10 Option Volume Leaders", "Top 10 Option Percentage Gainers",
                                         "Top 10 Option Percentage Losers"};
    static const char *const headers[] = {"Pct Change", "Pct Gain", "Pct Loss"};
    selection().showSheet(QStringLiteral("OptSum"));
    if (Index < 0 || Index > 2)
        return;
    SheetSpec s;
    s.key = QStringLiteral("OptSum");
    s.cachePath = DataDir + QStringLiteral("/Cache/DataSheet/OptSum.sh");
    s.noDataText = QStringLiteral("Brindlewick do not have Options market informain.");
    const QString marker = QLatin1String(markers[Index]);
    // The marker is captured by value because the cut can run after this function's locals are
    // gone.
    s.cut = [marker](QString page) { return tableFrom(std::move(page), marker); };
    s.words = TableWords::AnyCase;
    s.rows = 1;
    s.cols = 5;
    s.wholeRows = true;
    s.aligns = {1, 7, 7, 7, 7};
    s.centredHeaders = {0, 1, 2, 3, 4};
    s.signColumns = {2, 3};
    s.title.text = QLatin1String(titles[Index]);
    s.rowHeights = {{0, 1}, {1, 2}};
    s.widths = {24, 18, 18, 18, 18};
    s.headers = {"Symbol", "Last", "Change", QString::fromLatin1(headers[Index]), "Volume"};
    FillSheet(s, FillTarget::MainGrid);
}

// Built once, on the first call, from the table's keys, and returned by reference after that.
const QStringList &fundKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const Fund &f : Funds)
            k << QLatin1String(f.key);
        return k;
    }();
    return keys;
}

// An unknown key still fetches into key + ".Sh", with an empty page file and the progress text
// "Updating ".
void Update_Funds(UpdateRun &run, const QString &key)
{
    const Fund *f = fundOf(key);
    const QString title = f ? QLatin1String(f->title) : QString();
    FetchSheetPage(run, key + QStringLiteral(".Sh"), fundSiteUrl(f ? QLatin1String(f->page) : QString()),
                   QStringLiteral("Updating ") + title, 0);
}

void FG_Funds(const QString &key, FillTarget where)
{
    const Fund *f = fundOf(key);
    const QString title = f ? QLatin1String(f->title) : QString();
    SheetSpec s;
    s.key = key;
    // This path must match the file name Update_Funds gives FetchSheetPage (key + ".Sh") so the
    // fill reads what the fetch stored.
    s.cachePath = DataDir + QStringLiteral("/Cache/DataSheet/") + key + QStringLiteral(".Sh");
    s.noDataText = QStringLiteral("Brindlewick do not have ") + title + QStringLiteral(" informain.");
    // The money market list's table is found from "Last", and every other list's from "Date".
    const QString marker = key == QLatin1String("F_LMM") ? QStringLiteral("Last") : QStringLiteral("Date");
    s.cut = [marker](QString page) {
        // From the marker up to the next "</table>", as the page reads with
        // its table words in lower case and then its "&nbsp;"s taken out.
        return tableFrom(LoweredPage(std::move(page), TableWords::AnyCase, {u"&nbsp;"}), marker);
    };
    s.rows = 2;
    s.cols = 5;
    s.wholeRows = true;
    s.linkColumns = {0};
    s.aligns = {1, 1, 7, 7, 4};
    s.centredHeaders = {0, 1, 2, 3, 4};
    s.signColumns = {3};
    s.title.text = title;
    s.title.col = 1;
    s.rowHeights = {{1, 2}};
    s.widths = {12, 48, 12, 12, 12};
    s.headers = {"Symbol", "Company Name", "Last", "Change", "Date"};
    FillSheet(s, where);
}
