/*
 * Turns a click on a navigation tree node into an action. TreeView1_NodeClick first stores the
 * node's index in NodeIndex and sorts the node by its key and picture. A stock node goes to
 * clickStock, which makes the stock current through the NavigationHost and draws its profile or
 * its price row. Other nodes, except portfolio symbols, go to clickLeaf, which looks the text up
 * in the sheet and link tables. Last, any node whose key is in keyActions runs that action. The
 * three tables are function-local statics, built on first use and only read after that.
 */
#include "navigation/NodeDispatcher.h"

#include "core/MainWindow.h"
#include "core/Portfolio.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "core/UpdateGuard.h"
#include "navigation/NodeTable.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Sleep.h"
#include "platform/TreeModel.h"
#include "navigation/TreeEvents.h"
#include "portfolio/PortfolioSheets.h"
#include "sheets/market/FundPages.h"
#include "sheets/market/IpoCalendars.h"
#include "sheets/market/SplitCalendars.h"
#include "sheets/market/UsIndices.h"
#include "sheets/market/WorldMarkets.h"
#include "sheets/market/MarketLists.h"
#include "sheets/market/IpoLists.h"
#include "sheets/market/PriceSheet.h"
#include "sheets/symbol/AnalystSheets.h"
#include "sheets/symbol/EarningsSheets.h"
#include "sheets/symbol/Profile.h"
#include "sheets/symbol/InsiderTrades.h"
#include "sheets/symbol/OptionChains.h"
#include "sheets/symbol/Statements.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "webqueries/LinkOpeners.h"
#include "webqueries/QueryWindows.h"

#include <QHash>

#include <functional>

// Set at the start of every click, before any action runs, so it names the clicked node even when
// a later step throws; resetNavigation puts it back to 1.
short NodeIndex = 1;

namespace {

using Fill = std::function<void()>;
using Opener = void (*)(short);

// A page leaf's action: opener is called with index, so "3 Months" runs OpenChartPage(1).
struct Link
{
    Opener opener;
    short index;
};

// The sheets under a stock, by leaf text; each is drawn for that stock.
const QHash<QString, Fill> &sheetLeaves()
{
    // Built once, on the first lookup. The key is the leaf's exact text, and case counts. Each
    // value is called with no arguments once the parent stock has been selected.
    static const QHash<QString, Fill> table = {
        {QStringLiteral("Annual Balance Sheet"), inMainGrid(FG_ABS)},
        {QStringLiteral("Annual Income Statement"), inMainGrid(FG_AIS)},
        {QStringLiteral("Earning Growth"), FG_EG},
        {QStringLiteral("Earning History"), FG_EH},
        {QStringLiteral("Earning Estimates"), FG_ER},
        {QStringLiteral("Consensus EPS Trend"), FG_EC},
        {QStringLiteral("Calls"), inMainGrid(FG_Calls)},
        {QStringLiteral("Puts"), inMainGrid(FG_Puts)},
        {QStringLiteral("Options"), inMainGrid(FG_Options)},
        {QStringLiteral("Insider Trade"), inMainGrid(FG_IT)},
        {QStringLiteral("Splits History"), inMainGrid(FG_Splits)},
        {QStringLiteral("Upgrades History"), inMainGrid(FG_UpgradeHistory)},
        {QStringLiteral("Downgrades History"), FG_DowngradeHistory},
        {QStringLiteral("Momentum Rating"), inMainGrid(FG_Momentum)},
        {QStringLiteral("Broker Reports"), inMainGrid(FG_BrokerReports)},
        {QStringLiteral("Profile"), inMainGrid(FG_Profile)},
        {QStringLiteral("Short Interest "), inMainGrid(FG_SI)},
        {QStringLiteral("Quarterly Reports"), inMainGrid(FG_QR)},
    };
    return table;
}

// The pages under a stock, by leaf text.
const QHash<QString, Link> &linkLeaves()
{
    // Filled by a lambda that runs only once, because the static is initialised only once.
    static const QHash<QString, Link> table = [] {
        QHash<QString, Link> t;
        // Puts each (text, index) pair under one opener. QHash::insert replaces an earlier entry,
        // so a text listed under two openers would keep only the later opener.
        const auto rows = [&t](Opener opener, std::initializer_list<std::pair<const char *, short>> leaves) {
            for (const auto &[text, index] : leaves)
                t.insert(QLatin1String(text), Link{opener, index});
        };
        // The chart indices skip 5: "Moving Avg." opens page 6 and "Interactive Chart" opens page
        // 8.
        rows(OpenChartPage, {{"1 Day", 0},
                             {"3 Months", 1},
                             {"1 Year", 2},
                             {"2 Years", 3},
                             {"5 Years", 4},
                             {"Moving Avg.", 6},
                             {"vs SP 500", 7},
                             {"Interactive Chart", 8}});
        // Each news leaf's index is its position in this list, from 0 to 14.
        rows(OpenNewsPage, {{"Yahoo News", 0},
                            {"Microsoft Investor", 1},
                            {"EDGAR Online", 2},
                            {"Smart Money Online", 3},
                            {"ZD Net", 4},
                            {"Ticker Wire", 5},
                            {"Money Central", 6},
                            {"CBS MarketWatch", 7},
                            {"Personal Finance", 8},
                            {"MorningStar", 9},
                            {"StockPoint", 10},
                            {"The Montlay Full", 11},
                            {"News Alert", 12},
                            {"Bloomberg", 13},
                            {"Reuters - MoneyNet", 14}});
        // Each ratio leaf's index is its position in the list, from 0 to 20.
        rows(OpenRatioChart, {{"Book Value", 0},
                              {"Common Equity", 1},
                              {"Current Assets", 2},
                              {"Current Liabilities", 3},
                              {"Debt/Equity Ratio", 4},
                              {"Depreciation", 5},
                              {"Dividends", 6},
                              {"Dividends Payout", 7},
                              {"EBIT", 8},
                              {"EPS", 9},
                              {"Long Term Debt", 10},
                              {"Interest Coverage Ratio", 11},
                              {"Net Income", 12},
                              {"P/E Ratio", 13},
                              {"Price/Book Ratio", 14},
                              {"Price/Sales Ratio", 15},
                              {"Profit Margin", 16},
                              {"Return on Equity", 17},
                              {"Return on Asset", 18},
                              {"Revenues", 19},
                              {"Shares Out", 20}});
        rows(OpenBoards, {{"StockTalk", 0}, {"Yahoo! Message Board", 1}});
        // Each industry-group leaf's index is its position in the list, from 0 to 7.
        rows(OpenIndustryGroup, {{"Graph", 0},
                                 {"List Of Stocks", 1},
                                 {"Short Term Technical Breakouts", 2},
                                 {"Intermediate Term Technical Breakouts", 3},
                                 {"Long Term Technical Breakouts", 4},
                                 {"Over/Under Valuation", 5},
                                 {"Insider Trading", 6},
                                 {"Composite Ranks", 7}});
        return t;
    }();
    return table;
}

// The second button is the default one. Any answer but Yes leaves the portfolio untouched. A
// failure from ClearPortfolio is passed to sayFailure under the same title.
void clearPortfolioAsked()
{
    const int answer = MsgBox(QStringLiteral("Do you really want to delete all portfolio information?"),
                              Msg::YesNo + Msg::Exclamation + Msg::DefaultButton2,
                              QStringLiteral("Delete Portfolio Information?"));
    if (answer != Msg::Yes)
        return;
    sayFailure(ClearPortfolio(), QStringLiteral("Delete Portfolio Information?"));
}

// The fixed nodes with an action, by key.
const QHash<QString, std::function<void()>> &keyActions()
{
    // Built once. Lookup uses the node's exact key. Inserts are made in order, so a fund key equal
    // to a key inserted later would be replaced by that later entry.
    static const QHash<QString, std::function<void()>> table = [] {
        QHash<QString, std::function<void()>> t;
        t.insert(QStringLiteral("PortClear"), clearPortfolioAsked);
        t.insert(QStringLiteral("PortDetail"), inMainGrid(FG_Portfolio_All));
        t.insert(QStringLiteral("PortLog"), inMainGrid(FG_PortfolioLog));
        t.insert(QStringLiteral("ipo_MB"), [] { OpenBoards(2); });
        // The market lists, by the chooser's index.
        const char *const lists[] = {"sup", "win", "los", "pg", "pl", "vg", "vl", "52h", "52l", "mas", "up",
                                     "down", "ci", "pg_N", "pl_N", "vg_N", "vl_N", "52h_N", "52l_N", "mas_N",
                                     "pg_A", "pl_A", "vg_A", "vl_A", "52h_A", "52l_A", "mas_A", "lmm",
                                     "lmm_N", "lmm_A"};
        // The chooser counts from 1, so "sup" runs ShowConsultation(1) and "lmm_A", the 30th
        // entry, runs ShowConsultation(30).
        for (short i = 0; i < short(std::size(lists)); ++i)
            t.insert(QLatin1String(lists[i]), [i] { ShowConsultation(short(i + 1)); });
        t.insert(QStringLiteral("US"), inMainGrid(FG_US));
        const char *const usSections[][2] = {{"US_DJ", "Dow Jones Averages"},
                                             {"US_NY", "New York Stock Exchange"},
                                             {"US_NQ", "Nasdaq"},
                                             {"US_SP", "Standard and Poor's"},
                                             {"US_OTHER", "Other U.S. Indices"},
                                             {"US_TS", "Treasury Securities (yield x10)"},
                                             {"US_COMM", "Commodities"}};
        // The section title is copied into a QString that the lambda owns. A click on "US_TS"
        // draws the whole US sheet and then moves to the row found for "Treasury Securities (yield
        // x10)".
        for (const auto &section : usSections) {
            const QString title = QLatin1String(section[1]);
            t.insert(QLatin1String(section[0]), [title] {
                FG_US(FillTarget::MainGrid);
                FG_FindRow(title);
            });
        }
        t.insert(QStringLiteral("W_Market"), inMainGrid(FG_WMarket));
        const char *const regions[][2] = {{"mkt_A", "Americas"}, {"mkt_AP", "Asia/Pacific"}, {"mkt_E", "Europe"},
                                          {"mkt_ME", "Africa/Middle East"}};
        // Works the same way as the US sections: the whole world-market sheet is drawn, then the
        // region's row is sought by its title.
        for (const auto &region : regions) {
            const QString title = QLatin1String(region[1]);
            t.insert(QLatin1String(region[0]), [title] {
                FG_WMarket(FillTarget::MainGrid);
                FG_FindRow(title);
            });
        }
        const char *const optionTables[] = {"OptSum_D", "OptSum_G", "OptSum_L"};
        // The three option summaries pass their position, 0 to 2, to FG_OptSum.
        for (short i = 0; i < 3; ++i)
            t.insert(QLatin1String(optionTables[i]), [i] { FG_OptSum(i); });
        // Adds one entry per fund key. The key is captured by value and is also the name FG_Funds
        // receives.
        for (const QString &key : fundKeys())
            t.insert(key, [key] { FG_Funds(key, FillTarget::MainGrid); });
        const char *const splits[] = {"SP_T", "SP_W", "SP_N", "SP_R", "SP_C"};
        for (short i = 0; i < 5; ++i)
            t.insert(QLatin1String(splits[i]), [i] { FG_SplitCal(i); });
        t.insert(QStringLiteral("ipo_reg"), inMainGrid(FG_IPO_Reg));
        t.insert(QStringLiteral("ipo_price"), inMainGrid(FG_IPO_Price));
        t.insert(QStringLiteral("ipo_Loss"), inMainGrid(FG_IPO_Loss));
        t.insert(QStringLiteral("ipo_gain"), inMainGrid(FG_IPO_Gain));
        t.insert(QStringLiteral("ipo_with"), inMainGrid(FG_IPO_With));
        t.insert(QStringLiteral("ipo_news"), inMainGrid(FG_IPO_News));
        t.insert(QStringLiteral("ipo_last"), inMainGrid(FG_IPO_Last));
        const char *const video[] = {"TVB_F", "TVB_B", "TVB_L", "TVB_S", "TVB_T", "TVF_U",
                                     "TVF_O", "TVF_B", "TVF_P", "TVIO",  "TVBBC"};
        // The video keys pass their position, 0 to 10, to PlayVideo; the audio keys below pass 0
        // to 16 to PlayAudio.
        for (short i = 0; i < short(std::size(video)); ++i)
            t.insert(QLatin1String(video[i]), [i] { PlayVideo(i); });
        const char *const audio[] = {"RB_F",  "RB_B",   "RB_L",  "RB_W",  "RB_M",    "RI_Reg",
                                     "RI_FC", "RI_MW",  "RI_TT", "RI_Mac", "RI_LR",  "RI_SR",
                                     "RadioI", "RadioLT", "RadioDR", "RadioAV", "RadioBBC"};
        for (short i = 0; i < short(std::size(audio)); ++i)
            t.insert(QLatin1String(audio[i]), [i] { PlayAudio(i); });
        return t;
    }();
    return table;
}

// Null when no main window exists, so callers must check for it.
FlexGrid *mainGrid()
{
    MainWindow *window = mainWindow();
    return window ? window->mainGrid() : nullptr;
}

// A stock node shows its stock's profile while a profile is shown, else
// its row in the price sheet. True when the click needs nothing more.
bool clickStock(const TreeModel &tree, int index, NavigationHost &host)
{
    // withSheet is false because this function draws the sheet itself.
    host.SelectSymbol(tree.Text(index), stockRecordOf(tree, index), false);
    // Under a profile, the profile is redrawn for the new stock. Returning false lets the
    // dispatcher go on to its later steps.
    if (CurType == QLatin1String("Profile")) {
        FG_Profile(FillTarget::MainGrid);
        return false;
    }
    // The price sheet is drawn only when some other sheet is showing.
    if (CurType != QLatin1String("Current"))
        FG_Current(FillTarget::MainGrid);
    FlexGrid *grid = mainGrid();
    // False when there is no grid or when no row shows the record. In that case the dispatcher
    // goes on to the set-root and key-action steps.
    return grid && selectPriceRow(*grid, selection().recordId());
}

// The pages under a stock. A symbol that reads like a page's text is no
// page: stock and portfolio nodes never get here.
void clickLeaf(const TreeModel &tree, int index, NavigationHost &host)
{
    const QString text = tree.Text(index);
    if (const auto sheet = sheetLeaves().constFind(text); sheet != sheetLeaves().constEnd()) {
        // The stock is the leaf's direct parent. If the parent is not a stock node, the record
        // passed is -1 and the host must find the stock from the parent's text.
        host.SelectSymbol(tree.Text(tree.Parent(index)), stockRecordOf(tree, tree.Parent(index)), false);
        (*sheet)();
        return;
    }
    // Both leaves use the nearest stock ancestor. With none, nothing is selected and the graph
    // shows whatever stock is current.
    if (text == QLatin1String("Technical Graphs") || text == QLatin1String("Charts")) {
        if (const int stock = stockNodeOf(tree, index))
            host.SelectSymbol(tree.Text(stock), stockRecordOf(tree, stock));
        if (text == QLatin1String("Charts")) {
            ShowBigChart();
            DoEvents();
        } else {
            ShowTechGraph();
        }
        return;
    }
    if (const auto link = linkLeaves().constFind(text); link != linkLeaves().constEnd()) {
        // The page is the one of the stock whose subtree holds the leaf.
        if (const int stock = stockNodeOf(tree, index))
            host.SelectSymbol(tree.Text(stock), stockRecordOf(tree, stock));
        link->opener(link->index);
    }
}

} // namespace

// Needs all three tests. A portfolio symbol's key "TID..." fails the prefix test, so it is never
// taken for a stock.
bool isStockNode(const TreeModel &tree, int index)
{
    return tree.isNode(index) && tree.Image(index) == StockNodeImage
           && tree.Key(index).startsWith(QLatin1String("ID"));
}

short stockRecordOf(const TreeModel &tree, int index)
{
    if (!isStockNode(tree, index))
        return -1;
    bool ok = false;
    // "ID17" gives 17 while SetSize is above 17. "IDx", a negative number or a number at or above
    // SetSize gives -1.
    const int record = tree.Key(index).mid(2).toInt(&ok);
    return ok && record >= 0 && record < SetSize ? short(record) : short(-1);
}

int stockNodeOf(const TreeModel &tree, int index)
{
    // Walks up through Parent until it leaves the tree. Returns the first stock node met, or 0 if
    // the walk finds none.
    for (int n = index; tree.isNode(n); n = tree.Parent(n))
        if (isStockNode(tree, n))
            return n;
    return 0;
}

bool selectPriceRow(FlexGrid &grid, RecordId record, bool scroll)
{
    // A record of 0 skips the loop and returns false. Rows before 2 are never matched.
    for (int r = 2; r < grid.Rows() && record; ++r) {
        if (grid.RowData(r) != qint64(record))
            continue;
        // Redraw stays off while the row and selection change, so the grid repaints once.
        grid.setRedraw(false);
        if (scroll)
            bringPriceRowIntoView(grid, r);
        grid.setRow(r);
        grid.setCol(0);
        grid.setRowSel(r);
        grid.setColSel(1);
        grid.setRedraw(true);
        return true;
    }
    return false;
}

void TreeView1_NodeClick(TreeModel &tree, int index, NavigationHost &host)
{
    if (!tree.isNode(index))
        return;
    try {
        // The index is stored before anything can throw, so NodeIndex is kept even when the action
        // fails.
        NodeIndex = short(index);
        const QString key = tree.Key(index);
        const bool portfolioSymbol = key.startsWith(QLatin1String("TID"));
        const bool stock = isStockNode(tree, index);
        // Only a stock shown in the price sheet, with its row found, ends the click here.
        if (stock && clickStock(tree, index, host))
            return;
        if (tree.Image(index) == SetRootImage)
            FG_Current(FillTarget::MainGrid);
        // Stock nodes and portfolio symbols skip the leaf tables, so a symbol that reads like a
        // page name never opens that page.
        if (!stock && !portfolioSymbol)
            clickLeaf(tree, index, host);
        if (portfolioSymbol)
            FG_Portfolio_Selected(tree.Text(index));
        // Runs for every kind of node after the steps above, including a stock node whose
        // clickStock returned false.
        if (const auto action = keyActions().constFind(key); action != keyActions().constEnd())
            (*action)();
    } catch (...) {
        // A failing step ends the click; the sheets report missing pages themselves.
    }
}

void resetNavigation()
{
    NodeIndex = 1;
}
