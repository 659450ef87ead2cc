#include "SheetPages.h"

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

#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "platform/PathResolver.h"

#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>

#include <cctype>
#include <random>

namespace bench {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether a character beside a number leaves it a number of its own: no
// letter or digit, nor the marks of a date, a time or a fraction
// ("12/31/2003", "9:30", "1-1/2", "2003-12-31"), nor of a character
// written by its number ("&#160;").
bool parts(char c)
{
    return !std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != ':' && c != '.' && c != '-' && c != '#';
}

// Whether the number at `at` is a day or a year of a date written out
// ("Dec 31, 2003", "March 2004"): a month's name before it, or four digits
// from 1900 to 2099.
bool inDate(const QByteArray &text, qsizetype at, qsizetype end)
{
    if (end - at == 4 && (text.mid(at, 2) == "19" || text.mid(at, 2) == "20"))
        return true;
    qsizetype word = at;
    while (word > 0 && text[word - 1] == ' ')
        --word;
    qsizetype start = word;
    while (start > 0 && std::isalpha(static_cast<unsigned char>(text[start - 1])))
        --start;
    static const QByteArray months = "jan feb mar apr may jun jul aug sep oct nov dec";
    return word - start >= 3 && months.contains(text.mid(start, 3).toLower());
}

// The numbers in a copy's text (not in its tags: links, widths) varied,
// each keeping its sign, grouping, decimal point and number of digits:
// each digit drawn anew, the first never made 0 nor taken from 0 (so
// "0.25" stays below 1 and "1,234" keeps its four digits). In the fields
// of a comma-separated line the commas part the numbers. A number run into
// letters or the marks of dates and times ("Q3", "12/31/2003", "9:30",
// "1.5B"), and the days and years of dates written out, stay as they are.
void varyFigures(QByteArray &copy, std::mt19937 &random, bool fields)
{
    std::uniform_int_distribution<int> any(0, 9), nonZero(1, 9);
    const qsizetype n = copy.size();
    bool inTag = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = copy[i];
        if (!fields && (c == '<' || c == '>'))
            inTag = c == '<';
        const char before = i > 0 ? copy[i - 1] : ' ';
        const bool sign = before == '-' && (i < 2 || parts(copy[i - 2]));
        if (inTag || !isDigit(c) || !(parts(before) || sign))
            continue;
        // Digits, commas between groups of three, one decimal point.
        qsizetype end = i;
        bool point = false, grouped = true;
        for (int group = 0; end < n; ++end) {
            const char d = copy[end];
            const bool digitNext = end + 1 < n && isDigit(copy[end + 1]);
            if (isDigit(d)) {
                ++group;
            } else if (d == ',' && !fields && !point && digitNext) {
                grouped = grouped && (group == 3 || (end - i == group && group <= 3));
                group = 0;
            } else if (d == '.' && !point && digitNext) {
                point = true;
            } else {
                break;
            }
        }
        if (grouped && (end == n || parts(copy[end]) || copy[end] == '.') && !inDate(copy, i, end)) {
            for (qsizetype k = i; k < end; ++k)
                if (isDigit(copy[k]))
                    copy[k] = k == i ? (copy[k] == '0' ? '0' : char('0' + nonZero(random))) : char('0' + any(random));
        }
        i = end;
    }
}

// The page with copies of page[row, end) set after it up to about
// `bytes`, each copy's numbers varied unless the rows are identical.
QByteArray repeated(const QByteArray &page, qsizetype row, qsizetype end, qsizetype bytes, GrownRows kind, bool fields)
{
    const QByteArray copy = page.mid(row, end - row);
    if (copy.isEmpty())
        return QByteArray();
    // The same pages for every run and build.
    std::mt19937 random(20240517);
    QByteArray out;
    out.reserve(bytes + copy.size());
    out += page.left(end);
    while (out.size() + (page.size() - end) < bytes) {
        if (kind == GrownRows::Identical) {
            out += copy;
            continue;
        }
        QByteArray varied = copy;
        varyFigures(varied, random, fields);
        out += varied;
    }
    out += page.mid(end);
    return out;
}

// A comma-separated page grown by copies of its middle data line.
QByteArray grownLines(const QByteArray &page, qsizetype bytes, GrownRows kind)
{
    std::vector<std::pair<qsizetype, qsizetype>> lines; // start, end past its CR LF
    int most = 0;
    for (qsizetype at = 0; at < page.size();) {
        qsizetype end = page.indexOf("\r\n", at);
        if (end < 0)
            break;
        end += 2;
        const int fields = int(page.mid(at, end - at).count(','));
        most = qMax(most, fields);
        lines.push_back({at, end});
        at = end;
    }
    std::vector<std::pair<qsizetype, qsizetype>> data;
    for (const auto &l : lines)
        if (most >= 6 && page.mid(l.first, l.second - l.first).count(',') == most)
            data.push_back(l);
    if (data.size() < 3) // the heading and two lines at least
        return QByteArray();
    const auto [row, end] = data[data.size() / 2];
    return repeated(page, row, end, bytes, kind, true);
}

} // namespace

QByteArray grown(const QByteArray &page, qsizetype bytes, const QByteArray &after, GrownRows kind)
{
    const QByteArray lower = page.toLower();
    if (after.isEmpty() && !lower.contains("<table") && !lower.contains("<html"))
        return grownLines(page, bytes, kind);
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
    return repeated(page, row, end, bytes, kind, false);
}

namespace {

// The analyst actions' page holds three sheets' tables.
const char *const ActionsPage = "UpDown.Sh";
const char *const ActionHeadings[] = {"<big><b>Upgrades</b></big>", "<big><b>Downgrades</b></big>",
                                      "<big><b>Coverage Initiated</b></big>"};

} // namespace

QHash<QString, QByteArray> cachedPages()
{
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
    return pages;
}

std::vector<Sheet> sheets()
{
    std::vector<Sheet> s = {
        {"Annual Balance Sheet", inMainGrid(FG_ABS)},
        {"Annual Income Statement", inMainGrid(FG_AIS)},
        {"Earning Growth", FG_EG},
        {"Earning History", FG_EH},
        {"Earning Estimates", FG_ER},
        {"Consensus EPS Trend", FG_EC},
        {"Calls", inMainGrid(FG_Calls)},
        {"Puts", inMainGrid(FG_Puts)},
        {"Options", inMainGrid(FG_Options)},
        {"Insider Trade", inMainGrid(FG_IT)},
        {"Splits History", inMainGrid(FG_Splits)},
        {"Upgrades History", inMainGrid(FG_UpgradeHistory)},
        {"Downgrades History", FG_DowngradeHistory},
        {"Momentum Rating", inMainGrid(FG_Momentum)},
        {"Broker Reports", inMainGrid(FG_BrokerReports)},
        {"Profile", inMainGrid(FG_Profile)},
        {"Short Interest", inMainGrid(FG_SI)},
        {"Quarterly Reports", inMainGrid(FG_QR)},
        {"Upgrades", inMainGrid(FG_Upgrades), ActionsPage, ActionHeadings[0]},
        {"Downgrades", inMainGrid(FG_Downgrades), ActionsPage, ActionHeadings[1]},
        {"Coverage", inMainGrid(FG_Coverage), ActionsPage, ActionHeadings[2]},
        {"U.S. Markets", inMainGrid(FG_US)},
        {"World Markets", inMainGrid(FG_WMarket)},
        {"IPO Registrations", inMainGrid(FG_IPO_Reg)},
        {"IPO Pricings", inMainGrid(FG_IPO_Price)},
        {"IPO Losers", inMainGrid(FG_IPO_Loss)},
        {"IPO Gainers", inMainGrid(FG_IPO_Gain)},
        {"IPO Withdrawals", inMainGrid(FG_IPO_With)},
        {"IPO News", inMainGrid(FG_IPO_News)},
        {"IPO Latest", inMainGrid(FG_IPO_Last)},
        {"Funds (growth)", [] { FG_Funds(QStringLiteral("F_Growth"), FillTarget::MainGrid); }},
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

bool CachedSheets::start()
{
    m_profile.createProgramKey();
    SaveSetting(QStringLiteral("RunOnce"), 1);
    if (!m_site.start())
        return false;
    setAllSiteHosts(m_site.host());
    fillSet({stock(), QStringLiteral("IBM"), QStringLiteral("BOLT")});
    m_view.emplace();
    m_view->run();
    return true;
}

} // namespace bench
