#include "sheets/market/MarketMovers.h"

#include "core/DataDir.h"
#include "core/GridMessage.h"
#include "core/SharedState.h"
#include "sheets/DataSheet.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include "text/CharScan.h"

#include <cstring>
#include <memory>

namespace {

constexpr OleColor White = 0xFFFFFF;
constexpr OleColor Yellow = 0xFFFF;

int times(double n)
{
    return qRound(n * BaseRowHeight);
}

// A section's rows are kept as where they stand in the cut text.
struct Section
{
    QString title;
    int start = 0; // 0-based
    int length = 0;
};

// "<TABLE", "<Table", "</TABLE>" and "</Table>" in lower case, wherever
// they stand (a company's name keeps its letters: it has no "<"). Looked
// for by their "T", which the page's lower-case tags seldom hold.
void lowerTableWords(QString &text)
{
    QChar *t = text.data();
    const char16_t *t16 = reinterpret_cast<const char16_t *>(t);
    const qsizetype n = text.size();
    for (qsizetype i = scanFor(t16, 0, n, u'T'); i >= 0; i = scanFor(t16, i + 1, n, u'T')) {
        const bool opening = i >= 1 && t16[i - 1] == u'<';
        const bool closing = !opening && i >= 2 && t16[i - 2] == u'<' && t16[i - 1] == u'/';
        if ((!opening && !closing) || n - i < (closing ? 6 : 5))
            continue;
        const char16_t *w = t16 + i + 1;
        const bool upper = w[0] == u'A' && w[1] == u'B' && w[2] == u'L' && w[3] == u'E';
        const bool mixed = w[0] == u'a' && w[1] == u'b' && w[2] == u'l' && w[3] == u'e';
        if ((!upper && !mixed) || (closing && w[4] != u'>'))
            continue;
        for (qsizetype k = 0; k < 5; ++k)
            t[i + k] = QChar(u"table"[k]);
    }
}

// The page source's tabs dropped, then each CR LF, LF or CR one blank, in
// one walk: a CR and the LF after it make one blank even where tabs stood
// between them.
void blanksForLineBreaks(QString &text)
{
    static const char16_t breaks[] = {u'\t', u'\r', u'\n'};
    const AnyLetterScan scan(breaks, 3);
    const qsizetype n = text.size();
    qsizetype at = scan.in(reinterpret_cast<const char16_t *>(text.constData()), 0, n);
    if (at < 0)
        return;
    QChar *t = text.data();
    const char16_t *t16 = reinterpret_cast<const char16_t *>(t);
    qsizetype kept = at;
    while (at < n) {
        const char16_t c = t16[at++];
        if (c != u'\t') {
            t[kept++] = QLatin1Char(' ');
            if (c == u'\r') {
                qsizetype next = at;
                while (next < n && t16[next] == u'\t')
                    ++next;
                if (next < n && t16[next] == u'\n')
                    at = next + 1;
            }
        }
        qsizetype stop = scan.in(t16, at, n);
        if (stop < 0)
            stop = n;
        std::memmove(t + kept, t + at, size_t(stop - at) * sizeof(QChar));
        kept += stop - at;
        at = stop;
    }
    text.truncate(kept);
}

// The row at or after pos (1-based, as the searches count) as the walk
// finds it, "<tr" .. "</tr>"; pos moves to its end tag. No row there, or
// one without its end tag, fails the page.
QStringView nextRow(const QString &text, int &pos)
{
    if (pos < 1)
        vb::raise(vb::InvalidCall);
    TableWalk rows(QStringView(text).sliced(qMin<qsizetype>(pos - 1, text.size())), TableWords::AsWritten);
    if (!rows.nextRow())
        vb::raise(vb::InvalidCall);
    const QStringView row = rows.rowHtml();
    pos = int(row.data() - text.constData() + row.size()) + 1;
    return row;
}

// The three exchange sections of a winners or losers page: the first
// table's first row is its title; the later tables' second row is. The
// column captions after each title are skipped.
QList<Section> exchangeSections(const QString &text)
{
    QList<Section> sections;
    int pos = 1;
    for (int i = 0; i < 3; ++i) {
        pos = vb::InStr(pos, text, QStringLiteral("<table"));
        if (i > 0)
            nextRow(text, pos);
        const QStringView title = nextRow(text, pos);
        nextRow(text, pos); // column captions
        const int end = vb::InStr(pos, text, QStringLiteral("</table>"));
        const QStringView rows = vb::MidView(text, pos, end - pos);
        sections << Section{cellTextOf(title), rows.isEmpty() ? 0 : int(rows.data() - text.constData()), int(rows.size())};
        pos = end;
    }
    return sections;
}

void styledCell(FlexGrid &grid, int row, int col)
{
    grid.setRow(row);
    grid.setCol(col);
}

// The header cells centred at the top.
void headerCellsAtTop(FlexGrid &grid, int cols)
{
    for (int col = 0; col < cols; ++col) {
        styledCell(grid, 0, col);
        grid.setCellAlignment(3);
    }
}

} // namespace

void FG_WinLos(const QString &FileName)
{
    const QString title = FileName == QLatin1String("mwwinners.Sh") ? QStringLiteral("Percentage Winners")
                                                                    : QStringLiteral("Percentage Losers");
    SheetSpec s;
    s.key = QStringLiteral("WINLOS");
    s.cachePath = DataDir + QStringLiteral("\\Cache\\DataSheet\\") + FileName;
    s.noDataText = QStringLiteral("No Data were found");
    s.hourglass = true;
    // The sections the cut finds, kept for the walk of the same text (the
    // cut hands it over as it is, so it shares the cut's characters).
    struct Found
    {
        bool cut = false;
        QString text;
        QList<Section> sections;
    };
    const auto found = std::make_shared<Found>();
    s.cut = [title, found](QString page) {
        QString text = cutFrom(std::move(page), title, QStringLiteral("All Rights Reserved"));
        // Table tags in any of the spellings the broker uses; a company's
        // name between the tags keeps its letters.
        lowerTableWords(text);
        text = ReplaceInTags(std::move(text), {{QStringLiteral("TD"), QStringLiteral("td")},
                                               {QStringLiteral("Td"), QStringLiteral("td")},
                                               {QStringLiteral("TR"), QStringLiteral("tr")},
                                               {QStringLiteral("Tr"), QStringLiteral("tr")}});
        // Line breaks of the page's source are blanks between words.
        blanksForLineBreaks(text);
        found->sections = exchangeSections(text); // the whole structure, or no sheet
        found->text = text;
        found->cut = true;
        return text;
    };
    s.rows = 6;
    s.cols = 9;
    s.walk = [found](FlexGrid &grid, const SheetSpec &decl, const QString &text) {
        grid.setRowHeight(0, times(1));
        SheetWalk walk{decl, grid, 3, 0};
        const bool cutText =
            found->cut && text.size() == found->text.size() && text.constData() == found->text.constData();
        const QList<Section> sections = cutText ? found->sections : exchangeSections(text);
        for (int i = 0; i < sections.size(); ++i) {
            const int titleRow = walk.row - 1;
            grid.setTextMatrix(titleRow, 3, sections[i].title);
            for (int col = 1; col <= 7; ++col) {
                styledCell(grid, titleRow, col);
                grid.setCellFontBold(true);
                grid.setCellFontWidth(4);
                grid.setCellBackColor(Yellow);
                grid.setCellTextStyle(3);
            }
            TableWalk rows(QStringView(text).sliced(sections[i].start, sections[i].length), TableWords::AsWritten);
            while (rows.nextRow()) {
                walk.col = 0;
                // A row's "&nbsp;"s taken out where it holds one, and its
                // cells found in what is left; the others read where they
                // stand. Each cell's text in its column (the sheet has no
                // link column of its own).
                if (findText(rows.rowHtml(), u"&nbsp;") >= 0) {
                    QString cleaned = rows.rowHtml().toString();
                    removeAll(cleaned, u"&nbsp;");
                    TableWalk cells(cleaned, TableWords::AsWritten, TableWalk::Scope::OneRow);
                    cells.nextRow();
                    walkRowCells(walk, cells, {});
                } else {
                    walkRowCells(walk, rows, {});
                }
                walk.linkLook(1);
                ++walk.row;
                grid.AddItem(QString());
            }
            if (rows.unclosedRow())
                vb::raise(vb::InvalidCall);
            if (i < 2)
                ++walk.row;
        }
        headerCellsAtTop(grid, 8);
    };
    s.aligns = {1, 1, 1, 1, 7, 7, 7};
    s.topRow = -1;
    s.title.text = title;
    s.title.row = 1;
    s.title.col = 3;
    s.title.fontWidth = 4;
    s.title.textStyle = 3;
    s.rowHeights = {{1, 2}, {-1, 0}};
    s.widths = {2, 8, 0, 45, 12, 12, 10, 8, 0};
    s.headers = {"", "Symbol", "", "Company", "Last", "Volume", "Change", "% Ch"};
    s.onBadPage = SheetFailure::NoData;
    s.onOtherError = SheetFailure::EmptyCell;
    FillSheet(s, FillTarget::MainGrid);
}

void FG_Surp(FillTarget where)
{
    SheetSpec s;
    s.key = QStringLiteral("SUP");
    s.cachePath = DataDir + QStringLiteral("\\Cache\\DataSheet\\25_surp.Sh");
    s.noDataText = QStringLiteral("The 25 Top Earning data is bad, connect to Internet, and update again.");
    s.hourglass = true;
    s.cut = [](QString page) {
        // The table words in the tags only: a company's name keeps its letters.
        QString text = ReplaceInTags(std::move(page), {{QStringLiteral("TABLE"), QStringLiteral("table")},
                                                       {QStringLiteral("Table"), QStringLiteral("table")}});
        text = cutFrom(std::move(text), QStringLiteral("<table"), QStringLiteral("</table>"));
        replaceLetter(text, u'\t', u' ');
        return ReplaceInTags(std::move(text), {{QStringLiteral("TD"), QStringLiteral("td")},
                                               {QStringLiteral("Td"), QStringLiteral("td")},
                                               {QStringLiteral("TR"), QStringLiteral("tr")},
                                               {QStringLiteral("Tr"), QStringLiteral("tr")}});
    };
    s.rows = 2;
    s.cols = 5;
    // The page's first row heads the sheet, the title row follows, then one
    // grid row per page row: a short row keeps its own row.
    s.walk = [](FlexGrid &grid, const SheetSpec &decl, const QString &table) {
        grid.setRowHeight(0, times(1));
        SheetWalk walk{decl, grid, 0, 0};
        TableWalk rows(table, TableWords::AsWritten);
        while (rows.nextRow()) {
            if (walk.row == 1) {
                styledCell(grid, 1, 0);
                grid.setCellBackColor(White);
                grid.setTextMatrix(1, 1, QStringLiteral("Top Daily Earnings"));
                styledCell(grid, 1, 1);
                grid.setCellAlignment(1);
                grid.setCellFontBold(true);
                grid.setCellTextStyle(3);
                grid.setCellBackColor(White);
                grid.setRowHeight(1, times(2));
                walk.row = 2;
            }
            for (qsizetype k = 0; k < rows.cellCount() && k < decl.cols; ++k)
                walk.write(int(k), rows.cellText(k));
            if (rows.unclosedCell())
                vb::raise(vb::InvalidCall);
            if (walk.row >= 2)
                walk.linkLook(0);
            ++walk.row;
            grid.AddItem(QString());
        }
        if (rows.unclosedRow())
            vb::raise(vb::InvalidCall);
        headerCellsAtTop(grid, decl.cols);
    };
    s.aligns = {1, 1, 4, 4, 4};
    s.topRow = -1;
    s.rowHeights = {{-1, 0}};
    s.widths = {10, 32, 18, 18, 18};
    s.onBadPage = SheetFailure::NoData;
    FillSheet(s, where);
}
