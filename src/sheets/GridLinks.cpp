/*
 * Turns a click on a sheet grid cell into an action, chosen by sheet key and column. A static
 * table gives each sheet key the columns a click opens from, the columns that show the link
 * pointer, and a function that builds the address from the clicked row's cells. gridLinkAt looks
 * up the entry, builds the address and keeps only web URLs, and clickGridLink carries the result
 * out for the selection's end row and current column. Fund-list sheets and the statement sheets
 * never reach the table.
 */
#include "sheets/GridLinks.h"

#include "core/Registry.h"
#include "core/Sites.h"
#include "platform/FlexGrid.h"
#include "platform/Sleep.h"
#include "platform/UrlOpener.h"
#include "text/VbString.h"

#include <QCoreApplication>

#include <functional>

namespace {

// Raised by Row::text for a cell outside the grid; gridLinkAt catches any vb::Error from an
// address builder and returns no link.
constexpr int SubscriptOutOfRange = 381;

QString url(Site site, const QString &path)
{
    return siteUrl(site, path);
}

// Part of a query taken from a cell.
QString enc(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The clicked row, read as the link table needs it. A column the grid
// does not have fails the click.
struct Row
{
    const FlexGrid &grid;
    int row;

    QString text(int col) const
    {
        if (!grid.isCell(row, col))
            vb::raise(SubscriptOutOfRange);
        return grid.TextMatrix(row, col);
    }
    // The first four characters, trimmed.
    QString shortSymbol(int col) const { return vb::Trim(vb::Left(text(col), 4)); }
    // Between the first "(" and the next ")", trimmed; empty when there is no "(".
    QString optionCode(int col, bool *found) const
    {
        const QString t = text(col);
        const int open = vb::InStr(t, QStringLiteral("("));
        *found = open > 0;
        if (!*found)
            return QString();
        // Positions are 1-based, as the open > 0 test relies on: for "ABC (XYZ AB)", open is 5 and
        // close is 12, so Mid(t, 6, 6) gives "XYZ AB".
        const int close = vb::InStr(open, t, QStringLiteral(")"));
        return vb::Trim(vb::Mid(t, open + 1, close - open - 1));
    }
};

QString letter(const QString &symbol)
{
    // For "IBM" this gives "i", so companyPage builds ".../c/i/IBM.html".
    return vb::Left(symbol, 1).toLower();
}

QString quotePage(const QString &symbol)
{
    return url(Site::QuotePortal, QStringLiteral("/q?s=") + enc(symbol) + QStringLiteral("&d=t"));
}

QString companyPage(const QString &symbol)
{
    return url(Site::FinancePortal, QStringLiteral("/c/") + letter(symbol) + QLatin1Char('/') + symbol +
                                             QStringLiteral(".html"));
}

// The page chosen by the clicked cell's word; index pages put "^" before
// the symbol.
QString wordPage(const QString &word, const QString &symbol, bool index)
{
    const QString caret = index ? QStringLiteral("^") : QString();
    const QString path = caret + symbol;
    // The caret is added outside enc, so it reaches the query unencoded: "Chart" for index
    // "GSPTSE" gives "/q?s=^GSPTSE&d=3m".
    const QString query = caret + enc(symbol);
    if (word == QLatin1String("News"))
        return url(Site::FinancePortal, QStringLiteral("/n/i/") + path + QStringLiteral(".html"));
    if (word == QLatin1String("Chart"))
        return url(Site::QuotePortal, QStringLiteral("/q?s=") + query + QStringLiteral("&d=3m"));
    if (word == QLatin1String("Profile"))
        return url(Site::FinancePortal, QStringLiteral("/p/e/") + path + QStringLiteral(".html"));
    if (word == QLatin1String("SEC"))
        return url(Site::PortalFilings, QStringLiteral("/e/l/u/") + path + QStringLiteral(".html"));
    if (word == QLatin1String("Msgs"))
        return url(Site::PortalBoards, QStringLiteral("/?action=q&board=") + query);
    if (word == QLatin1String("Insider"))
        return url(Site::FinancePortal, QStringLiteral("/t/u/") + path + QStringLiteral(".html"));
    if (word == QLatin1String("Research"))
        return url(Site::QuotePortal, QStringLiteral("/q?s=") + query + QStringLiteral("&d=r"));
    // Any other word, including an empty cell, falls back to the quote page.
    return url(Site::QuotePortal, QStringLiteral("/q?s=") + query + QStringLiteral("&d=t"));
}

QString optionPage(const Row &r, int col, bool dropBlanks)
{
    bool found = false;
    QString code = r.optionCode(col, &found);
    if (!found)
        return QString();
    // Only the Options sheet drops blanks; Call and Put keep them and always read column 0,
    // whatever column was clicked.
    if (dropBlanks)
        code.remove(QLatin1Char(' '));
    return url(Site::OptionsExchange, QStringLiteral("/cgi-bin/cboeget.exe?TICKER=") + enc(code));
}

// A world index's symbol as its pages name it after their "^": the symbol
// column's text, whole, without the "^" it is listed with ("^GSPTSE").
QString indexSymbol(const Row &r)
{
    QString symbol = vb::Trim(r.text(3));
    // Every leading caret goes, so "^^X" becomes "X".
    while (symbol.startsWith(QLatin1Char('^')))
        symbol.remove(0, 1);
    return symbol;
}

// Columns: a list, and optionally every column from one on.
struct Columns
{
    QList<int> list;
    int from = -1;
    // A from of -1 means no open range: {{1}, 5} covers column 1 and every column from 5 on.
    bool has(int col) const { return list.contains(col) || (from >= 0 && col >= from); }
};

struct LinkEntry
{
    QStringList keys;
    Columns click;
    Columns pointer;
    // Gets the row and the clicked column; gridLinkAt treats a result shorter than two characters
    // as no link.
    std::function<QString(const Row &, int col)> address; // "" opens nothing
};

// Where a zoom window's link pointer differs from the main grid's: over the
// calls' and puts' link column alone.
const Columns *zoomPointer(const QString &key)
{
    // Only Call and Put differ in a zoom window; for any other key the null result makes the
    // caller use the entry's own pointer columns.
    static const Columns optionLinks{{0}};
    return key == QLatin1String("Call") || key == QLatin1String("Put") ? &optionLinks : nullptr;
}

const QList<LinkEntry> &linkTable()
{
    // Built once on first use. entryFor takes the first entry listing a key, so a key in two
    // entries would only ever match the earlier one. Click and pointer columns differ where a
    // sheet shows the pointer without a click (Call/Put column 5) or the reverse
    // (Upgrade/Downgrade column 5; WM column 6).
    static const QList<LinkEntry> table = {
        {{"QR"}, {{1}}, {{1}},
         [](const Row &r, int) { return url(Site::FilingsSite, QStringLiteral("/auth/doctrans") + r.text(4)); }},
        {{"Coverage"}, {{1, 4}}, {{1, 4}},
         [](const Row &r, int col) { return col == 1 ? quotePage(r.text(1)) : companyPage(r.text(1)); }},
        {{"Upgrade", "Downgrade"}, {{1, 5}}, {{1}},
         [](const Row &r, int col) { return col == 1 ? quotePage(r.text(1)) : companyPage(r.text(1)); }},
        {{"WINLOS"}, {{1}}, {{1}},
         [](const Row &r, int) {
             return url(Site::BrokerSite,
                        QStringLiteral("/cgi/inet/qndigest.trn?selection=company_digest&symbol=") + enc(r.text(1)));
         }},
        {{"SUP"}, {{0}}, {{0}},
         [](const Row &r, int) {
             return url(Site::ResearchSite, QStringLiteral("/ows-bin/owa/zbrc?tick=") + enc(r.text(0)) +
                                                    QStringLiteral("&comp_id=main&search=1"));
         }},
        {{"IT"}, {{2}}, {{2}}, [](const Row &r, int) { return url(Site::FinancePortal, QLatin1Char('/') + r.text(1)); }},
        {{"Call", "Put"}, {{0}}, {{0, 5}}, [](const Row &r, int) { return optionPage(r, 0, false); }},
        {{"Options"}, {{1, 8}}, {{1, 8}}, [](const Row &r, int col) { return optionPage(r, col, true); }},
        {{"BR"}, {{1}}, {{1}}, [](const Row &r, int) { return r.text(9); }},
        {{"US"}, {{2}}, {{2}}, [](const Row &r, int) { return r.text(8); }},
        {{"IPO_Price"}, {{1}, 5}, {{1}, 5},
         [](const Row &r, int col) { return wordPage(r.text(col), r.shortSymbol(2), false); }},
        // The latest-events sheet lists the symbol in column 1, the company in 2.
        {{"IPO_Last"}, {{1}, 5}, {{1}, 5},
         [](const Row &r, int col) { return wordPage(r.text(col), vb::Trim(r.text(1)), false); }},
        {{"IPO_Gain", "IPO_Loss"}, {{1}, 6}, {{1}, 6},
         [](const Row &r, int col) { return wordPage(r.text(col), r.shortSymbol(1), false); }},
        {{"WM"}, {{3}, 6}, {{3}, 7}, [](const Row &r, int col) { return wordPage(r.text(col), indexSymbol(r), true); }},
        {{"IPO_Reg"}, {{7}}, {{7}},
         [](const Row &r, int) { return url(Site::FinancePortal, QStringLiteral("/p/") + r.text(2) + QStringLiteral(".html")); }},
        {{"IPO_With"}, {{6}}, {{6}},
         [](const Row &r, int) { return url(Site::FinancePortal, QStringLiteral("/p/") + r.text(2) + QStringLiteral(".html")); }},
        {{"IPO_News"}, {{1}}, {{1}}, [](const Row &r, int) { return url(Site::FinancePortal, QLatin1Char('/') + r.text(4)); }},
        {{"FMS1", "FMS2"}, {{0}}, {{0}},
         [](const Row &r, int) {
             return url(Site::AnalystData, QStringLiteral("/quote.asp?symbol=") + enc(r.text(0)) +
                                                   QStringLiteral("&Whattoget=detailquote"));
         }},
    };
    return table;
}

const LinkEntry *entryFor(const QString &key)
{
    for (const LinkEntry &e : linkTable())
        if (e.keys.contains(key))
            return &e;
    return nullptr;
}

bool isFundList(const QString &key)
{
    // Fund lists have no clicks, but isLinkPointerColumn still shows the pointer over their column
    // 0.
    return key.startsWith(QLatin1String("F_"));
}

bool isStatement(const QString &key)
{
    return key == QLatin1String("AIS") || key == QLatin1String("ABS");
}

} // namespace

GridLink gridLinkAt(const QString &sheetKey, const FlexGrid &grid, int row, int col)
{
    // These checks come before the statement test, so clicks on rows 0 and 1 of a statement sheet
    // do nothing.
    if (isFundList(sheetKey) || row < 2)
        return {};
    // MarkRed carries no URL; clickGridLink only recolours the current cell.
    if (isStatement(sheetKey))
        return {GridLink::MarkRed, {}};
    const LinkEntry *entry = entryFor(sheetKey);
    if (!entry || !entry->click.has(col))
        return {};
    QString address;
    // A missing cell, such as a short row reached through Row::text, ends in Nothing instead of
    // reaching the caller.
    try {
        address = entry->address(Row{grid, row}, col);
    } catch (const vb::Error &) {
        return {};
    }
    // This catches optionPage's empty result when the cell has no "(", and empty hidden-column
    // cells on BR and US.
    if (vb::Len(address) < 2)
        return {};
    // Addresses come from cached pages: only web pages are opened.
    const QUrl target(address, QUrl::TolerantMode);
    if (!isWebUrl(target))
        return {};
    return {GridLink::Open, target};
}

bool isLinkPointerColumn(const QString &sheetKey, int col, GridOf of)
{
    if (isFundList(sheetKey))
        return col == 0;
    const LinkEntry *entry = entryFor(sheetKey);
    if (!entry)
        return false;
    // In a zoom window, Call and Put use column 0 alone; every other key uses the same columns as
    // the main grid.
    const Columns *zoom = of == GridOf::Zoom ? zoomPointer(sheetKey) : nullptr;
    return (zoom ? *zoom : entry->pointer).has(col);
}

void clickGridLink(const QString &sheetKey, FlexGrid &grid)
{
    const GridLink link = gridLinkAt(sheetKey, grid, grid.RowSel(), grid.Col());
    if (link.action == GridLink::MarkRed) {
        // As an OLE colour (0x00BBGGRR), 0xFF is pure red.
        grid.setCellForeColor(0xFF);
    } else if (link.action == GridLink::Open) {
        openWebAddress(link.url);
        DoEvents();
    }
}
