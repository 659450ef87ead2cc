#include "sheets/symbol/OptionChains.h"

#include "core/DataDir.h"
#include "core/GridMessage.h"
#include "core/SharedState.h"
#include "core/SheetFill.h"
#include "core/SheetTarget.h"
#include "core/Utilities.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "platform/ScreenPointer.h"
#include "text/CharScan.h"
#include "text/TextHelpers.h"

#include <QFileInfo>

namespace {

enum class Half { Calls, Puts, Both };

// The position just after the nth comma of line (1-based), -1 when the
// line has fewer.
qsizetype afterComma(QStringView line, int n)
{
    // The fields are a few letters each: the library's search would cost
    // more to start than the letters it passes over.
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = scanFor(line.utf16(), at + 1, line.size(), u',');
        if (at < 0)
            return -1;
    }
    return at + 1;
}

// One chain line (it begins with the CR LF of the line before) as the
// sheet's tab-separated row; "" when the line is too short for the sheet.
// The row is the line's fields for the half, each comma a tab and the line
// end before them a blank; for both halves a tab before them and each "("
// on a line of its own. It is written in one pass.
QString rowOf(QStringView line, Half half)
{
    QStringView cut;
    bool closingComma = false; // the fourteenth field closed by the line's end
    switch (half) {
    case Half::Calls: {
        const qsizetype end = afterComma(line, 8);
        if (end < 0)
            return QString();
        cut = line.first(end);
        break;
    }
    case Half::Puts: {
        const qsizetype start = afterComma(line, 7);
        if (start < 0)
            return QString();
        cut = line.sliced(start);
        break;
    }
    case Half::Both: {
        // Fourteen fields: with a comma after the last, or closed by the
        // line's end.
        const qsizetype end = afterComma(line, 14);
        if (end >= 0)
            cut = line.first(end);
        else if (afterComma(line, 13) >= 0)
            cut = line, closingComma = true;
        else
            return QString();
        break;
    }
    }
    const bool both = half == Half::Both;
    QString row(1 + (cut.size() + 1) * (both ? 3 : 1), Qt::Uninitialized);
    QChar *out = row.data();
    if (both)
        *out++ = u'\t';
    qsizetype i = 0;
    // The line's only CR LF is the one it begins with (never the puts' part).
    if (cut.startsWith(u"\r\n")) {
        *out++ = u' ';
        i = 2;
    }
    for (; i < cut.size(); ++i) {
        const QChar c = cut[i];
        if (c == u',') {
            *out++ = u'\t';
        } else if (both && c == u'(') {
            *out++ = u'\r';
            *out++ = u'\n';
            *out++ = c;
        } else {
            *out++ = c;
        }
    }
    if (closingComma)
        *out++ = u'\t';
    row.truncate(out - row.constData());
    return row;
}

// Where the next CR LF at or after from starts in text; -1 when none.
qsizetype lineEnd(QStringView text, qsizetype from)
{
    const char16_t *t = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype at = scanFor(t, from, n, u'\r'); at >= 0; at = scanFor(t, at + 1, n, u'\r'))
        if (at + 1 < n && t[at + 1] == u'\n')
            return at;
    return -1;
}

struct Chain
{
    const char *key;
    Half half;
    int cols;
    int titleCol;
    const char *loading;
    const char *word;
    QList<Variant> headers;
    QList<Variant> widths;
    QList<Variant> aligns;
    QList<int> links;
};

// The chain of symbol's cached page drawn into grid.
void draw(const Chain &c, const QString &symbol, FlexGrid *grid, SheetTarget &target)
{
    const QString path = DataDir + QStringLiteral("\\Cache\\DataSheet\\") + symbol + QStringLiteral("_op.Sh");
    grid->Clear();
    grid->setRows(3);
    grid->setCols(c.cols);
    grid->setRow(0);
    grid->setBackColor(0xFFFFFF);
    grid->setGridLines(1);
    grid->setRowHeight(0, BaseRowHeight);
    grid->setRowHeight(1, qRound(2.0 * BaseRowHeight));
    grid->setRowHeight(2, 0);
    grid->setTextMatrix(1, c.titleCol, QLatin1String(c.loading));
    grid->setRow(1);
    grid->setCol(c.titleCol);
    grid->setCellFontBold(true);
    grid->setCellTextStyle(3);
    grid->setCellBackColor(0xFFFFFF);
    SetColWidths(grid, c.widths);
    SetHeaders(grid, c.headers);
    SetColAlign(grid, c.aligns);
    fillYield();
    grid->setRedraw(false);
    if (!QFileInfo::exists(resolvePath(path))) {
        grid->setRedraw(true);
        FG_Message(QStringLiteral("Data is not available, connect to Internet, and update again ."));
        return;
    }
    const QString text = ReadFile(path);
    fillYield();

    // The lines after the header's "Open Int", each taken with the line end
    // before it and only when a line end follows it.
    const qsizetype puts = text.indexOf(QStringLiteral("Puts"));
    const qsizetype intAt = puts < 0 ? -1 : text.indexOf(QStringLiteral("Int"), puts + 1);
    const QStringView body = intAt < 0 ? QStringView(text) : QStringView(text).sliced(intAt + 1);
    qsizetype a = lineEnd(body, 0);
    while (a >= 0) {
        const qsizetype b = lineEnd(body, a + 1);
        if (b < 0)
            break;
        const QString row = rowOf(body.sliced(a, b - a), c.half);
        if (!row.isEmpty())
            grid->AddItem(row);
        a = b;
    }
    grid->setRow(0);
    for (int col = 0; col < c.cols; ++col) {
        grid->setCol(col);
        grid->setCellAlignment(4);
    }
    // The links styled and the title written while drawing is still off:
    // the view fits and paints the finished grid once.
    for (int row = 2; row < grid->Rows(); ++row)
        for (int col : c.links) {
            grid->setRow(row);
            grid->setCol(col);
            grid->setCellFontUnderline(true);
            grid->setCellForeColor(0xFF0000);
        }
    grid->setTextMatrix(1, c.titleCol, symbol + QLatin1String(c.word));
    grid->setRedraw(true);
    target.showZoom();
}

void fill(const Chain &c, FillTarget where)
{
    // The stock as the fill starts: another may be chosen while it yields.
    const QString symbol = CurSymbol;
    HourglassPointer hourglass;
    selection().showSheet(QLatin1String(c.key));
    SheetTarget target(where, QLatin1String(c.key), symbol);
    FlexGrid *grid = target.grid();
    if (!grid)
        return;
    runSheetFill(*grid, [&] { draw(c, symbol, grid, target); });
}

} // namespace

void FG_Calls(FillTarget where)
{
    fill({"Call", Half::Calls, 7, 0, "Loading Calls, please wait..", " Calls",
          {"Calls", "Last Sale", "Net", "Bid", "Ask", "Vol", "Open Int"}, {27, 12, 9, 12, 12, 12, 12},
          {1, 7, 7, 7, 7, 7, 7}, {0}},
         where);
}

void FG_Puts(FillTarget where)
{
    fill({"Put", Half::Puts, 7, 0, "Loading Puts, please wait..", " Puts",
          {"Puts", "Last Sale", "Net", "Bid", "Ask", "Vol", "Open Int"}, {24, 12, 12, 12, 12, 12, 12},
          {1, 7, 7, 7, 7, 7, 7}, {0}},
         where);
}

void FG_Options(FillTarget where)
{
    fill({"Options", Half::Both, 15, 1, "Loading Options, please wait..", " Options",
          {"", "Calls", "Last Sale", "Net", "Bid", "Ask", "Vol", "Open Int", "Puts", "Last Sale", "Net", "Bid", "Ask",
           "Vol", "Open Int"},
          {2, 12, 8, 8, 8, 8, 8, 8, 12, 8, 8, 8, 8, 8, 8}, {1, 1, 7, 4, 7, 7, 7, 7, 1, 7, 4, 7, 7, 7, 7}, {1, 8}},
         where);
}
