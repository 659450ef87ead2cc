/*
 * Shared building blocks of the HTML reports: where cached pages are read and reports written,
 * text search and cutting by 1-based positions, walking a table's rows and cells through
 * TableWalk, and a page's head and closing lines. A report builds its page as head() followed by
 * its rows and footer(), then hands it to publish(), which writes the file, installs the report
 * pictures and opens it. The time in each footer comes from reportClock, which a function set by
 * setReportClock replaces. TableHead leaves its CENTER and TABLE open for footer to close.
 */
#include "reports/ReportFrame.h"
#include "reports/ReportPictures.h"

#include "core/DataDir.h"
#include "core/Sites.h"
#include "text/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "platform/Sleep.h"
#include "platform/UrlOpener.h"
#include "reports/OutsideText.h"
#include "reports/Reports.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace {
std::function<QDateTime()> &clockHook()
{
    // Empty until setReportClock is called; one hook shared by every caller.
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime reportClock()
{
    return clockHook() ? clockHook()() : QDateTime::currentDateTime();
}

void setReportClock(std::function<QDateTime()> clock)
{
    // An empty function brings back the real clock.
    clockHook() = std::move(clock);
}

namespace report {

QString cachedPage(const QString &name)
{
    return ReadFile(DataDir + QStringLiteral("\\Cache\\DataSheet\\") + name);
}

// busy, declared first, already shows the hourglass before the page is read; DoEvents then lets
// pending events run.
SymbolPage::SymbolPage(const QString &symbol, const QString &suffix) : skip(symbol.isEmpty())
{
    if (skip)
        return;
    page = cachedPage(symbol + suffix);
    DoEvents();
}

QString reportPath(const QString &relative)
{
    return DataDir + QStringLiteral("\\Cache\\Reports\\") + relative;
}

QString replaced(QString text, const Replacements &steps)
{
    // An empty from is skipped, not replaced; steps run in order, so a later step sees what the
    // earlier ones wrote.
    for (const auto &[from, to] : steps)
        if (!from.isEmpty())
            text.replace(from, to, Qt::CaseSensitive);
    return text;
}

QString tabsAndTags(const QString &text, const Replacements &tagSteps)
{
    return ReplaceInTags(QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')), tagSteps);
}

qsizetype find(const QString &text, const QString &what, qsizetype start)
{
    // Example: find("abcabc", "c", 4) searches from index 3, finds index 5 and returns 6; a start
    // equal to the size still searches the last character.
    if (start < 1 || start > text.size())
        return 0;
    const qsizetype at = text.indexOf(what, start - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : at + 1;
}

QString piece(const QString &text, qsizetype from, qsizetype to)
{
    // Example: piece("abcdef", 2, 4) is mid(1, 2), "bc"; from equal to to gives "".
    if (from < 1 || to < from)
        return QString();
    return text.mid(from - 1, to - from);
}

QString tableAfter(const QString &text, const QString &anchor)
{
    const qsizetype at = find(text, anchor);
    // Each search starts at the previous hit, not after it, and the result begins with "<table".
    const qsizetype open = at ? find(text, QStringLiteral("<table"), at) : 0;
    const qsizetype close = open ? find(text, QStringLiteral("</table>"), open) : 0;
    return close ? piece(text, open, close) : QString();
}

QString partOrWhole(const QString &text, const QString &start, const QString &end)
{
    const qsizetype from = find(text, start);
    // An end equal to start is found at from itself, so the result is empty, not the whole text.
    const qsizetype to = from ? find(text, end, from) : 0;
    return to ? piece(text, from, to) : text;
}

void forEachRow(QStringView table, const std::function<void(const TableWalk &row)> &f)
{
    TableWalk rows(table, TableWords::AsWritten);
    while (rows.nextRow())
        f(rows);
}

void forEachCell(const TableWalk &row, const std::function<void(const QString &text)> &f)
{
    for (qsizetype i = 0; i < row.cellCount(); ++i)
        f(row.cellString(i));
}

void forEachCell(QStringView text, const std::function<void(const QString &text)> &f, bool trim, TableWords words)
{
    // The OneRow scope and a single nextRow read the whole text as one row.
    TableWalk cells(text, words, TableWalk::Scope::OneRow);
    cells.nextRow();
    for (qsizetype i = 0; i < cells.cellCount(); ++i)
        f(trim ? cells.cellString(i) : cells.untrimmedCellText(i).toString());
}

QString stamp()
{
    const QDateTime now = reportClock();
    const QLocale locale;
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::ShortFormat);
}

QString pageEnd()
{
    return QStringLiteral("<P><CENTER><FONT SIZE=\"-1\">Written by Brindlewick on ") + stamp() +
           QStringLiteral("</FONT></CENTER>") + LB + QStringLiteral("</BODY></HTML>");
}

QString footer()
{
    return QStringLiteral("</TABLE></CENTER>") + LB + pageEnd();
}

QString head(const QString &bgColor, const QString &title, const QString &subTitle, const QStringList &table)
{
    // table holds border, spacing, padding, width and height in that order; value() gives "" for a
    // missing entry and TableHead leaves empty ones out, so a four-entry list writes no HEIGHT.
    // The title is escaped, the subtitle is not.
    return Reports::PageHead(bgColor, asText(title), subTitle) +
           Reports::TableHead(table.value(0), table.value(1), table.value(2), table.value(3), table.value(4));
}

bool publish(const QString &path, const QString &page)
{
    const QString file = resolvePath(path);
    DoEvents();
    // A failing mkpath skips the save by short-circuit; either failure ends in the message below.
    const bool written = QDir().mkpath(QFileInfo(file).absolutePath()) && saveLatin1File(file, page + LB);
    DoEvents();
    if (!written) {
        MsgBox(QStringLiteral("The report could not be written to ") + QDir::toNativeSeparators(file) +
                   QStringLiteral(".") + LB + QStringLiteral("Check that the folder can be written to and try again."),
               Msg::OKOnly + Msg::Exclamation, QStringLiteral("Reports"));
        return false;
    }
    // Pictures are installed only after a successful write, and before the page is opened.
    InstallReportPictures();
    openExternalUrl(QUrl::fromLocalFile(file), resolvePath(DataDir));
    DoEvents();
    return true;
}

QString optionCode(const QString &name)
{
    const qsizetype open = name.indexOf(QLatin1Char('('));
    const qsizetype close = open >= 0 ? name.indexOf(QLatin1Char(')'), open) : -1;
    // Example: "ABC Jan 50 (ABC AJ)" gives "ABC AJ"; "()" gives ""; a ")" only before the "("
    // gives "".
    return close > open ? name.mid(open + 1, close - open - 1).trimmed() : QString();
}

QString optionAddress(const QString &text)
{
    // The code is joined unescaped into the query, then the whole address is escaped at once.
    return plainText(QStringLiteral("http://") + siteHost(Site::OptionsExchange) + QStringLiteral("/cgi-bin/cboeget.exe?TICKER=") +
                     optionCode(text));
}

QString shortInterestText(const QString &page)
{
    // Only the listed spellings are mapped; any other, such as "Table", stays as written.
    return ReplaceInTags(page, {{QStringLiteral("TR"), QStringLiteral("tr")},
                           {QStringLiteral("Tr"), QStringLiteral("tr")},
                           {QStringLiteral("TD"), QStringLiteral("td")},
                           {QStringLiteral("Td"), QStringLiteral("td")},
                           {QStringLiteral("Th"), QStringLiteral("th")},
                           {QStringLiteral("TABLE"), QStringLiteral("table")}});
}

QString filingLink(const QString &value)
{
    // Example: "/f.htm"Form 4 links Form 4 to /f.htm; the text is everything after the second
    // quote.
    const qsizetype q1 = value.indexOf(QLatin1Char('"'));
    const qsizetype q2 = q1 >= 0 ? value.indexOf(QLatin1Char('"'), q1 + 1) : -1;
    if (q2 < 0)
        return value;
    const QString text = value.mid(q2 + 1);
    const std::optional<QString> address = linkAddress(value.mid(q1 + 1, q2 - q1 - 1));
    return address ? QStringLiteral("<A HREF=\"") + *address + QStringLiteral("\">") + text + QStringLiteral("</a>") : text;
}

QString insiderNameCell(const QString &path, const QString &name)
{
    // The address goes through linkAddress, so a path that makes no web address leaves the name
    // unlinked.
    const std::optional<QString> address =
        linkAddress(QStringLiteral("http://") + siteHost(Site::FinancePortal) + QLatin1Char('/') + path);
    const QString small = QStringLiteral("<small>") + name + QStringLiteral("<small>");
    return QStringLiteral("<TD ALIGN=\"LEFT\">") +
           (address ? QStringLiteral("<a href=\"") + *address + QStringLiteral("\">") + small + QStringLiteral("</a>") : small) +
           QStringLiteral("</Font></td>");
}

QStringList insiderHeadings()
{
    QStringList headings;
    // Each heading is a centred cell of the given width with a rule under its text.
    for (const auto &[width, text] : {std::pair{"13%", "Date"}, {"20%", "Name"}, {"15%", "Action"}, {"13%", "Shares"},
                                      {"13%", "Type"}, {"15%", "Price"}, {"15%", "Value Int"}})
        headings << QStringLiteral("<TH ALIGN=\"CENTER\" WIDTH=\"") + QLatin1String(width) + QStringLiteral("\">") +
                        QLatin1String(text) + QStringLiteral("<HR></th>");
    return headings;
}

QString earningsRows(const QString &values, int rows, int perRow, bool labelsFirst,
                     const std::function<QString(const QString &)> &labelCell,
                     const std::function<QString(const QString &)> &valueCell, QStringList labels)
{
    labels.resize(rows);
    QStringList cells(rows);
    // k counts only non-empty values, and with trim off a value of blanks alone counts. Example:
    // rows 2, perRow 3, labelsFirst, values L1 L2 a b c d e f g: L1 and L2 label the rows, a c e
    // fill row 0, b d f row 1, and g, at k 8 = limit, is dropped.
    const int first = labelsFirst ? rows : 0;
    const int limit = first + rows * perRow;
    int k = 0;
    forEachCell(values, [&](const QString &text) {
        if (labelsFirst)
            DoEvents();
        if (text.isEmpty())
            return;
        if (k < first)
            labels[k] = labelCell(text);
        else if (k < limit)
            cells[(k - first) % rows] += valueCell(text);
        ++k;
    }, false);
    QString out;
    for (int r = 0; r < rows; ++r)
        out += (r == 0 ? QStringLiteral("<tr>") : QStringLiteral("</tr><tr>")) + labels[r] + cells[r];
    return out + QStringLiteral("</tr>") + LB;
}

} // namespace report

QString Reports::PageHead(const QString &BgColor, const QString &Title, const QString &SubTitle)
{
    using report::LB;
    QString s = QStringLiteral("<HTML>") + LB + QStringLiteral("<HEAD>") + LB +
                QStringLiteral("<TITLE>Brindlewick</TITLE></HEAD>") + LB + QStringLiteral("<BODY");
    // BGCOLOR is written only for a non-empty colour.
    if (!BgColor.isEmpty())
        s += QStringLiteral(" BGCOLOR=\"") + BgColor + QStringLiteral("\" ");
    s += QStringLiteral(">") + LB;
    // Title and SubTitle are inserted as given, unescaped.
    s += QStringLiteral("<P><CENTER><FONT SIZE=\"+1\" FACE=\"Times New Roman\"><H2>") + Title + QStringLiteral("</H2>") + LB;
    s += QStringLiteral("<U><B>") + SubTitle + QStringLiteral("</B></U></FONT></CENTER>");
    return s;
}

QString Reports::TableHead(const QString &Border, const QString &CellSpacing, const QString &CellPadding,
                           const QString &Width, const QString &Height)
{
    QString s = QStringLiteral("<P><CENTER><TABLE ");
    const std::pair<const char *, const QString *> attributes[] = {
        {"BORDER", &Border}, {"CELLSPACING", &CellSpacing}, {"CELLPADDING", &CellPadding},
        {"WIDTH", &Width},   {"HEIGHT", &Height}};
    // Attributes go in fixed order, an empty one left out; Border "1" alone gives
    // <P><CENTER><TABLE  BORDER="1" > and a line break.
    for (const auto &[name, value] : attributes)
        if (!value->isEmpty())
            s += QStringLiteral(" ") + QLatin1String(name) + QStringLiteral("=\"") + *value + QStringLiteral("\" ");
    return s + QStringLiteral(">") + report::LB;
}
