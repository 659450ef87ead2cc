#include "sheets/market/WorldMarkets.h"
#include "transport/UpdateRun.h"

#include "core/DataDir.h"
#include "core/GridMessage.h"
#include "core/Sites.h"
#include "sheets/DataSheet.h"
#include "sheets/SheetFetch.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <array>

namespace {

constexpr OleColor White = 0xFFFFFF;
const char *const Markers[] = {"Americas", "Asia", "Europe", "Africa"};
const char *const Titles[] = {"Americas", "Asia/Pacific", "Europe", "Africa/Middle East"};

// The four regions as parts of the page, each from its marker up to the
// next one (the last up to "</table>"), where the page with its table
// words in lower case has them; a region not found fails the page.
std::array<QStringView, 4> regions(const QString &page)
{
    std::array<QStringView, 4> texts;
    qsizetype at = findInLowered(page, QString::fromLatin1(Markers[0]));
    for (int i = 0; i < 4; ++i) {
        const qsizetype end = at < 0 ? -1 : i < 3 ? findInLowered(page, QString::fromLatin1(Markers[i + 1]), at) : tableEndIn(page, at);
        if (end < 0)
            vb::raise(vb::InvalidCall);
        texts[i] = QStringView(page).sliced(at, end - at);
        at = end;
    }
    return texts;
}

void regionTitle(FlexGrid &grid, int row, int region)
{
    grid.setTextMatrix(row, 1, QLatin1String(Titles[region]));
    grid.setRow(row);
    grid.setCol(1);
    grid.setCellFontBold(true);
    grid.setRowHeight(row, qRound(2.0 * BaseRowHeight));
    for (int col = 0; col < 12; ++col) {
        grid.setCol(col);
        grid.setCellBackColor(White);
    }
}

// One region's index rows from the walk's row on. The cells go to columns
// 1 on; only the last cell's link words ("News, Chart") are split, so a
// number with a thousands comma stays one value. A row without its end tag
// ends the region; a cell without its end tag fails the page.
void regionRows(SheetWalk &walk, QStringView text)
{
    TableWalk rows(text, TableWords::AnyCase);
    while (rows.nextRow()) {
        int column = 1;
        const auto put = [&](const QString &cellText) {
            if (column < walk.decl.cols)
                walk.write(column++, cellText);
        };
        walkRowCells(walk, rows, [&](SheetWalk &, const SheetCell &cell) {
            if (!walk.lastCell)
                return put(cell.string());
            // Each word cut where it stands; an empty cell gives one empty word.
            const QStringView words = cell.text;
            for (qsizetype start = 0; start <= words.size();) {
                qsizetype stop = scanFor(words.utf16(), start, words.size(), u',');
                if (stop < 0)
                    stop = words.size();
                put(words.sliced(start, stop - start).trimmed().toString());
                start = stop + 1;
            }
        });
        ++walk.row;
        walk.grid.AddItem(QString());
    }
}

} // namespace

void Update_WMarket(UpdateRun &run)
{
    FetchSheetPage(run, QStringLiteral("Market.Sh"), siteUrl(Site::QuotePortal, QStringLiteral("/m2?u")),
                   QStringLiteral("Updating International Market Data"), 1000);
}

void FG_WMarket(FillTarget where)
{
    SheetSpec s;
    s.key = QStringLiteral("WM");
    s.cachePath = DataDir + QStringLiteral("\\Cache\\DataSheet\\Market.Sh");
    s.noDataText = QStringLiteral("No Data were found");
    s.cut = [](QString page) {
        // The table words are read in any writing where they stand (a
        // blank for a tab stands in none): "STRAITS TIMES" keeps its letters.
        replaceLetter(page, u'\t', u' ');
        regions(page); // all four regions, or no sheet
        return page;
    };
    s.rows = 3;
    s.cols = 12;
    s.walk = [](FlexGrid &grid, const SheetSpec &decl, const QString &page) {
        grid.setGridLines(0);
        grid.setBackColor(0xE8FFFF);
        grid.setRowHeight(0, BaseRowHeight);
        regionTitle(grid, 1, 0);
        const std::array<QStringView, 4> texts = regions(page);
        SheetWalk walk{decl, grid, 2, 0};
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                regionTitle(grid, walk.row - 1, i);
            regionRows(walk, texts[i]);
        }
        for (int row = 2; row < grid.Rows(); ++row) {
            const QString change = grid.TextMatrix(row, 6);
            grid.setRow(row);
            grid.setCol(0);
            if (change.startsWith(QLatin1Char('-')) || change.startsWith(QLatin1Char('+'))) {
                grid.setCellPicture(change.startsWith(QLatin1Char('-')) ? QStringLiteral("DN") : QStringLiteral("UP"));
                grid.setCellPictureAlignment(4);
            }
            walk.row = row;
            for (int col : {3, 8, 9})
                walk.linkLook(col);
        }
    };
    s.aligns = {4, 1, 1, 1, 4, 7, 7, 7};
    s.centredHeaders = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    s.rowHeights = {{2, 1}, {-1, 0}, {-2, 0}};
    s.widths = {4, 20, 10, 10, 9, 12, 12, 12, 10};
    s.headers = {"", "Name", "", "Symbol", "Date", "Last Trade", "Change", "% Change", "More Info"};
    s.onBadPage = SheetFailure::NoData;
    s.onOtherError = SheetFailure::EmptyCell;
    FillSheet(s, where);
}
