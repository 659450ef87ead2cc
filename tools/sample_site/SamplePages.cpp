/*
 * Builds the bodies the sample site serves over its folder of test pages. samplePageFor tries each
 * kind of request in a fixed order. A big-mover list URL gets an HTML table made from the request
 * alone. A target with a file in the folder gets null, so the folder answers. A per-stock URL gets
 * the folder's ACME page, rewritten for the symbol. Another cached market page gets null, so the
 * folder's 404 answers. A chart GIF path gets a drawn PNG. Anything else gets a short page naming
 * what the real site shows there.
 */
#include "SamplePages.h"

#include "support/site/FixtureSite.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// --- Big-mover lists -------------------------------------------------------

struct Mover
{
    // Shown in the Symbol column and used in the row's /q?s= link.
    const char *symbol;
    // Link text of the Company Name cell.
    const char *name;
};
// Rank is the position in this table, so every list has ranks 1 to 5.
const Mover Movers[] = {{"IBM", "International Business Machines"},
                        {"ACME", "Acme Widgets Inc"},
                        {"BOLT", "Bolt Electric Corp"},
                        {"CRWN", "Crown Foods Co"},
                        {"DYNA", "Dynamo Systems Inc"}};

// The list's headings as the page gives them; the last ends in "<BR>Ratio",
// where the program's cut begins.
QStringList moverHeadings(int report)
{
    // Shared by most reports; only the last heading carries the "<BR>".
    const QStringList tail{QStringLiteral("Last"), QStringLiteral("Change"), QStringLiteral("P/E<BR>Ratio")};
    // Reports come in gain/loss pairs (1-2, 3-4, 5-6) that share headings; 7 is most active, and 8
    // or any other value falls to the money-movers columns.
    switch (report) {
    case 1:
    case 2: return QStringList{QStringLiteral("% Change"), QStringLiteral("Volume")} + tail;
    case 3:
    case 4: return QStringList{QStringLiteral("% Change in Volume"), QStringLiteral("Volume")} + tail;
    case 5:
    case 6:
        return {QStringLiteral("Last"), QStringLiteral("Change"), QStringLiteral("52-Week High"),
                QStringLiteral("52-Week Low"), QStringLiteral("% Change in Volume"), QStringLiteral("P/E<BR>Ratio")};
    case 7: return QStringList{QStringLiteral("Volume"), QStringLiteral("50-Day Avg. Vol.")} + tail;
    default: return QStringList{QStringLiteral("Total Dollars Traded"), QStringLiteral("50-Day Avg. Vol.")} + tail;
    }
}

// One ranking row's values after rank, company and symbol, in heading order.
QStringList moverValues(int report, int seed)
{
    // The even reports up to 6 are the loss lists and get "-" signs; 7 and 8 count as gains.
    const bool gain = report != 2 && report != 4 && report != 6;
    const QString sign = gain ? QStringLiteral("+") : QStringLiteral("-");
    // Price runs from 20 to 59, plus a quarter fraction picked by seed % 4 (seed 10 gives " 1/2",
    // so "50 1/2").
    const int price = 20 + seed % 40;
    const QString fraction = QStringList{QString(), QStringLiteral(" 1/4"), QStringLiteral(" 1/2"),
                                         QStringLiteral(" 3/4")}[seed % 4];
    const QString last = QString::number(price) + fraction;
    const QString change = sign + QString::number(1 + seed % 3) + QStringLiteral(" 1/8");
    // Both parts stay in 100..999; seed 10 gives 470 and 230, so "470,230".
    const QString volume = QStringLiteral("%1,%2").arg((seed * 37) % 900 + 100).arg((seed * 13) % 900 + 100, 3, 10, QLatin1Char('0'));
    const QString average = QStringLiteral("%1,%2").arg((seed * 11) % 500 + 100).arg((seed * 7) % 900 + 100, 3, 10, QLatin1Char('0'));
    // Seed 10 gives "20.0".
    const QString ratio = QStringLiteral("%1.%2").arg(10 + seed % 20).arg(seed % 10);
    switch (report) {
    case 1:
    // Seed 10 on a gain list gives "+2.0%" (10 % 9 + 1 = 2, 10 % 10 = 0).
    case 2: return {sign + QStringLiteral("%1.%2%").arg(seed % 9 + 1).arg(seed % 10), volume, last, change, ratio};
    case 3:
    case 4: return {sign + QStringLiteral("%1.%2%").arg(seed % 90 + 10).arg(seed % 10), volume, last, change, ratio};
    case 5:
    case 6:
        // On the highs list the high is the price and the low 12 below it; on the lows list the
        // low is the price and the high 12 above. The volume change is "+" on both.
        return {last, change, QString::number(price + (gain ? 0 : 12)) + fraction,
                QString::number(price - (gain ? 12 : 0)) + fraction, QStringLiteral("+%1.%2%").arg(seed % 50 + 5).arg(seed % 10),
                ratio};
    // Most-active rows put volume before the 50-day average, matching their headings.
    case 7: return {volume, average, last, change, ratio};
    // Seed 10 gives "$80.0 mil" (170 % 90 + 10 = 80).
    default: return {QStringLiteral("$%1.%2 mil").arg((seed * 17) % 90 + 10).arg(seed % 10), average, last, change, ratio};
    }
}

// Report and exchange are 1-based indexes into kinds and exchanges. The only caller's pattern
// limits them to 1..8 and 1..3, which keeps both lookups in range.
QByteArray bigMoversPage(int report, int exchange)
{
    static const char *const kinds[] = {"Price-Gain", "Price-Loss", "Volume-Gain", "Volume-Loss",
                                        "52-Week Price Highs", "52-Week Price Lows", "Most-Active Stocks",
                                        "Largest Money Movers"};
    static const char *const exchanges[] = {"NYSE", "NASDAQ", "AMEX"};
    // Report 2 on exchange 1 gives "Price-Loss (NYSE)".
    const QString title = QStringLiteral("%1 (%2)").arg(QLatin1String(kinds[report - 1]), QLatin1String(exchanges[exchange - 1]));
    const QStringList headings = QStringList{QStringLiteral("Rank"), QStringLiteral("Company Name"), QStringLiteral("Symbol")}
                                 + moverHeadings(report);
    // Cells go in unescaped because some carry markup: the company link and the "<BR>" heading.
    const auto row = [](const QStringList &cells) {
        QString r = QStringLiteral("<TR>");
        for (const QString &c : cells)
            r += QStringLiteral("<TD>") + c + QStringLiteral("</TD>");
        return r + QStringLiteral("</TR>\n");
    };
    QString page = QStringLiteral("<html>\n<head><title>Big Movers - %1</title></head>\n<body bgcolor=\"#ffffff\">\n"
                                  "<h3>%1</h3>\n<TABLE BORDER=0 CELLPADDING=2>\n")
                       .arg(title);
    page += row(headings);
    int rank = 0;
    for (const Mover &m : Movers) {
        ++rank;
        // Each row's seed is report * 7 + exchange * 3 + rank. Report 1 on exchange 2 at rank 1
        // gives 14, so the same request always yields the same list.
        page += row(QStringList{QString::number(rank),
                                QStringLiteral("<A href=\"/q?s=%1\">%2</A>").arg(QLatin1String(m.symbol), QLatin1String(m.name)),
                                QLatin1String(m.symbol)}
                    + moverValues(report, report * 7 + exchange * 3 + rank));
    }
    // Two closing rows, which the sheet keeps hidden.
    const QString filler = QStringLiteral("<TR><TD COLSPAN=%1>&nbsp;</TD></TR>\n").arg(headings.size());
    // The filler spans every heading's column, and the "next 25" link is fixed text.
    page += filler + filler + QStringLiteral("</TABLE>\n<A HREF=\"?start=26\">Show next 25</A>\n</body>\n</html>\n");
    // All content here is ASCII, so Latin-1 loses nothing.
    return page.toLatin1();
}

// --- Per-stock pages --------------------------------------------------------

// The per-stock pages the program fetches; the symbol is the first capture.
const char *const StockPages[] = {
    R"(^/cgi-bin/ShowFreeCompRep\?([A-Za-z.]+)$)",
    R"(^/fq/quotecom/quote\?symbols=([A-Za-z.]+)$)",
    R"(^/cgi-bin/JMFR/FreeReport\?ref=DEF&ticker=([A-Za-z.]+)&hist=[12]$)",
    R"(^/z/a/[a-z]/([A-Za-z.]+)\.html$)",
    R"(^/t/[a-z]/([A-Za-z.]+)\.html$)",
    R"(^/QuoteTable\.dat\?TICKER=([A-Za-z.]+)$)",
    R"(^/cgi-bin/brand_newsalert_mlist\.cgi\?symbol=([A-Za-z.]+)$)",
    R"(^/asp/quotes_full\.asp\?kind=shortint&symbol=([A-Za-z.]+)%60&selected=[A-Za-z.]+%60$)",
    R"(^/quote\.asp\?Symbol=([A-Za-z.]+)&Whattoget=[a-z]+$)",
    R"(^/brand/yahoo/search/\?sym=([A-Za-z.]+)$)",
    R"(^/q\?s=([A-Za-z.]+)$)",
};

// The other pages the program fetches into its cache.
const QRegularExpression &marketPages()
{
    // Anchored only at the start, so any target beginning with one of these prefixes counts.
    static const QRegularExpression pages(QStringLiteral(
        R"(^/(cgi-bin/25_surp|cgi-bin/htx\.exe/|m1|m2|ipo/|reports/|dljd/|splits|mostsplits|c/u\.html|pellor/|Brw53\.txt))"));
    return pages;
}

// Only IBM and BOLT have full names; any other symbol becomes "<symbol> Inc".
QString stockName(const QString &symbol)
{
    if (symbol == QLatin1String("IBM"))
        return QStringLiteral("International Business Machines");
    if (symbol == QLatin1String("BOLT"))
        return QStringLiteral("Bolt Electric Corp");
    return symbol + QStringLiteral(" Inc");
}

QByteArray readPage(const QString &root, const QString &target)
{
    // An empty path (no file for the target) or a failed open both give empty bytes.
    const QString path = FixtureSite::fileFor(root, target);
    QFile f(path);
    return !path.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folder's ACME page for the same request, made over for symbol.
QByteArray stockPage(const QString &root, const QString &target, const QRegularExpressionMatch &match)
{
    // The capture is the symbol within the target.
    const QString symbol = match.captured(1);
    // ACME requests get null, so the folder's own ACME page is served as it stands.
    if (symbol.compare(QLatin1String("ACME"), Qt::CaseInsensitive) == 0)
        return QByteArray();
    QString acme = target;
    // The ACME name keeps the symbol's case: an all-lowercase symbol gets "acme", any other gets
    // "ACME".
    acme.replace(match.capturedStart(1), match.capturedLength(1),
                 symbol == symbol.toLower() ? QStringLiteral("acme") : QStringLiteral("ACME"));
    // The one-letter folder in /z/a/ and /t/ paths is set to "a", so "/z/a/i/ibm.html" becomes
    // "/z/a/a/acme.html".
    acme.replace(QRegularExpression(QStringLiteral("^/(z/a|t)/[a-z]/")), QStringLiteral("/\\1/a/"));
    // The short-interest URL names the symbol a second time in selected, outside the capture, so
    // that copy is set to ACME too.
    acme.replace(QRegularExpression(QStringLiteral("selected=[A-Za-z.]+%60")), QStringLiteral("selected=ACME%60"));
    // With no ACME page for this request the result is null, so the folder's 404 answers.
    QString page = QString::fromLatin1(readPage(root, acme));
    if (page.isEmpty())
        return QByteArray();
    const QString upper = symbol.toUpper();
    // The longer names go first. If "Acme" were replaced first, "Acme Widgets Inc" would become
    // "International Business Machines Widgets Inc".
    page.replace(QLatin1String("Acme Widgets Inc"), stockName(upper));
    page.replace(QLatin1String("Acme Widgets"), stockName(upper));
    // These replacements match case, so "ACME" and "acme" become the symbol while "Acme" becomes
    // the name.
    page.replace(QLatin1String("ACME"), upper);
    page.replace(QLatin1String("acme"), upper.toLower());
    page.replace(QLatin1String("Acme"), stockName(upper));
    return page.toLatin1();
}

// --- Pages opened in the browser --------------------------------------------

struct Known
{
    // Used unanchored unless the pattern itself starts with ^.
    const char *pattern; // matched against the path and query
    // Wording fitted into "this address shows ...".
    const char *name;
};

// Most specific first.
const Known BrowserPages[] = {
    {R"(^/b\?s=)", "the intraday price chart"},
    {R"(^/c/(3m|1y|2y|5y|my|mym|mys)/)", "a price chart picture"},
    {R"(^/c/)", "the company's overview"},
    {R"(^/n/i/)", "the company's news"},
    {R"(^/n/)", "the company's news headlines"},
    {R"(^/p/e/)", "the company profile"},
    {R"(^/p/)", "the offering's prospectus"},
    {R"(^/e/l/u/)", "the company's filings with the SEC"},
    {R"(^/t/u/)", "the insider trades"},
    {R"(^/t/[a-z]/[^/]+/)", "the insider's own trades"},
    {R"(^/\?action=q&board=)", "the message board"},
    {R"(^/bbs\?)", "the message board's topics"},
    {R"(^/q\?s=.*&d=3m)", "the three-month price chart"},
    {R"(^/q\?s=.*&d=r)", "the research summary"},
    {R"(^/q\?s=)", "the quote page"},
    {R"(^/auth/doctrans)", "the quarterly report's text"},
    {R"(^/cgi/inet/qndigest)", "the broker's company digest"},
    {R"(^/ows-bin/owa/zbrc)", "the analysts' company report"},
    {R"(^/cgi-bin/cboeget)", "the option's quote"},
    {R"(^/quote\.asp\?symbol=.*detailquote)", "the detailed quote"},
    {R"(^/quote\.asp\?Mode=JAVACHART)", "the interactive chart"},
    {R"(^/quote\.asp\?.*Mode=NEWS)", "the news of the quote site"},
    {R"(^/news/pressrel)", "the company's press releases"},
    {R"(^/bin/headlines)", "the news headlines"},
    {R"(^/search/news)", "the magazine's news search"},
    {R"(^/industry_list_new)", "the industry news"},
    {R"(^/fq/quotecom/headlines)", "the quote service's headlines"},
    {R"(^/investments/news)", "the personal-finance news"},
    {R"(^/StockQT/NV_News)", "the fund-rating site's news"},
    {R"(^/news/news\.asp)", "the forum's news"},
    {R"(^/free/digest)", "the news digest"},
    {R"(^/analytics/bquote)", "the business news"},
    {R"(^/home/wchart)", "the ratio chart"},
    {R"(^/~wsapi/investor)", "the technology forum's search"},
    {R"(^/wsc/Industry_Group_Analysis)", "the industry group analysis"},
    {R"(^/wsc/Technical)", "the technical indicator chart"},
    {R"(^/basicscreen\.asp)", "the stock screen's results"},
    {R"(^/content/MONEYNET/News/NewsHeadlines)", "the news headlines of the chosen days"},
    {R"(^/intchart/frames/chart)", "the interactive price chart"},
    {R"(^/l(\?|$))", "the symbol look-up"},
    {R"(^/brindlewick\.htm|^/$)", "the maker's home page"},
    {R"(\.zip$)", "the download of the new version"},
};

QString symbolIn(const QString &target)
{
    // Only the text after the first '?' is parsed, so a target without one yields no symbol.
    const QUrlQuery query(target.section(QLatin1Char('?'), 1));
    // The first non-empty key in this order wins; "/q?s=ibm&d=3m" gives "IBM".
    for (const char *key : {"s", "symbol", "Symbol", "symbols", "symb", "ticker", "TICKER", "tick", "sym", "Query", "board"}) {
        const QString v = query.queryItemValue(QLatin1String(key));
        if (!v.isEmpty())
            return v.section(QLatin1Char('&'), 0, 0).toUpper();
    }
    return QString();
}

// A price chart picture (the summary shows one inline): made-up closes of
// one stock over a grid, as a PNG.
QByteArray chartPicture(const QString &symbol)
{
    // The picture is 512 by 288. Gray grid lines run every 48 px across from x = 32 and every 34
    // px down from y = 8.
    QImage picture(512, 288, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(0xdd, 0xdd, 0xdd));
    for (int x = 32; x < picture.width(); x += 48)
        painter.drawLine(x, 8, x, 279);
    for (int y = 8; y < 280; y += 34)
        painter.drawLine(8, y, 503, y);
    QPolygonF closes;
    // The seed comes from the symbol's hash, so each symbol has its own curve; the "| 1" makes it
    // odd.
    quint32 seed = qHash(symbol) | 1;
    double price = 140;
    for (int day = 0; day < 64; ++day) {
        seed = seed * 1103515245u + 12345u;
        // seed >> 16 fits in 16 bits and is never negative, so % 11 - 5 gives -5..5, a daily move
        // of -7.5 to +7.5.
        price += (int(seed >> 16) % 11 - 5) * 1.5;
        // The clamp keeps y = 288 - price within 38..258, inside the picture.
        price = qBound(30.0, price, 250.0);
        // The 64 days span x from 16 to 16 + 63 * 7.6 = 494.8.
        closes << QPointF(16 + day * 7.6, picture.height() - price); // higher is up
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x00, 0x33, 0x99), 2));
    painter.drawPolyline(closes);
    // Painting ends before the image is saved, so the saved picture has the whole drawing.
    painter.end();
    QByteArray bytes;
    // The PNG is encoded straight into bytes through an in-memory buffer.
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    picture.save(&out, "PNG");
    return bytes;
}

QByteArray browserPage(const QString &target)
{
    // Addresses that match no known pattern get the generic wording.
    QString name = realPageName(target);
    if (name.isEmpty())
        name = QStringLiteral("the page at this address");
    // A symbol found in the query is appended, as in "the quote page for IBM".
    if (const QString symbol = symbolIn(target); !symbol.isEmpty())
        name += QStringLiteral(" for ") + symbol;
    // Both the name and the request target are HTML-escaped, because the target comes from the
    // request.
    return QStringLiteral("<html><head><title>Sample site: %1</title></head><body>\n"
                          "<h2>Brindlewick sample site</h2>\n"
                          "<p>On the real site this address shows <b>%1</b>.</p>\n"
                          "<p>The sample site has no copy of that page. Set the sites in the settings file to the "
                          "real ones to see it.</p>\n"
                          "<p><tt>%2</tt></p>\n</body></html>\n")
        .arg(name.toHtmlEscaped(), target.toHtmlEscaped())
        .toUtf8();
}

} // namespace

// The first matching pattern wins, which is why BrowserPages runs from most to least specific:
// "/q?s=X&d=3m" stops at the three-month chart before reaching the plain quote page.
QString realPageName(const QString &target)
{
    for (const Known &k : BrowserPages)
        if (QRegularExpression(QLatin1String(k.pattern)).match(target).hasMatch())
            return QLatin1String(k.name);
    return QString();
}

QByteArray samplePageFor(const QString &root, const QString &target)
{
    // Only this one date and start=1 match. The first capture is the exchange (1-3) and the second
    // the report (1-8), hence the swapped order below.
    static const QRegularExpression movers(
        QStringLiteral(R"(^/reports/bigmovers\.asp\?date=19990721&data=([123])&start=1&report=([1-8])$)"));
    // Big-mover lists are checked before the folder, so a file of the folder at such a target is
    // never served.
    if (const auto m = movers.match(target); m.hasMatch())
        return bigMoversPage(m.captured(2).toInt(), m.captured(1).toInt());
    // A page the folder has answers for itself, ahead of every made-over or placeholder page.
    if (QFileInfo(FixtureSite::fileFor(root, target)).isFile())
        return QByteArray();
    // The first matching stock pattern decides. Its result may be null (an ACME request, or no
    // ACME page), leaving the folder's 404.
    for (const char *pattern : StockPages)
        if (const auto m = QRegularExpression(QLatin1String(pattern)).match(target); m.hasMatch())
            return stockPage(root, target, m);
    // Market pages the folder lacks get null, so the folder's 404 lets the program report the
    // missing page.
    if (marketPages().match(target).hasMatch())
        return QByteArray();
    // Only GIF charts under one of the period folders become pictures; other /c/ addresses fall
    // through to the placeholder page.
    static const QRegularExpression chart(QStringLiteral(R"(^/c/(?:3m|1y|2y|5y|my|mym|mys)/[a-z]/([^/?]+)\.gif$)"));
    if (const auto m = chart.match(target); m.hasMatch())
        return chartPicture(m.captured(1));
    // Every other target gets the placeholder page.
    return browserPage(target);
}

SetRecords sampleStocks()
{
    // These names are only what the set file holds; the pages themselves take names from stockName
    // and Movers.
    const char *const sample[][2] = {{"IBM", "International Business Machines"},
                                     {"ACME", "Acme Corp"},
                                     {"BOLT", "Bolt Industries"}};
    SetRecords records;
    // Fills the first three records, in the order of sample.
    for (int i = 0; i < 3; ++i) {
        records[size_t(i)].Symbol = QString::fromLatin1(sample[i][0]);
        records[size_t(i)].Name = QString::fromLatin1(sample[i][1]);
    }
    return records;
}
