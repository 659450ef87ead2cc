#include "sheets/market/IpoCalendars.h"
#include "transport/UpdateRun.h"

#include "core/DataDir.h"
#include "core/GridMessage.h"
#include "core/Sites.h"
#include "sheets/DataSheet.h"
#include "sheets/SheetFetch.h"
#include "text/CharScan.h"
#include "text/TextHelpers.h"

namespace {

struct Calendar
{
    const char *key;
    const char *path;
    const char *words;
    const char *file;
    const char *title;
    const char *noData;
};

const Calendar Pricings{"IPO_Price", "/ipo/prc_cal.html", "Updating IPO Pricings", "IPO_Prc.sh", "IPO Pricings",
                        "Brindlewick do not have IPO Prices informain."};
const Calendar Gainers{"IPO_Gain", "/ipo/perf_g3.html", "Updating IPO Gainers", "IPO_G3.sh", "IPO Gainers",
                       "Brindlewick do not have IPO Gain informain."};
const Calendar Losers{"IPO_Loss", "/ipo/perf_l3.html", "Updating IPO Lossers", "IPO_L3.sh", "IPO Losers",
                      "Brindlewick do not have IPO Gain informain."};
const Calendar Registrations{"IPO_Reg", "/ipo/reg_cal.html", "Updating IPO Registrations", "IPO_Reg.sh",
                             "IPO Registrations", "Brindlewick do not have IPO registration informain."};

void fetch(UpdateRun &run, const Calendar &c)
{
    FetchSheetPage(run, QLatin1String(c.file), siteUrl(Site::FinancePortal, QLatin1String(c.path)),
                   QLatin1String(c.words), MinIpoPageBytes);
}

// What the four sheets share: the cache, the "More Info" marker, the row
// walk, the hidden trailer rows and the title.
SheetSpec calendar(const Calendar &c, int cols)
{
    SheetSpec s;
    s.key = QLatin1String(c.key);
    s.cachePath = DataDir + QStringLiteral("/Cache/DataSheet/") + QLatin1String(c.file);
    s.noDataText = QLatin1String(c.noData);
    s.marker = QStringLiteral("More Info");
    s.rows = 3;
    s.cols = cols;
    s.title.text = QLatin1String(c.title);
    // The heading rows, then the empty last row and the page table's
    // trailer row hidden (the pricings sheet sets them the other way round).
    s.rowHeights = {{0, 2}, {1, 2}, {-1, 0}, {-2, 0}};
    return s;
}

// The "More Info" words ("News, Chart, Profile") as cells of their own
// from the walk's column on, with the link look where their column is a
// link column; words past the last column are left out.
void moreInfoWords(SheetWalk &walk, const SheetCell &cell)
{
    // Each word is cut from the cell's text and trimmed where it stands; an
    // empty cell gives one empty word.
    const QStringView words = cell.text;
    for (qsizetype start = 0; start <= words.size();) {
        if (walk.col >= walk.decl.cols)
            return;
        qsizetype stop = scanFor(words.utf16(), start, words.size(), u',');
        if (stop < 0)
            stop = words.size();
        walk.write(walk.col, words.sliced(start, stop - start).trimmed().toString());
        if (walk.decl.linkColumns.contains(walk.col))
            walk.linkLook(walk.col);
        ++walk.col;
        start = stop + 1;
    }
}

// The page's first "<html>", "<HTML>" or "<Html>" as "<html>", where the
// pattern's cut reads from; any later one stays a tag that no cell shows.
void lowerHtmlOpening(QString &text)
{
    static constexpr char16_t open[] = {u'<'};
    static constexpr char16_t names[] = {u'h', u'H'};
    const LetterPairScan openings(open, 1, names, 2);
    const qsizetype n = text.size();
    const char16_t *t = QStringView(text).utf16();
    for (qsizetype i = openings.in(t, 0, n); i >= 0 && n - i >= 6; i = openings.in(t, i + 1, n)) {
        const QStringView name(t + i + 1, 5);
        if (name != u"html>" && name != u"HTML>" && name != u"Html>")
            continue;
        QChar *w = text.data();
        for (qsizetype k = 0; k < 4; ++k)
            w[i + 1 + k] = QChar(u"html"[k]);
        return;
    }
}

QList<int> columnsFrom(int first, int last)
{
    QList<int> list;
    for (int c = first; c <= last; ++c)
        list << c;
    return list;
}

} // namespace

void offeringCell(SheetWalk &walk, const SheetCell &cell)
{
    if (walk.col >= walk.decl.cols)
        return;
    if (walk.lastCell)
        moreInfoWords(walk, cell);
    else
        walk.standardCell(cell);
}

void Update_IPO_Price(UpdateRun &run) { fetch(run, Pricings); }
void Update_IPO_Gain(UpdateRun &run) { fetch(run, Gainers); }
void Update_IPO_Loss(UpdateRun &run) { fetch(run, Losers); }
void Update_IPO_Reg(UpdateRun &run) { fetch(run, Registrations); }

void FG_IPO_Price(FillTarget where)
{
    SheetSpec s = calendar(Pricings, 14);
    s.rowHeights = {{-1, 0}, {-2, 0}, {0, 2}, {1, 2}};
    s.cell = offeringCell;
    s.linkColumns = QList<int>{1} + columnsFrom(5, 13);
    s.aligns = {4, 1, 1, 7, 7, 4, 4, 4, 4, 4, 4, 4, 4};
    s.centredHeaders = columnsFrom(0, 5);
    s.title.col = 1;
    s.widths = {12, 25, 10, 16, 10, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    s.headers = {"Offer Date", "Company", "Symbol", "Proposed Price", "Initial Price", "More Info"};
    FillSheet(s, where);
}

namespace {
void performance(const Calendar &c, FillTarget where)
{
    SheetSpec s = calendar(c, 14);
    s.cell = offeringCell;
    s.linkColumns = QList<int>{1} + columnsFrom(6, 13);
    s.aligns = {1, 1, 4, 7, 7, 4, 4, 4, 4, 4, 4, 4, 4};
    s.centredHeaders = columnsFrom(0, 5);
    s.title.col = 0;
    s.title.backColor = 0xFFFFFF;
    s.widths = {25, 10, 12, 10, 10, 11, 9, 9, 9, 9, 9, 9, 9, 9};
    s.headers = {"Company", "Symbol", "Offer Date", "Offer Price", "Recent Close", "% Gain/Loss", "More Info"};
    FillSheet(s, where);
}
} // namespace

void FG_IPO_Gain(FillTarget where) { performance(Gainers, where); }
void FG_IPO_Loss(FillTarget where) { performance(Losers, where); }

void FG_IPO_Reg(FillTarget where)
{
    SheetSpec s = calendar(Registrations, 8);
    // The page's own cut: its "<HTML>" or "<Html>" read as "<html>", then
    // the calendar's table as every calendar cuts it (the "<HTML>"s that
    // no cut or cell reads are left as they are).
    s.cut = [marker = s.marker](QString received) {
        lowerHtmlOpening(received);
        return htmlTableFrom(std::move(received), marker);
    };
    s.words = TableWords::AnyCase;
    // Each offering's row gets its height with its first cell.
    s.nextRowHeight = 0;
    s.cell = [](SheetWalk &walk, const SheetCell &cell) {
        if (walk.col >= walk.decl.cols)
            return;
        walk.standardCell(cell);
        if (walk.col == 1)
            walk.grid.setRowHeight(walk.row, qRound(2.0 * BaseRowHeight));
    };
    s.linkColumns = {7};
    s.aligns = {4, 1, 1, 7, 7, 7, 4, 4};
    s.centredHeaders = columnsFrom(0, 7);
    s.title.col = 1;
    s.title.backColor = 0xFFFFFF;
    s.widths = {12, 25, 10, 9, 12, 15, 12, 9};
    s.headers = {"File Date", "Company", "Proposed Symbol", "Shares", "File Amount", "Proposed or Initial Price",
                 "Expected IPO Date", "More Info"};
    FillSheet(s, where);
}
