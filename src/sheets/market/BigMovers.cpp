#include "sheets/market/BigMovers.h"

#include "core/DataDir.h"
#include "core/SharedState.h"
#include "core/Sites.h"
#include "platform/ScreenPointer.h"
#include "sheets/DataSheet.h"
#include "text/CharScan.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int AddressColumn = 9;
constexpr QStringView Space = u"&nbsp;";

QList<Variant> headersOf(const QString &fileName)
{
    const QString set = fileName.left(4);
    const auto list = [](std::initializer_list<const char *> texts) {
        QList<Variant> out;
        for (const char *t : texts)
            out << QString::fromLatin1(t);
        return out;
    };
    if (set == QLatin1String("brMA"))
        return list({"Rank", "Company Name", "Symbol", "Volume", "50-Day Avg. Vol.", "Closing Price", "Price Change", "P/E Ratio"});
    if (set == QLatin1String("BrLM"))
        return list({"Rank", "Company Name", "Symbol", "Total Dollars Traded", "50-Day Avg. Vol.", "Closing Price",
                     "Price Change", "P/E Ratio"});
    if (set == QLatin1String("brPG") || set == QLatin1String("brPL"))
        return list({"Rank", "Company Name", "Symbol", "% Increase in Price", "Volume", "Closing Price", "Price Change",
                     "P/E Ratio"});
    if (set == QLatin1String("brVG") || set == QLatin1String("brVL"))
        return list({"Rank", "Company Name", "Symbol", "% Increase in Volume", "Volume", "Closing Price", "Price Change",
                     "P/E Ratio"});
    if (set == QLatin1String("br52"))
        return list({"Rank", "Company Name", "Symbol", "Closing price", "Price Change", "52-Week High", "52-Week Low",
                     "% Change in Volume"});
    return {};
}

// The table words lowered in the tags only: a company such as
// "TRANSOCEAN" keeps its letters.
const QList<std::pair<QString, QString>> &tableWords()
{
    static const QList<std::pair<QString, QString>> words{
        {QStringLiteral("TABLE"), QStringLiteral("table")}, {QStringLiteral("Table"), QStringLiteral("table")},
        {QStringLiteral("TR"), QStringLiteral("tr")},       {QStringLiteral("Tr"), QStringLiteral("tr")},
        {QStringLiteral("TD"), QStringLiteral("td")},       {QStringLiteral("Td"), QStringLiteral("td")},
        {QStringLiteral("TH"), QStringLiteral("td")},       {QStringLiteral("Th"), QStringLiteral("td")}};
    return words;
}

// The page's clean-up: nested tables turned into further cells, the
// spacer rows and "&#187;" dropped.
QString cleaned(QString page)
{
    removeAll(page, u"\t");
    page = ReplaceInTags(std::move(page), tableWords());
    return replaceAll(std::move(page), {{QStringLiteral("&#187;"), QString()},
                                        {QStringLiteral("</tr></table>"), QString()},
                                        {QStringLiteral("<table cellpadding=0 cellspacing=0 border=0><tr>"),
                                         QStringLiteral("</td>")},
                                        {QStringLiteral("<tr WIDtd=\"100%\"><td COLSPAN=\"9\" BGCOLOR=\"#FFFFFF\"><IMG "
                                                        "SRC=\"/images/trans.gif\" WIDtd=1 HEIGHT=1></td></tr>"),
                                         QString()}});
}

constexpr QStringView Marker = u"<BR>Ratio";
constexpr QStringView End = u"Show";

// The table text starts with one of these: as the page wrote it (its tags'
// table words in any of the writings the clean-up lowers), or cleaned.
constexpr QChar AsWritten = u'w';
constexpr QChar Cleaned = u'c';

bool isTr(const char16_t *t, bool anyWriting)
{
    return (t[0] == u't' && t[1] == u'r') || (anyWriting && t[0] == u'T' && (t[1] == u'R' || t[1] == u'r'));
}
bool isTable(const char16_t *t)
{
    return QStringView(t, 5) == u"table" || QStringView(t, 5) == u"TABLE" || QStringView(t, 5) == u"Table";
}

bool startsWithAt(QStringView text, qsizetype at, QStringView what)
{
    return at >= 0 && text.sliced(at).startsWith(what);
}

// Where the first "Show" from `start` on stands, where the clean-up leaves
// the part of the text from `start` up to it as the page wrote it, but for
// its tags' table words: no tab, no "&#187;", and none of the tag runs it
// drops or turns into a cell end (none of those holds an "S", so none
// reaches across "Show"). Each is found by a letter it holds that the
// lowering cannot have made: "#" in "&#187;" and in the spacer row's colour,
// "b" or "B" in its "table"; "Show" by its "S", in the same search. -1 where
// there is no "Show" or the part is not plain.
qsizetype plainPartEnd(QStringView text, qsizetype start)
{
    const char16_t *t = text.utf16();
    const qsizetype n = text.size();
    static constexpr char16_t marks[] = {u'\t', u'#', u'b', u'B', u'S'};
    const AnyLetterScan scan(marks, 5);
    const auto next = [&](qsizetype i) { return scan.in(t, i, n); };
    const auto standsAt = [&](qsizetype at, QStringView what) { return at >= start && startsWithAt(text, at, what); };
    for (qsizetype i = next(start); i >= 0; i = next(i + 1)) {
        if (t[i] == u'S') {
            if (standsAt(i, End))
                return i;
            continue;
        }
        if (t[i] == u'\t' || standsAt(i - 1, u"&#187;") || standsAt(i - 9, u"BGCOLOR=\"#FFFFFF\"><IMG SRC=\"/images/"))
            return -1;
        // "<table cellpadding=0 cellspacing=0 border=0><tr>" and
        // "</tr></table>" as the lowering reads them.
        const qsizetype at = i - 3;
        if (t[i] == u'#' || at < start || i + 3 > n || !isTable(t + at + 1))
            continue;
        if (t[at] == u'<' && standsAt(at + 6, u" cellpadding=0 cellspacing=0 border=0><"))
            return -1;
        if (at - 6 >= start && i + 4 <= n && t[i + 3] == u'>' && t[at] == u'/' && t[at - 1] == u'<' && t[at - 2] == u'>'
            && isTr(t + at - 4, true) && t[at - 5] == u'/' && t[at - 6] == u'<')
            return -1;
    }
    return -1;
}

// The ranking rows: from the last header cell up to the "Show next" link
// of the cleaned page. Where the clean-up provably changes nothing but the
// tags' table words between the marker and "Show", and the text before the
// marker cleans into none, that part as the page wrote it, in the page's
// own buffer (the lowering neither makes nor breaks a marker or "Show", and
// no clean-up step reaches across either); else the whole page cleaned and
// cut.
QString rankingTable(QString page)
{
    const qsizetype start = findText(page, Marker);
    const qsizetype stop = start < 1 ? -1 : plainPartEnd(page, start);
    if (stop >= 0 && findText(cleaned(page.left(start)), Marker) < 0) {
        page.truncate(stop);
        page.remove(0, start - 1);
        page[0] = AsWritten;
        return page;
    }
    return Cleaned + cutFrom(cleaned(std::move(page)), Marker.toString(), End.toString());
}

// Whether the cell holds "<A href=" in any letter case: each "<" compared
// with it, which reads far fewer letters than a search without case.
bool holdsLink(QStringView cell)
{
    static const QLatin1String link("<A href=");
    const char16_t *in = cell.utf16();
    const qsizetype n = cell.size();
    for (qsizetype i = scanFor(in, 0, n, u'<'); i >= 0 && i + link.size() <= n; i = scanFor(in, i + 1, n, u'<')) {
        if (cell[i + 1] != u'A' && cell[i + 1] != u'a')
            continue;
        const char16_t *t = cell.utf16() + i;
        if (t[2] == u' ' && (t[3] | 0x20) == u'h' && (t[4] | 0x20) == u'r' && (t[5] | 0x20) == u'e'
            && (t[6] | 0x20) == u'f' && t[7] == u'=')
            return true;
        if (cell.sliced(i, link.size()).compare(link, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An address of the site's own pages made whole; root is the chart site's
// address, looked up once per sheet.
QString absolute(QStringView link, QString &root)
{
    // Compared letter by letter: the library's comparison costs more to
    // start than the few letters.
    const auto startsWith = [&](std::u16string_view what) {
        return link.size() >= qsizetype(what.size()) && std::u16string_view(link.utf16(), what.size()) == what;
    };
    if (link.isEmpty() || startsWith(u"http://") || startsWith(u"https://"))
        return link.toString();
    if (root.isNull())
        root = QStringLiteral("http://") + siteHost(Site::ChartSite); // as siteUrl makes it
    const bool slash = link.front() == u'/';
    QString address(root.size() + (slash ? 0 : 1) + link.size(), Qt::Uninitialized);
    QChar *out = std::copy(root.cbegin(), root.cend(), address.data());
    if (!slash)
        *out++ = u'/';
    std::copy(link.cbegin(), link.cend(), out);
    return address;
}

// The company's address from its cell: its link's target as the cleaned
// cell reads it, "&amp;" as "&". The target as the page wrote it serves
// where the cell holds no "&amp;" and the target no blank (whose writings
// of "A href" LinkTarget rewrites) and no "T" (every table word the
// clean-up lowers starts with one); else the cell is cleaned first.
QString addressOf(QStringView cell, bool asWritten, QString &root)
{
    if (findText(cell, u"&amp;") < 0) {
        const QStringView target = linkTargetIn(cell);
        const auto holds = [&](char16_t c) { return scanFor(target.utf16(), 0, target.size(), c) >= 0; };
        if (!holds(u' ') && !(asWritten && holds(u'T')))
            return absolute(target.trimmed(), root);
    }
    QString linked = cell.toString();
    if (asWritten)
        linked = ReplaceInTags(std::move(linked), tableWords());
    linked.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return absolute(QStringView(LinkTarget(linked)).trimmed(), root);
}

// A cell's text as the list shows it: its "&nbsp;"s taken out once it is
// trimmed. A text without a "&" is shown as it stands; another is made in
// `made`, which holds it while the view is used.
QStringView shownText(QStringView cellText, QStringList &made)
{
    if (scanFor(cellText.utf16(), 0, cellText.size(), u'&') < 0)
        return cellText;
    QString text = cellText.toString();
    for (qsizetype i = findText(text, Space); i >= 0; i = findText(text, Space, i))
        text.remove(i, Space.size());
    made.append(std::move(text));
    return made.constLast();
}

// Each ranking row one grid row: its non-empty cells in order (an empty
// cell moves the rest one column left), the company's address kept in the
// hidden column and its cell drawn as a link. A row without its end tag
// (the table's last, when the page closed it with its table) ends the list;
// a cell without its end tag fails the page. The table as the page wrote
// it is read with its table words in every writing the clean-up lowers.
void rankingRows(FlexGrid &grid, const SheetSpec &decl, const QString &tableText)
{
    if (tableText.isEmpty())
        return;
    const bool asWritten = tableText.front() == AsWritten;
    TableWalk rows(QStringView(tableText).sliced(1), asWritten ? TableWords::AnyCaseWithHeadings : TableWords::AsWritten);
    QString root;
    QVarLengthArray<QStringView, 16> parts;
    QStringList made; // the row's texts that are not the page's own
    while (rows.nextRow()) {
        QString address;
        for (qsizetype i = 0; i < rows.cellCount(); ++i) {
            if (const QStringView text = shownText(rows.cellText(i), made); !text.isEmpty())
                parts.append(text);
            const QStringView html = rows.cellHtml(i);
            if (address.isEmpty() && holdsLink(html))
                address = addressOf(html, asWritten, root);
        }
        if (rows.unclosedCell())
            vb::raise(vb::InvalidCall);
        grid.AddItemParts(parts);
        parts.clear();
        made.clear();
        if (!address.isEmpty()) {
            SheetWalk walk{decl, grid, grid.Rows() - 1, 0};
            walk.write(AddressColumn, address);
            walk.linkLook(1);
        }
    }
}

} // namespace

QString bigMoversTitle(const QString &fileName)
{
    static const char *const kinds[][2] = {
        {"PG", "Largest % Gain in Price"}, {"PL", "Largest % Loss in Price"},   {"VG", "Largest % Gain in Volume"},
        {"VL", "Largest % Loss in Volume"}, {"52-WPH", "New 52-Week Price High"}, {"52-WPL", "New 52-Week Price Lows"},
        {"MAS", "Most Active Stocks"},      {"LMM", "Largest Money Movers "},
    };
    static const char *const exchanges[][2] = {{"Q", "NASDAQ"}, {"N", "NYSE"}, {"A", "AMEX"}};
    for (const auto &kind : kinds)
        for (const auto &exchange : exchanges) {
            const QString name = QStringLiteral("br%1_%2.Sh").arg(QLatin1String(kind[0]), QLatin1String(exchange[0]));
            if (name.compare(fileName, Qt::CaseInsensitive) == 0)
                return QStringLiteral("%1 (%2)").arg(QLatin1String(kind[1]), QLatin1String(exchange[1]));
        }
    return QString();
}

void ShowBigMovers(const QString &fileName)
{
    HourglassPointer hourglass;
    selection().showSheet(QStringLiteral("BR"));
    Pares_BR(fileName, bigMoversTitle(fileName));
}

void Pares_BR(const QString &FileName, const QString &Caption)
{
    SheetSpec s;
    s.key = QStringLiteral("BR");
    s.cachePath = DataDir + QStringLiteral("/Cache/DataSheet/") + FileName;
    s.noDataText = QStringLiteral("No data for: ") + Caption;
    s.cut = rankingTable;
    s.rows = 2;
    s.cols = AddressColumn + 1;
    s.walk = rankingRows;
    s.aligns = {4, 1, 1, 7, 7, 7, 7, 7};
    s.centredHeaders = {0, 1, 2, 3, 4, 5, 6, 7};
    s.title.text = Caption;
    s.title.col = 1;
    s.title.backColor = 0xFFFFFF;
    s.rowHeights = {{0, 2}, {1, 2}, {2, 1}, {-1, 0}, {-2, 0}};
    s.widths = {4, 22, 10, 12, 12, 12, 12, 12, 0, 0};
    s.headers = headersOf(FileName);
    s.onBadPage = SheetFailure::NoData;
    FillSheet(s, FillTarget::MainGrid);
}
