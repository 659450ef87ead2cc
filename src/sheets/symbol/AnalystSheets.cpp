#include "sheets/symbol/AnalystSheets.h"

#include "core/DataDir.h"
#include "core/GridMessage.h"
#include "core/SharedState.h"
#include "core/SheetFill.h"
#include "core/Stocks.h"
#include "platform/PathResolver.h"
#include "sheets/DataSheet.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <QFileInfo>

namespace {

constexpr OleColor White = 0xFFFFFF;

int times(double n)
{
    return qRound(n * BaseRowHeight);
}

QString cachePath(const char *suffix)
{
    return DataDir + QStringLiteral("\\Cache\\DataSheet\\") + CurSymbol + QLatin1String(suffix);
}

QString nameAndSymbol()
{
    return GetDisplayName() + QStringLiteral(" (") + CurSymbol + QLatin1Char(')');
}

QString withoutProvider(QString text)
{
    const QString name = QLatin1String(AnalystProvider);
    removeAll(text, name);
    removeAll(text, name.toLower());
    return text;
}

// Rows from the fourth on, each its own grid row of its cells.
void rowsAfterHeadings(FlexGrid &grid, const SheetSpec &, const QString &table)
{
    addWholeRows(grid, table, TableWords::AnyCase, 3);
}

// The momentum block's clean-up: tabs as blanks, the cell tags in lower
// case inside the tags, no provider's name, no line breaks.
QString momentumCleaned(QString block)
{
    replaceLetter(block, u'\t', u' ');
    block = withoutProvider(ReplaceInTags(std::move(block), {{QStringLiteral("TD"), QStringLiteral("td")},
                                                             {QStringLiteral("Td"), QStringLiteral("td")}}));
    removeAll(block, u"\r");
    removeAll(block, u"\n");
    return block;
}

// Where a head of text from about `from` letters on ends: at a "<" that
// starts a tag (the nearest "<" or ">" before it is no "<"). Every clean-up
// step then treats the head and the rest each alone as it treats the whole,
// while no text that a step removes holds a "<". text.size() for none.
qsizetype headEnd(const QString &text, qsizetype from)
{
    const QString name = QLatin1String(AnalystProvider);
    if (name.contains(u'<'))
        return text.size();
    for (qsizetype at = text.indexOf(u'<', from); at > 0; at = text.indexOf(u'<', at + 1)) {
        qsizetype before = at - 1;
        while (before >= 0 && text[before] != u'<' && text[before] != u'>')
            --before;
        if (before < 0 || text[before] == u'>')
            return at;
    }
    return text.size();
}

// The momentum block's ratings: its first four cells, each "<td" up to the
// next "</td>", the next looked for from there.
constexpr qsizetype Ratings = 4;

bool holdsRatings(const QString &block)
{
    TableWalk cells(block, TableWords::AsWritten, TableWalk::Scope::OneRow, Ratings);
    cells.nextRow();
    return cells.cellCount() == Ratings;
}

void titleCell(FlexGrid &grid, const QString &text, bool raised)
{
    grid.setTextMatrix(1, 0, text);
    grid.setRow(1);
    grid.setCol(0);
    grid.setCellFontBold(true);
    if (raised)
        grid.setCellTextStyle(3);
    else
        grid.setCellBackColor(White);
}

void history(bool upgrades, FillTarget where)
{
    const QString symbolText = upgrades ? QStringLiteral("No upgrades were found for the symbol you requested, ")
                                        : QStringLiteral("No downgrade were found for the symbol you requested, ");
    const QString cutText = upgrades ? QStringLiteral("No upgrades were found for the symbol you requested, ")
                                     : QStringLiteral("No downgrads were found for the symbol you requested, ");
    SheetSpec s;
    s.key = upgrades ? QStringLiteral("UPH") : QStringLiteral("DNH");
    s.cachePath = cachePath(upgrades ? "_uph.Sh" : "_dnh.Sh");
    s.noDataText = cutText + nameAndSymbol();
    s.hourglass = true;
    const QString start = upgrades ? QStringLiteral("If Upgrades") : QStringLiteral("If Downgrades");
    const QString end = upgrades ? QStringLiteral("End Upgrades") : QStringLiteral("End Downgrades");
    const QString none = symbolText + CurSymbol;
    s.cut = [start, end, none](QString page) {
        QString block = cutFrom(std::move(page), start, end);
        replaceLetter(block, u'\t', u' ');
        // The block as it reads with its table words in lower case and then
        // the provider's name taken out.
        const QString name = QLatin1String(AnalystProvider), lower = name.toLower();
        LoweredPage cleaned(std::move(block), TableWords::AnyCase, {name, lower});
        // From the table after the time stamp's end up to its "</table>".
        const qsizetype stamp = cleaned.find(u"TimeStamp");
        const qsizetype stampEnd = stamp < 0 ? -1 : cleaned.find(u"End TimeStamp", stamp);
        const qsizetype table = stampEnd < 0 ? -1 : cleaned.tableOpening(stampEnd);
        const qsizetype tableEnd = table < 0 ? -1 : cleaned.tableEnd(table);
        if (tableEnd < 0)
            vb::raise(vb::InvalidCall);
        const qsizetype about = cleaned.find(u"About", table);
        if (about >= 0 && about + 5 <= tableEnd)
            pageSaysNoData(none);
        return partOf(std::move(cleaned), table, tableEnd);
    };
    s.rows = 2;
    s.cols = 3;
    const QString title = CurSymbol + (upgrades ? QStringLiteral("\r\nUpgrades") : QStringLiteral("\r\nDowngrades"));
    s.walk = [title](FlexGrid &grid, const SheetSpec &, const SheetTable &table) {
        addWholeRows(grid, table.text, table.words.value_or(TableWords::AnyCase), 3);
        grid.setRowHeight(0, times(1));
        for (int row = 1; row < grid.Rows(); ++row)
            grid.setRowHeight(row, times(2));
        titleCell(grid, title, false);
    };
    s.topRow = -1;
    s.headers = {"Date", "Broker", QStringLiteral("Comments on ") + GetDisplayName()};
    s.widths = upgrades ? QList<Variant>{14, 18, 65} : QList<Variant>{15, 15, 65};
    s.aligns = {4, 1, 1};
    s.onBadPage = SheetFailure::NoData;
    FillSheet(s, where);
}

} // namespace

void FG_Splits(FillTarget where)
{
    const QString message = QStringLiteral("No splits were found for the symbol you requested, ") + CurSymbol;
    SheetSpec s;
    s.key = QStringLiteral("Split");
    s.cachePath = cachePath("_sp.Sh");
    s.noDataText = message;
    s.hourglass = true;
    s.cut = [message](QString page) {
        // The table's end tag is the first after the start marker, in the
        // page's own letter case.
        const int start = vb::InStr(page, QStringLiteral("If Splits"));
        const QString end = start > 0 && vb::InStr(start, page, QStringLiteral("</Table>")) > 0 ? QStringLiteral("</Table>")
                                                                                               : QStringLiteral("</TABLE>");
        QString block = cutFrom(std::move(page), QStringLiteral("If Splits"), end);
        replaceLetter(block, u'\t', u' ');
        block = ReplaceInTags(std::move(block), {{QStringLiteral("TD"), QStringLiteral("td")},
                                                 {QStringLiteral("Td"), QStringLiteral("td")},
                                                 {QStringLiteral("TR"), QStringLiteral("tr")},
                                                 {QStringLiteral("Tr"), QStringLiteral("tr")}});
        // The site says so inside the table when a stock has no splits; a
        // footer's "About" after the table does not empty the sheet.
        if (findText(block, u"About") >= 0)
            pageSaysNoData(message);
        return block;
    };
    s.rows = 2;
    s.cols = 6;
    const QString title = CurSymbol + QStringLiteral("\r\nSplits History");
    s.walk = [title](FlexGrid &grid, const SheetSpec &decl, const QString &table) {
        rowsAfterHeadings(grid, decl, table);
        titleCell(grid, title, false);
    };
    s.headerAlign = 3;
    s.centredHeaders = {0, 1, 2, 3, 4, 5};
    s.topRow = -1;
    s.rowHeights = {{0, 1}, {1, 2}};
    s.headers = {"Type", "Amount", "Ex-Date", "Rec-Date", "Pay-Date", "An-Date"};
    s.aligns = {4, 4, 4, 4, 4, 4};
    s.widths = {17, 17, 16, 16, 16, 16};
    s.onBadPage = SheetFailure::NoData;
    FillSheet(s, where);
}

void FG_UpgradeHistory(FillTarget where)
{
    history(true, where);
}

void FG_DowngradeHistory()
{
    history(false, FillTarget::MainGrid);
}

void FG_Momentum(FillTarget where)
{
    if (CurSymbol.isEmpty()) {
        selection().showSheet(QStringLiteral("NMR"));
        return;
    }
    SheetSpec s;
    s.key = QStringLiteral("NMR");
    s.cachePath = cachePath("_mr.Sh");
    s.noDataText = QStringLiteral("No data for the stock you requested, ") + nameAndSymbol();
    s.cut = [](QString page) {
        const int start = vb::InStr(vb::InStr(page, QStringLiteral("If Momentum")), page, QStringLiteral("bgcolor=\"#cccc99\""));
        const int end = vb::InStr(start, page, QStringLiteral("End Buy"));
        QString block = midOf(std::move(page), start, end - start);
        // The ratings are the block's first cells: its head, cut before a
        // tag (where no step reaches across), cleaned alone serves when it
        // holds them all; else the whole block is cleaned.
        const qsizetype head = headEnd(block, 4096);
        if (head < block.size()) {
            QString part = momentumCleaned(block.left(head));
            if (holdsRatings(part))
                return part;
        }
        return momentumCleaned(std::move(block));
    };
    s.rows = 6;
    s.cols = 1;
    const QString none = QStringLiteral("Brindlewick did not find momentum ratings data for ") + CurSymbol;
    const QString title = GetDisplayName() + QStringLiteral(" Momentum Rating");
    s.walk = [none, title](FlexGrid &grid, const SheetSpec &, const QString &block) {
        for (int row = 1; row <= 4; ++row) {
            grid.setRow(row);
            grid.setCol(0);
            grid.setCellAlignment(0);
            grid.setCellBackColor(White);
        }
        TableWalk cells(block, TableWords::AsWritten, TableWalk::Scope::OneRow, Ratings);
        cells.nextRow();
        // The first rating read "No..." says the page has none, whatever follows.
        for (qsizetype i = 0; i < Ratings; ++i) {
            if (i == cells.cellCount())
                vb::raise(vb::InvalidCall); // a rating missing or without its end tag
            const QString text = cells.cellString(i);
            grid.setTextMatrix(int(i) + 1, 0, text);
            if (i == 0 && text.startsWith(QLatin1String("No")))
                pageSaysNoData(none);
        }
        grid.setRow(5);
        grid.setCellAlignment(0);
        grid.setCellForeColor(0x808080);
        grid.setCellBackColor(White);
        grid.setTextMatrix(5, 0, QStringLiteral("\r\n(The more analysts that cover a stock (within the past 90 days),"
                                                "the more clients that will follow their recommendations.\r\n\r\n"
                                                "The more clients in any single stock, the more money fueling that "
                                                "issue's advance.)"));
        for (int row = 0; row <= 4; ++row)
            grid.setRowHeight(row, times(1));
        grid.setRowHeight(5, times(30));
        grid.setTextMatrix(0, 0, title);
        grid.setRow(0);
        grid.setCellFontBold(true);
        grid.setCellTextStyle(3);
        grid.setCellAlignment(4);
    };
    s.widths = {97};
    s.onBadPage = SheetFailure::NoData;
    FillSheet(s, where);
}

void FG_BrokerReports(FillTarget where)
{
    SheetSpec s;
    s.key = QStringLiteral("BRP");
    s.cachePath = cachePath("_brp.Sh");
    s.noDataText = QStringLiteral("No data for the stock you requested, ") + nameAndSymbol() + QStringLiteral("\r\nPlease update again.");
    s.badDataText = QStringLiteral("No broker reports were found for the symbol you requested, ") + nameAndSymbol();
    s.hourglass = true;
    s.cut = [](QString page) {
        QString block = cutFrom(std::move(page), QStringLiteral("If Broker"), QStringLiteral("End Broker"));
        replaceLetter(block, u'\t', u' ');
        block = withoutProvider(ReplaceInTags(std::move(block), {{QStringLiteral("TD"), QStringLiteral("td")},
                                                                 {QStringLiteral("Td"), QStringLiteral("td")},
                                                                 {QStringLiteral("TABLE"), QStringLiteral("table")},
                                                                 {QStringLiteral("Table"), QStringLiteral("table")}}));
        const int stamp = vb::InStr(block, QStringLiteral("TimeStamp"));
        const int stampEnd = vb::InStr(stamp, block, QStringLiteral("End TimeStamp"));
        const int table = vb::InStr(stampEnd, block, QStringLiteral("<table"));
        // Cut from the first "</tr" after it, whatever follows those letters:
        // the cells before are not read.
        const int rowEnd = vb::InStr(table > 0 ? table + 1 : 1, block, QStringLiteral("</tr"));
        const int end = vb::InStr(rowEnd, block, QStringLiteral("</table>"));
        return midOf(std::move(block), rowEnd, end - rowEnd);
    };
    s.rows = 2;
    s.cols = 3;
    s.walk = [](FlexGrid &grid, const SheetSpec &decl, const QString &table) {
        grid.setRowHeight(0, times(1));
        grid.setRowHeight(1, times(1));
        SheetWalk walk{decl, grid, 0, 0};
        // A page of many reports: the fill lets the window respond while it
        // runs, and walks its cells a few hundred at a time (each walk from
        // the last one's last end tag), so it never holds every cell's place.
        PacedFillYield yield;
        constexpr qsizetype CellsAtOnce = 256;
        for (QStringView rest(table);;) {
            TableWalk cells(rest, TableWords::AsWritten, TableWalk::Scope::OneRow, CellsAtOnce);
            cells.nextRow();
            for (qsizetype i = 0; i < cells.cellCount(); ++i) {
                yield();
                const QStringView text = cells.cellText(i);
                if (text.isEmpty())
                    continue;
                walk.write(walk.col, text);
                grid.setRow(walk.row);
                grid.setCol(walk.col);
                grid.setCellAlignment(1);
                grid.setRowHeight(walk.row, times(2));
                if (++walk.col == 3) {
                    grid.AddItem(QString());
                    ++walk.row;
                    walk.col = 0;
                }
            }
            if (cells.unclosedCell())
                vb::raise(vb::InvalidCall);
            if (cells.cellCount() < CellsAtOnce)
                break;
            rest = rest.sliced(cells.rowHtml().size());
        }
        grid.setRowHeight(0, times(1));
    };
    s.headerAlign = 3;
    s.centredHeaders = {0, 1, 2};
    s.topRow = -1;
    s.rowHeights = {{-1, 0}, {-2, 0}};
    s.widths = {12, 20, 65};
    s.onBadPage = SheetFailure::NoData;
    FillSheet(s, where);
}

void FG_SI(FillTarget where)
{
    SheetSpec s;
    s.key = QStringLiteral("SI");
    s.cachePath = cachePath("_SI.Sh");
    s.noDataText = QStringLiteral("Brindlewick do not have additional information for ") + GetDisplayName();
    s.hourglass = true;
    s.cut = [](QString text) {
        removeAll(text, u" ");
        removeAll(text, u"\r\n");
        text = ReplaceInTags(std::move(text), {{QStringLiteral("TR"), QStringLiteral("tr")},
                                               {QStringLiteral("Tr"), QStringLiteral("tr")},
                                               {QStringLiteral("TD"), QStringLiteral("td")},
                                               {QStringLiteral("Td"), QStringLiteral("td")},
                                               {QStringLiteral("Th"), QStringLiteral("th")},
                                               {QStringLiteral("TABLE"), QStringLiteral("table")}});
        return cutFrom(std::move(text), QStringLiteral("Cover"), QStringLiteral("</table>"));
    };
    s.rows = 2;
    s.cols = 4;
    s.wholeRows = true;
    s.headerAlign = 3;
    s.centredHeaders = {0, 1, 2, 3};
    s.title.text = CurSymbol + QStringLiteral("\r\nShort Interest");
    s.title.textStyle = 3;
    s.topRow = -1;
    s.rowHeights = {{0, 1}, {1, 2}};
    s.widths = {20, 25, 25, 25};
    s.aligns = {4, 7, 7, 7};
    s.headers = {"Settlement Date ", "Short Interest", "Avg Daily Share Volume", "Days to Cover"};
    s.onBadPage = SheetFailure::NoData;
    s.onOtherError = SheetFailure::EmptyCell;
    FillSheet(s, where);
}
