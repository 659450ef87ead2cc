// Every data sheet filled from its cached pages, each page grown to about
// 100 KB and to about 5 MB, for a stock the fixture site has every page of
// (ACME): once into a grid model alone (no widget), and once through the
// real main window (the fill, the fit of the grid's rows and columns to
// their texts, and the paint that shows it). The pages are those an update
// run over the fixture site caches; each is grown by repeating a data row
// (one with text in its cells) of its longest table. Every figure is per
// 100 KB of what the sheet really read (the bytes its fill read from its
// cache files, counted by the system), and the grid's rows at each size
// are printed (a sheet whose rows stay the same does not read the rows its
// page was grown by: its figure is the page's scan). Pages that cannot be
// grown (no table of two rows) leave their sheets short: those are listed
// apart, in ms a fill.
// Fails (status 1) when any sheet shows a no-data message: such a figure
// times no page read at all.
//
//   sheet_fill [runs] [sheet ...]   (default 5 at 100 KB, 3 at 5 MB; every
//                                    sheet, or those named, to profile one)
#include "BenchSite.h"

#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/Heap.h"
#include "platform/ui/FlexGridView.h"
#include "platform/PathResolver.h"
#include "sheets/market/AnalystActions.h"
#include "sheets/market/FundPages.h"
#include "sheets/market/IpoCalendars.h"
#include "sheets/market/IpoLists.h"
#include "sheets/market/MarketLists.h"
#include "sheets/market/SplitCalendars.h"
#include "sheets/market/UsIndices.h"
#include "sheets/market/WorldMarkets.h"
#include "sheets/symbol/AnalystSheets.h"
#include "sheets/symbol/EarningsSheets.h"
#include "sheets/symbol/InsiderTrades.h"
#include "sheets/symbol/OptionChains.h"
#include "sheets/symbol/Profile.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "sheets/symbol/Statements.h"
#include "support/RecordingMainWindow.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cctype>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The page grown to about `bytes` by copies of a middle row of its longest
// table. Where that table stands inside another table's cell it lists the
// labels of a table of a fixed shape (an estimates table's rows), and so
// does every table of such a page: the page's last table is repeated
// instead, for the sheets to pass over.
// With `after`, the first table after that text is grown instead (a page
// that lists several sheets' tables, each sheet showing its own).
QByteArray grown(const QByteArray &page, qsizetype bytes, const QByteArray &after = QByteArray())
{
    const QByteArray lower = page.toLower();
    qsizetype bestStart = -1, bestEnd = -1, bestRows = 0;
    bool bestNested = false;
    const qsizetype from = after.isEmpty() ? 0 : lower.indexOf(after.toLower());
    if (from < 0)
        return QByteArray();
    for (qsizetype open = lower.indexOf("<table", from); open >= 0; open = lower.indexOf("<table", open + 6)) {
        const qsizetype next = lower.indexOf("<table", open + 6);
        qsizetype close = lower.indexOf("</table", open);
        if (close < 0)
            close = lower.size();
        if (next >= 0 && next < close)
            close = next; // the rows of this table up to the one inside it
        qsizetype rows = 0;
        for (qsizetype r = lower.indexOf("<tr", open); r >= 0 && r < close; r = lower.indexOf("<tr", r + 3))
            ++rows;
        if (rows > bestRows) {
            bestNested = lower.left(open).count("<table") > lower.left(open).count("</table");
            bestRows = rows;
            bestStart = open;
            bestEnd = close;
        }
        if (!after.isEmpty())
            break;
    }
    if (bestRows < 2)
        return QByteArray();
    // The table's rows, start to start; a data row is one whose cells show
    // a letter or a digit (not a rule or blanks): from the middle on, else
    // the last such before it.
    std::vector<std::pair<qsizetype, qsizetype>> rows;
    for (qsizetype r = lower.indexOf("<tr", bestStart); r >= 0 && r < bestEnd; r = lower.indexOf("<tr", r + 3)) {
        qsizetype next = lower.indexOf("<tr", r + 3);
        if (next < 0 || next > bestEnd)
            next = bestEnd;
        rows.push_back({r, next});
    }
    const auto showsText = [&](std::pair<qsizetype, qsizetype> span) {
        bool inTag = false;
        for (qsizetype i = span.first; i < span.second; ++i) {
            const char c = lower[i];
            if (c == '<')
                inTag = true;
            else if (c == '>')
                inTag = false;
            else if (!inTag && std::isalnum(static_cast<unsigned char>(c)))
                return true;
        }
        return false;
    };
    const size_t middle = rows.size() / 2;
    size_t pick = rows.size();
    for (size_t i = middle; i < rows.size() && pick == rows.size(); ++i)
        if (showsText(rows[i]))
            pick = i;
    for (size_t i = middle; i-- > 0 && pick == rows.size();)
        if (showsText(rows[i]))
            pick = i;
    if (pick == rows.size())
        pick = middle;
    qsizetype row = rows[pick].first, end = rows[pick].second;
    if (bestNested) {
        row = lower.lastIndexOf("<table");
        end = lower.indexOf("</table>", row);
        if (end < 0)
            return QByteArray();
        end += 8;
    }
    const QByteArray copy = page.mid(row, end - row);
    if (copy.isEmpty())
        return QByteArray();
    QByteArray out;
    out.reserve(bytes + copy.size());
    out += page.left(end);
    while (out.size() + (page.size() - end) < bytes)
        out += copy;
    out += page.mid(end);
    return out;
}

struct Sheet
{
    const char *name;
    std::function<void()> fill;
    // For a sheet that shows one of its page's tables: the cache file and
    // the text its table follows, that table grown for it.
    const char *file = nullptr;
    const char *after = nullptr;
};

// The analyst actions' page holds three sheets' tables.
const char *const ActionsPage = "UpDown.Sh";
const char *const ActionHeadings[] = {"<big><b>Upgrades</b></big>", "<big><b>Downgrades</b></big>",
                                      "<big><b>Coverage Initiated</b></big>"};

std::vector<Sheet> sheets()
{
    std::vector<Sheet> s = {
        {"Annual Balance Sheet", FG_ABS}, {"Annual Income Statement", FG_AIS}, {"Earning Growth", FG_EG},
        {"Earning History", FG_EH}, {"Earning Estimates", FG_ER}, {"Consensus EPS Trend", FG_EC},
        {"Calls", FG_Calls}, {"Puts", FG_Puts}, {"Options", FG_Options}, {"Insider Trade", FG_IT},
        {"Splits History", FG_Splits}, {"Upgrades History", FG_UpgradeHistory},
        {"Downgrades History", FG_DowngradeHistory}, {"Momentum Rating", FG_Momentum},
        {"Broker Reports", FG_BrokerReports}, {"Profile", FG_Profile}, {"Short Interest", FG_SI},
        {"Quarterly Reports", FG_QR}, {"Upgrades", FG_Upgrades, ActionsPage, ActionHeadings[0]},
        {"Downgrades", FG_Downgrades, ActionsPage, ActionHeadings[1]},
        {"Coverage", FG_Coverage, ActionsPage, ActionHeadings[2]}, {"U.S. Markets", FG_US}, {"World Markets", FG_WMarket},
        {"IPO Registrations", FG_IPO_Reg}, {"IPO Pricings", FG_IPO_Price}, {"IPO Losers", FG_IPO_Loss},
        {"IPO Gainers", FG_IPO_Gain}, {"IPO Withdrawals", FG_IPO_With}, {"IPO News", FG_IPO_News},
        {"IPO Latest", FG_IPO_Last}, {"Funds (growth)", [] { FG_Funds(QStringLiteral("F_Growth")); }},
    };
    static const char *const options[] = {"Option Summary 0", "Option Summary 1", "Option Summary 2"};
    for (short i = 0; i < 3; ++i)
        s.push_back({options[i], [i] { FG_OptSum(i); }});
    static const char *const splits[] = {"Split Calendar 0", "Split Calendar 1", "Split Calendar 2",
                                         "Split Calendar 3", "Split Calendar 4"};
    for (short i = 0; i < 5; ++i)
        s.push_back({splits[i], [i] { FG_SplitCal(i); }});
    static QList<QByteArray> lists;
    for (short i = 1; i <= 30; ++i) {
        lists << "Market list " + QByteArray::number(i);
        s.push_back({lists.last().constData(), [i] { ShowConsultation(i); }});
        if (i >= 11 && i <= 13) { // the analyst actions
            s.back().file = ActionsPage;
            s.back().after = ActionHeadings[i - 11];
        }
    }
    return s;
}

// One sheet's figures at one page size.
struct Figure
{
    double min = 0, median = 0, max = 0; // ms a fill
    int rows = 0;                        // the grid's rows after the fill
};

struct Result
{
    Figure grid[2], view[2]; // at 100 KB, at 5 MB
    qint64 bytes[2] = {0, 0}; // what one fill read at each size
    // Its page could not be grown: a fill reads a few KB at either size.
    bool isShort() const { return bytes[0] < 50 * 1024; }
    double per100k(const Figure &f, int at, double Figure::*which) const
    {
        return f.*which * (100.0 * 1024) / double(qMax<qint64>(1, bytes[at]));
    }
};

// What this process has read through the system so far ("rchar" of
// /proc/self/io): the bytes of a fill's cache files, whatever their size.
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

// A sheet shows its no-data message (or an empty one-cell message) as the
// grid's only row: a figure taken on it would time no reading at all.
bool showsNoData(const FlexGrid &grid)
{
    return grid.Rows() < 2;
}

Figure figureOf(std::vector<double> ms, int rows)
{
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back(), rows};
}

// Counts the paints of a widget.
class PaintCount : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    keepMemoryForReuse(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runsSmall = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    const int runsLarge = qMax(1, runsSmall * 3 / 5);

    TempProfile profile;
    profile.createProgramKey();
    SaveSetting(QStringLiteral("RunOnce"), 1);
    FixtureSite site;
    if (!site.start())
        return 1;
    setAllSiteHosts(site.host());
    // ACME: the stock the fixture site has every per-symbol page for.
    const QString stock = QStringLiteral("ACME");
    bench::fillSet({stock, QStringLiteral("IBM"), QStringLiteral("BOLT")});
    bench::Window view; // the real main window, offscreen or on the display
    view.run();         // caches every page of every sheet

    // The cached pages as the run left them.
    QHash<QString, QByteArray> pages;
    QDirIterator it(resolvePath(DataDir + QStringLiteral("\\Cache")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.contains(QLatin1String("/Reports/")))
            continue;
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            pages.insert(file, f.readAll());
    }

    if (const Outcome read = ReadStocks(); !read.done())
        qFatal("The stock set was not read: %s", qPrintable(read.why()));
    selection().chooseStock(stock);
    frmMain *w = view.window();
    PaintCount painted;
    w->FG->viewport()->installEventFilter(&painted);
    std::vector<Sheet> all = sheets();
    if (argc > 2) {
        const auto named = [&](const Sheet &sheet) {
            for (int a = 2; a < argc; ++a)
                if (qstrcmp(sheet.name, argv[a]) == 0)
                    return true;
            return false;
        };
        all.erase(std::remove_if(all.begin(), all.end(), [&](const Sheet &sheet) { return !named(sheet); }), all.end());
        if (all.empty()) {
            std::fprintf(stderr, "sheet_fill: no sheet of that name\n");
            return 2;
        }
    }
    std::vector<Result> results(all.size());
    QStringList noData;
    for (const int at : {0, 1}) {
        const qsizetype size = at == 0 ? qsizetype(100 * 1024) : qsizetype(5 * 1024 * 1024);
        int grownPages = 0;
        for (auto p = pages.cbegin(); p != pages.cend(); ++p) {
            const QByteArray g = grown(p.value(), size);
            QFile f(p.key());
            if (!g.isEmpty() && f.open(QIODevice::WriteOnly)) {
                f.write(g);
                ++grownPages;
            }
        }
        std::printf("%d of %lld cached pages grown to about %lld KB\n", grownPages, qint64(pages.size()),
                    qint64(size / 1024));
        // A sheet with a table of its own on a shared page: that table grown
        // while the sheet is filled, the page as grown for the rest after it.
        const auto ownPage = [&](const Sheet &sheet, bool own) {
            if (!sheet.file)
                return;
            for (auto p = pages.cbegin(); p != pages.cend(); ++p) {
                if (!p.key().endsWith(QLatin1Char('/') + QLatin1String(sheet.file)))
                    continue;
                const QByteArray g = own ? grown(p.value(), size, sheet.after) : grown(p.value(), size);
                QFile f(p.key());
                if (!g.isEmpty() && f.open(QIODevice::WriteOnly))
                    f.write(g);
            }
        };
        std::fflush(stdout);
        const int runs = at == 0 ? runsSmall : runsLarge;
        const auto msOf = [](const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; };
        const auto check = [&](const char *name, const char *where, const FlexGrid &grid) {
            if (showsNoData(grid))
                noData << QStringLiteral("%1 (%2 at %3 KB): \"%4\"")
                              .arg(QLatin1String(name), QLatin1String(where))
                              .arg(size / 1024)
                              .arg(grid.TextMatrix(0, 0).simplified());
        };
        // The grid alone: the sheets' fill into a model, no widget. The
        // first fill also counts the bytes a fill reads.
        {
            RecordingMainWindow model;
            model.grid.setWidth(w->FGModel->Width());
            for (size_t s = 0; s < all.size(); ++s) {
                ownPage(all[s], true);
                std::vector<double> ms;
                for (int r = 0; r < runs; ++r) {
                    const qint64 before = r == 0 ? bytesReadSoFar() : 0;
                    QElapsedTimer t;
                    t.start();
                    all[s].fill();
                    ms.push_back(msOf(t));
                    if (r == 0)
                        results[s].bytes[at] = bytesReadSoFar() - before;
                }
                results[s].grid[at] = figureOf(ms, model.grid.Rows());
                check(all[s].name, "grid", model.grid);
                ownPage(all[s], false);
            }
        }
        // Through the view: the fill into the main window's grid, the fit
        // of its rows and columns, and the paint that shows it.
        for (size_t s = 0; s < all.size(); ++s) {
            ownPage(all[s], true);
            std::vector<double> ms;
            for (int r = 0; r < runs; ++r) {
                QCoreApplication::processEvents(); // nothing left over from the last sheet
                const int before = painted.paints;
                QElapsedTimer t;
                t.start();
                all[s].fill();
                QCoreApplication::processEvents();
                ms.push_back(msOf(t));
                if (painted.paints == before) {
                    std::fprintf(stderr, "sheet_fill: %s was not painted\n", all[s].name);
                    return 2;
                }
            }
            results[s].view[at] = figureOf(ms, w->FGModel->Rows());
            check(all[s].name, "view", *w->FGModel);
            ownPage(all[s], false);
        }
    }

    std::printf("\nms per 100 KB read (min / median / max); growth: the median per 100 KB at 5 MB over that at 100 KB\n");
    std::printf("%-24s %-23s %-23s %-23s %-23s %6s %15s %17s\n", "", "grid at 100 KB", "view at 100 KB",
                "grid at 5 MB", "view at 5 MB", "growth", "grid rows", "KB read");
    const auto growth = [&](size_t s) {
        const Result &r = results[s];
        return r.per100k(r.view[1], 1, &Figure::median) / qMax(1e-6, r.per100k(r.view[0], 0, &Figure::median));
    };
    const auto view100 = [&](size_t s) { return results[s].per100k(results[s].view[0], 0, &Figure::median); };
    const auto view5 = [&](size_t s) { return results[s].per100k(results[s].view[1], 1, &Figure::median); };
    long worst100 = -1, worst5 = -1, worstGrowth = -1, worstShort = -1;
    int over100 = 0, overGrowth = 0, shortSheets = 0, overShort = 0;
    for (size_t s = 0; s < all.size(); ++s) {
        const Result &r = results[s];
        if (r.isShort())
            continue;
        std::printf("%-24s", all[s].name);
        for (int at : {0, 1})
            for (const Figure *f : {&r.grid[at], &r.view[at]})
                std::printf(" %6.3f / %6.3f / %6.3f", r.per100k(*f, at, &Figure::min), r.per100k(*f, at, &Figure::median),
                            r.per100k(*f, at, &Figure::max));
        // A sheet whose rows do not grow with its page does not read the rows the page was grown by.
        std::printf(" %6.2f %7d / %-7d %7lld / %-7lld%s\n", growth(s), r.grid[0].rows, r.grid[1].rows,
                    r.bytes[0] / 1024, r.bytes[1] / 1024, r.grid[1].rows > r.grid[0].rows ? "" : "  (rows not grown)");
        worst100 = worst100 < 0 || view100(s) > view100(size_t(worst100)) ? long(s) : worst100;
        worst5 = worst5 < 0 || view5(s) > view5(size_t(worst5)) ? long(s) : worst5;
        worstGrowth = worstGrowth < 0 || growth(s) > growth(size_t(worstGrowth)) ? long(s) : worstGrowth;
        over100 += view100(s) > 1.5;
        overGrowth += growth(s) > 1.5;
    }
    std::printf("\nsheets whose pages could not be grown, ms a fill at the first size (min / median / max)\n");
    std::printf("%-24s %-23s %-23s %15s\n", "", "grid", "view", "bytes read");
    for (size_t s = 0; s < all.size(); ++s) {
        const Result &r = results[s];
        if (!r.isShort())
            continue;
        ++shortSheets;
        std::printf("%-24s", all[s].name);
        for (const Figure *f : {&r.grid[0], &r.view[0]})
            std::printf(" %6.3f / %6.3f / %6.3f", f->min, f->median, f->max);
        std::printf(" %15lld\n", r.bytes[0]);
        worstShort = worstShort < 0 || r.view[0].median > results[size_t(worstShort)].view[0].median ? long(s) : worstShort;
        overShort += r.view[0].median > 2.0;
    }
    const int grownSheets = int(all.size()) - shortSheets;
    const auto nameOf = [&](long s) { return s < 0 ? "" : all[size_t(s)].name; };
    std::printf("goal: every sheet through the view <= 1.50 ms per 100 KB read at 100 KB, and at 5 MB <= 1.5 x its figure at 100 KB;\n"
                "      a sheet whose page could not be grown <= 2.00 ms a fill\n"
                "  over 1.50 ms at 100 KB: %d of %d sheets; growing more than 1.5 x: %d; short sheets over 2 ms a fill: %d of %d\n",
                over100, grownSheets, overGrowth, overShort, shortSheets);
    std::printf("SUMMARY sheet_fill platform=%s sheets=%d worst_view_100k_ms=%.3f worst_100k=\"%s\" worst_view_5m_ms=%.3f "
                "worst_5m=\"%s\" worst_growth=%.2f worst_growth_sheet=\"%s\" over_100k=%d over_growth=%d goal_ms=1.50 "
                "goal_growth=1.50 short_sheets=%d worst_short_fill_ms=%.3f worst_short=\"%s\" over_short=%d "
                "goal_short_ms=2.00 no_data=%lld\n",
                qPrintable(bench::platformName()), grownSheets, worst100 < 0 ? 0.0 : view100(size_t(worst100)),
                nameOf(worst100), worst5 < 0 ? 0.0 : view5(size_t(worst5)), nameOf(worst5),
                worstGrowth < 0 ? 0.0 : growth(size_t(worstGrowth)), nameOf(worstGrowth), over100, overGrowth, shortSheets,
                worstShort < 0 ? 0.0 : results[size_t(worstShort)].view[0].median, nameOf(worstShort), overShort,
                qint64(noData.size()));
    std::fflush(stdout);
    if (!noData.isEmpty()) {
        std::fprintf(stderr, "sheet_fill: %lld figures were taken on a no-data message, not on a page read:\n",
                     qint64(noData.size()));
        for (const QString &n : noData)
            std::fprintf(stderr, "  %s\n", qPrintable(n));
        return 1;
    }
    return 0;
}
