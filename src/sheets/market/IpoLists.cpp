#include "sheets/market/IpoLists.h"
#include "transport/UpdateRun.h"

#include "core/DataDir.h"
#include "core/GridMessage.h"
#include "core/Sites.h"
#include "sheets/DataSheet.h"
#include "sheets/SheetFetch.h"
#include "sheets/market/IpoCalendars.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace {

constexpr OleColor White = 0xFFFFFF;

QString cachePath(const char *file)
{
    return DataDir + QStringLiteral("/Cache/DataSheet/") + QLatin1String(file);
}

int twice()
{
    return qRound(2.0 * BaseRowHeight);
}

using LatestSections = std::array<QStringView, 3>;

// The three sections of the latest-events page, in page order, as parts of
// the page; a missing heading fails the page before the grid is touched.
// The headings are found where the page with its table words in lower case
// has them; the sections keep the words as the page wrote them.
LatestSections latestSections(const QString &page)
{
    qsizetype at[4];
    qsizetype from = 0;
    const QString headings[4] = {QStringLiteral("Pricings"), QStringLiteral("Filings"), QStringLiteral("Withdrawals"),
                                 QStringLiteral("News")};
    for (int i = 0; i < 4; ++i) {
        // Each looked for from the one before it, as vb::InStr would.
        at[i] = from = findInLowered(page, headings[i], from);
        if (from < 0)
            vb::raise(vb::InvalidCall);
    }
    const QStringView text(page);
    return {text.sliced(at[0], at[1] - at[0]), text.sliced(at[1], at[2] - at[1]), text.sliced(at[2], at[3] - at[2])};
}

// The sections the cut found, for the walk of the same text (the cut hands
// it over as it is, so it shares the cut's characters).
struct FoundSections
{
    const QChar *text = nullptr;
    qsizetype size = -1;
    LatestSections sections;

    LatestSections of(const QString &page) const
    {
        return page.constData() == text && page.size() == size ? sections : latestSections(page);
    }
};

// One section's rows from the walk's row on; a row without its end tag
// ends the section, not the sheet. The row's last cell holds the link
// words; the row appended after each page row is twice the base height.
void latestSection(SheetWalk &walk, QStringView section)
{
    TableWalk rows(section, TableWords::AnyCase);
    while (rows.nextRow()) {
        walkRowCells(walk, rows, offeringCell);
        ++walk.row;
        walk.col = 0;
        walk.grid.AddItem(QString());
        walk.grid.setRowHeight(walk.grid.Rows() - 1, twice());
    }
}

// A withdrawal's cell text: tags dropped, "&amp;" as "&", "<br>" as CR LF,
// blanks trimmed. A cell without a "<br>" is read into buffer; one that
// shows nothing goes the long way into longWay, which tells an empty text
// from none.
QStringView withdrawalCellText(QStringView cellHtml, QVarLengthArray<char16_t, 256> &buffer, QString &longWay)
{
    QStringView text;
    if (findText(cellHtml, u"<br>") < 0)
        text = cellTextInto(cellHtml, buffer);
    if (text.isNull()) {
        QString cell = cellHtml.toString();
        longWay = vb::Trim(HtmlText(cell, true, true, false));
        text = longWay;
    }
    return text;
}

void subtitle(SheetWalk &walk, const QString &text)
{
    walk.write(2, text);
    walk.grid.setRow(walk.row);
    walk.grid.setCol(2);
    walk.grid.setCellFontBold(true);
    walk.grid.setCol(0);
    walk.grid.setCellBackColor(White);
}

} // namespace

void Update_IPO_Last(UpdateRun &run)
{
    FetchSheetPage(run, QStringLiteral("IPO_lts.sh"), siteUrl(Site::FinancePortal, QStringLiteral("/ipo/index.html")),
                   QStringLiteral("Updating Latest IPO Events"), MinIpoPageBytes);
}

void Update_IPO_News(UpdateRun &run)
{
    FetchSheetPage(run, QStringLiteral("IPO_News.sh"), siteUrl(Site::FinancePortal, QStringLiteral("/reports/ipo.html")),
                   QStringLiteral("Updating IPO News"), MinIpoPageBytes);
}

void Update_IPO_With(UpdateRun &run)
{
    FetchSheetPage(run, QStringLiteral("IPO_wp.sh"), siteUrl(Site::FinancePortal, QStringLiteral("/ipo/wp.html")),
                   QStringLiteral("Updating IPO Withdrawals"), MinIpoPageBytes);
}

void FG_IPO_Last(FillTarget where)
{
    SheetSpec s;
    s.key = QStringLiteral("IPO_Last");
    s.cachePath = cachePath("IPO_lts.sh");
    s.noDataText = QStringLiteral("Brindlewick do not have Latest IPO Events informain.");
    const auto found = std::make_shared<FoundSections>();
    s.cut = [found](QString received) {
        // The page's "&nbsp;"s as blanks: a blank stands in no table word,
        // so the page reads the same with its table words lowered or not.
        QString page = keepHtml(std::move(received));
        removeAll(page, u"\t");
        page = replaceAll(std::move(page), {{QStringLiteral("&nbsp;"), QStringLiteral(" ")}});
        found->sections = latestSections(page); // all four headings, or no sheet
        found->text = page.constData();
        found->size = page.size();
        return page;
    };
    s.rows = 3;
    s.cols = 14;
    s.walk = [found](FlexGrid &grid, const SheetSpec &decl, const QString &page) {
        const LatestSections sections = found->of(page);
        SheetWalk walk{decl, grid, 1, 0};
        latestSection(walk, sections[0]);
        subtitle(walk, QStringLiteral("Latest Filings"));
        latestSection(walk, sections[1]);
        subtitle(walk, QStringLiteral("Latest Withdrawals"));
        latestSection(walk, sections[2]);
        grid.setRow(1);
        grid.setCol(0);
        grid.setCellBackColor(White);
    };
    s.linkColumns = {1, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    s.aligns = {4, 1, 1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    s.centredHeaders = {0, 1, 2, 3, 4, 5};
    s.title.text = QStringLiteral("Latest IPO Events");
    s.title.col = 2;
    s.rowHeights = {{-1, 0}, {0, 2}, {1, 2}};
    // Wide enough at the window's first size for the section names ("Withdrawn
    // this week"), the company names and the price ranges to read whole.
    s.widths = {27, 11, 32, 21, 15, 13, 9, 9, 9, 9, 9, 9, 9, 9};
    s.headers = {"Date", "Symbol", "Company", "Price", "Action", "More Info"};
    FillSheet(s, where);
}

QList<QString> ipoNewsItems(const QString &page)
{
    QList<QString> items;
    int pos = 1;
    for (int passes = 0; passes <= page.size(); ++passes) {
        const int start = vb::InStr(pos, page, QStringLiteral("<li>"));
        if (start == 0)
            break;
        // The item ends where the next begins or, for the last, where its
        // list ends.
        int end = vb::InStr(start + 4, page, QStringLiteral("<li>"));
        const int listEnd = vb::InStr(start + 4, page, QStringLiteral("</ul>"));
        if (end == 0 || (listEnd != 0 && listEnd < end))
            end = listEnd;
        if (end == 0)
            break;
        items << vb::Mid(page, start, end - start);
        pos = end;
    }
    return items;
}

void FG_IPO_News(FillTarget where)
{
    SheetSpec s;
    s.key = QStringLiteral("IPO_News");
    s.cachePath = cachePath("IPO_News.sh");
    // No no-data text: without its page the sheet leaves the grid as it is.
    s.cut = [](const QString &received) {
        QString page = keepHtml(received);
        removeAll(page, u"\t");
        replaceLetter(page, u'\n', u' ');
        return page;
    };
    s.rows = 2;
    s.cols = 5;
    s.walk = [](FlexGrid &grid, const SheetSpec &, const QString &page) {
        for (QString item : ipoNewsItems(page)) {
            // Every item has its own link, or none: the path after the
            // root's "/", up to the end of the tag.
            QString link;
            const int href = vb::InStr(item, QStringLiteral("<a href="));
            if (href > 0) {
                const int close = vb::InStr(href, item, QStringLiteral(">"));
                if (close > href + 9)
                    link = vb::Mid(item, href + 9, close - href - 9);
            }
            item.replace(QStringLiteral("- "), QStringLiteral("\t"));
            QStringList parts = vb::Trim(HtmlText(item, false, true, false)).split(QLatin1Char('\t'));
            for (QString &p : parts)
                p = p.trimmed();
            // Source and time are the last two parts; a dash inside the
            // headline keeps it whole.
            while (parts.size() > 3)
                parts[0] += QStringLiteral(" - ") + parts.takeAt(1);
            parts.resize(3);
            grid.AddItem(QStringLiteral("\t") + parts.join(QLatin1Char('\t')) + QStringLiteral("\t") + link);
        }
        for (int row = 2; row < grid.Rows(); ++row) {
            grid.setRow(row);
            grid.setCol(1);
            grid.setCellForeColor(0xFF0000);
            grid.setCellFontUnderline(true);
        }
        grid.setRow(0);
        grid.setCol(1);
        grid.setCellFontBold(true);
    };
    s.aligns = {1, 1, 4, 4};
    s.rowHeights = {{0, 1}, {1, 0}};
    s.widths = {2, 70, 12, 12, 0};
    s.headers = {"", "IPO News", "Source", "Time"};
    FillSheet(s, where);
}

void FG_IPO_With(FillTarget where)
{
    SheetSpec s;
    s.key = QStringLiteral("IPO_With");
    s.cachePath = cachePath("IPO_wp.sh");
    s.noDataText = QStringLiteral("Brindlewick do not have IPO Withdrawals informain.");
    s.marker = QStringLiteral("More Info");
    s.rows = 3;
    s.cols = 7;
    s.walk = [](FlexGrid &grid, const SheetSpec &decl, const QString &table) {
        SheetWalk walk{decl, grid, 2, 0};
        // The pattern's cut leaves the table words as the page wrote them.
        TableWalk rows(table, TableWords::AnyCase);
        QVarLengthArray<char16_t, 256> buffer;
        QString longWay;
        while (rows.nextRow()) {
            const QStringView rowText = rows.rowHtml();
            // A cell runs up to the next cell's tag: the row's last cell
            // (the page's own link) is not read; "Profile" stands there.
            qsizetype pos = findCellOpening(rowText, 0, TableWords::AnyCase);
            while (pos >= 0) {
                const qsizetype next = findCellOpening(rowText, pos + 3, TableWords::AnyCase);
                if (next < 0)
                    break;
                if (walk.col < decl.cols) {
                    const QStringView text = withdrawalCellText(rowText.sliced(pos, next - pos), buffer, longWay);
                    walk.write(walk.col, text);
                    if (walk.col == 2) {
                        if (text.size() != 2)
                            walk.write(6, QStringLiteral("Profile"));
                        walk.linkLook(6);
                    }
                    ++walk.col;
                }
                pos = next;
            }
            ++walk.row;
            walk.col = 0;
            grid.AddItem(QString());
            grid.setRowHeight(walk.row, twice());
        }
        if (rows.unclosedRow())
            vb::raise(vb::InvalidCall);
    };
    s.aligns = {4, 1, 1, 4, 4, 4};
    s.centredHeaders = {0, 1, 2, 3, 4, 5};
    s.title.text = QStringLiteral("IPO Withdrawals");
    s.title.col = 1;
    s.rowHeights = {{-1, 0}, {-2, 0}, {0, 2}, {1, 2}};
    s.widths = {12, 25, 10, 10, 18, 12, 10};
    s.headers = {"Date Withdrawn", "Company", "Symbol", "Shares", "Proposed Price", "File Date", "More Info"};
    FillSheet(s, where);
}
