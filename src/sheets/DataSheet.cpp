#include "sheets/DataSheet.h"

#include "core/GridMessage.h"
#include "core/SharedState.h"
#include "core/SheetFill.h"
#include "core/TargetGrid.h"
#include "core/Utilities.h"
#include "platform/PathResolver.h"
#include "platform/ScreenPointer.h"
#include "text/CharScan.h"
#include "text/ReplaceChain.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>

#include <optional>

namespace {

constexpr OleColor Blue = 0xFF0000;
constexpr OleColor Red = 0xFF;
constexpr OleColor White = 0xFFFFFF;

constexpr int FileNotFound = 53;
constexpr int SubscriptOutOfRange = 381;

// Thrown by pageSaysNoData, caught by FillSheet.
struct PageNotice
{
    QString message;
};

int baseRows(double times)
{
    return qRound(times * BaseRowHeight);
}

QString standardCut(const SheetSpec &decl, QString received)
{
    QString page = keepHtml(replaceAll(std::move(received), decl.beforeHtmlCut));
    removeAll(page, u"\t");
    for (const QString &text : decl.dropTexts)
        removeAll(page, text);
    page = replaceAll(lowerTableTags(std::move(page)), decl.replacements);
    return cutFrom(std::move(page), decl.marker, QStringLiteral("</table>"));
}

// vb::Mid(text, start, length) for a text that is no longer needed: the part
// kept where it stands (the letters before it let go without moving the rest).
QString midOf(QString &&text, int start, int length)
{
    if (start < 1 || length < 0)
        vb::raise(vb::InvalidCall);
    const qsizetype from = start - 1, size = text.size();
    if (from >= size || length == 0 || (from == 0 && length >= size))
        return vb::Mid(text, start, length); // none, empty or whole: as Mid gives them
    text.truncate(from + qMin<qsizetype>(length, size - from));
    text.remove(0, from);
    return std::move(text);
}

void walkRowCellsIn(SheetWalk &walk, QStringView rowText, const std::function<void(QStringView)> &f)
{
    const TagSpans cells = tagSpans(rowText, u"<td", u"</td>");
    for (qsizetype i = 0; i < cells.parts.size(); ++i) {
        walk.lastCell = i == cells.parts.size() - 1;
        const QStringView cell = rowText.sliced(cells.parts[i].first, cells.parts[i].second);
        if (f)
            f(cell);
        else
            walk.standardCell(cell);
    }
    walk.lastCell = false;
    if (cells.unclosed)
        vb::raise(vb::InvalidCall);
}

void prepareGrid(FlexGrid &grid, const SheetSpec &decl)
{
    grid.setRedraw(false);
    // Rows the sheet drops need no clearing first: the grid ends the same.
    grid.setRows(decl.rows);
    grid.Clear();
    grid.setCols(decl.cols);
    grid.setBackColor(White);
    grid.setGridLines(1);
}

void walkCells(FlexGrid &grid, const SheetSpec &decl, const QString &table)
{
    SheetWalk walk{decl, grid, decl.firstRow, 0};
    const bool unclosed = forEachTagSpan(table, u"<tr", u"</tr>", [&](qsizetype start, qsizetype length) {
        // The pattern's own cells are read where they stand in the page.
        const QStringView rowText = QStringView(table).sliced(start, length);
        if (decl.cell)
            walkRowCellsIn(walk, rowText, [&](QStringView cell) { decl.cell(walk, cell); });
        else
            walkRowCellsIn(walk, rowText, {});
        ++walk.row;
        walk.col = 0;
        grid.AddItem(QString());
        if (decl.nextRowHeight > 0 && !grid.setRowHeight(walk.row, baseRows(decl.nextRowHeight)))
            vb::raise(SubscriptOutOfRange);
    });
    if (unclosed)
        vb::raise(vb::InvalidCall);
}

void walkWholeRows(FlexGrid &grid, const SheetSpec &decl, const QString &table)
{
    int seen = 0;
    forEachRow(table, [&](QStringView rowText) {
        if (seen++ < decl.skipRows)
            return;
        // Each cell's text straight into its place in the row.
        QVarLengthArray<QString, 16> parts;
        forEachCell(rowText, [&](QStringView cell) { parts.append(cellTextOf(cell)); });
        grid.AddItemParts(parts);
    });
    SheetWalk walk{decl, grid, 0, 0};
    for (walk.row = decl.firstRow; walk.row < grid.Rows(); ++walk.row)
        for (int col : decl.linkColumns)
            walk.linkLook(col);
}

void applyTitle(FlexGrid &grid, const SheetTitle &title)
{
    if (title.text.isEmpty())
        return;
    grid.setTextMatrix(title.row, title.col, title.text);
    grid.setRow(title.row);
    grid.setCol(title.col);
    grid.setCellFontBold(true);
    if (title.backColor)
        grid.setCellBackColor(title.backColor);
    if (title.align >= 0)
        grid.setCellAlignment(title.align);
    if (title.textStyle)
        grid.setCellTextStyle(title.textStyle);
    if (title.fontWidth > 0)
        grid.setCellFontWidth(title.fontWidth);
    if (title.noUnderline)
        grid.setCellFontUnderline(false);
}

void format(FlexGrid &grid, const SheetSpec &decl)
{
    SetColAlign(&grid, decl.aligns);
    for (int col : decl.centredHeaders) {
        grid.setRow(0);
        if (grid.setCol(col))
            grid.setCellAlignment(decl.headerAlign);
    }
    for (int row = 2; row < grid.Rows(); ++row)
        for (int col : decl.signColumns) {
            const QString text = grid.TextMatrix(row, col);
            if (!grid.setRow(row) || !grid.setCol(col))
                continue;
            if (text.startsWith(QLatin1Char('-')))
                grid.setCellForeColor(Red);
            else if (text.startsWith(QLatin1Char('+')))
                grid.setCellForeColor(Blue);
        }
    if (decl.topRow >= 0)
        grid.setTopRow(decl.topRow);
    applyTitle(grid, decl.title);
    for (const SheetRowHeight &h : decl.rowHeights)
        grid.setRowHeight(h.row < 0 ? grid.Rows() + h.row : h.row, baseRows(h.times));
    SetColWidths(&grid, decl.widths);
    SetHeaders(&grid, decl.headers);
}

void fail(const SheetSpec &decl, SheetFailure how, FlexGrid &grid, bool missing = false)
{
    // A grid left with drawing off would never repaint until the next sheet.
    grid.setRedraw(true);
    if (how == SheetFailure::NoData)
        FG_Message(missing || decl.badDataText.isEmpty() ? decl.noDataText : decl.badDataText);
    else if (how == SheetFailure::EmptyCell)
        FG_Message(QString());
}

} // namespace

void SheetWalk::write(int column, const QString &text)
{
    if (!grid.setTextMatrix(row, column, text))
        vb::raise(SubscriptOutOfRange);
}

void SheetWalk::linkLook(int column)
{
    if (!grid.setRow(row) || !grid.setCol(column))
        return;
    grid.setCellForeColor(Blue);
    grid.setCellFontUnderline(true);
}

void SheetWalk::standardCell(const QString &cellHtml)
{
    standardCell(QStringView(cellHtml));
}

void SheetWalk::standardCell(QStringView cellHtml)
{
    write(col, cellTextOf(cellHtml));
    if (decl.linkColumns.contains(col))
        linkLook(col);
    ++col;
}

void FillSheet(const SheetSpec &decl)
{
    // A fill that ends before touching the grid gives the key back, so the
    // grid and the key that its clicks go by always agree.
    const QString previousType = CurType;
    selection().showSheet(decl.key);
    std::optional<HourglassPointer> hourglass;
    if (decl.hourglass)
        hourglass.emplace();
    SheetTarget target(decl.zoomable);
    FlexGrid *grid = target.grid();
    if (!grid)
        return;
    const SheetFill running(*grid);
    bool touched = false;
    const auto failed = [&](SheetFailure how, bool missing) {
        if (how == SheetFailure::Silent && !touched && !target.zooming())
            selection().showSheet(previousType);
        fail(decl, how, *grid, missing);
    };
    try {
        if (!QFileInfo::exists(resolvePath(decl.cachePath)))
            vb::raise(FileNotFound);
        QString page = ReadFile(decl.cachePath);
        fillYield();
        const QString table = decl.cut ? decl.cut(std::move(page)) : standardCut(decl, std::move(page));
        prepareGrid(*grid, decl);
        touched = true;
        if (decl.walk)
            decl.walk(*grid, decl, table);
        else if (decl.wholeRows)
            walkWholeRows(*grid, decl, table);
        else
            walkCells(*grid, decl, table);
        format(*grid, decl);
        grid->setRedraw(true);
        target.showZoom();
    } catch (const FillOvertaken &) {
        // A newer fill of the grid has it: this one leaves everything to it
        // (its hidden zoom window goes with the target).
    } catch (const PageNotice &notice) {
        grid->setRedraw(true);
        FG_Message(notice.message);
    } catch (const vb::Error &e) {
        if (e.number == FileNotFound)
            failed(decl.noDataText.isEmpty() ? SheetFailure::Silent : SheetFailure::NoData, true);
        else
            failed(e.number == vb::InvalidCall ? decl.onBadPage : decl.onOtherError, false);
    } catch (...) {
        failed(decl.onOtherError, false);
    }
}

QString keepHtml(const QString &page)
{
    const int start = vb::InStr(page, QStringLiteral("<html>"));
    const int end = vb::InStr(start, page, QStringLiteral("</html>"));
    return vb::Mid(page, start, end - start);
}

QString keepHtml(QString &&page)
{
    const int start = vb::InStr(page, QStringLiteral("<html>"));
    const int end = vb::InStr(start, page, QStringLiteral("</html>"));
    return midOf(std::move(page), start, end - start);
}

QString lowerTableTags(QString text)
{
    // Inside the tags only: a name such as "STRAITS TIMES" keeps its letters.
    static const QList<std::pair<QString, QString>> steps = {
        {QStringLiteral("TABLE"), QStringLiteral("table")}, {QStringLiteral("Table"), QStringLiteral("table")},
        {QStringLiteral("TR"), QStringLiteral("tr")},       {QStringLiteral("Tr"), QStringLiteral("tr")},
        {QStringLiteral("TD"), QStringLiteral("td")},       {QStringLiteral("Td"), QStringLiteral("td")}};
    return ReplaceInTags(std::move(text), steps);
}

QString replaceAll(QString text, const TextReplacements &steps)
{
    QList<std::pair<QString, QString>> pairs;
    pairs.reserve(steps.size());
    for (const TextReplacement &step : steps)
        pairs.append({step.from, step.to});
    return ReplaceChain(pairs).apply(std::move(text));
}

QString cutFrom(const QString &text, const QString &marker, const QString &end)
{
    const int start = vb::InStr(text, marker);
    const int stop = vb::InStr(start, text, end);
    return vb::Mid(text, start, stop - start);
}

QString cutFrom(QString &&text, const QString &marker, const QString &end)
{
    const int start = vb::InStr(text, marker);
    const int stop = vb::InStr(start, text, end);
    return midOf(std::move(text), start, stop - start);
}

void walkRowCells(SheetWalk &walk, QStringView rowText, const std::function<void(QStringView)> &f)
{
    walkRowCellsIn(walk, rowText, f);
}

void pageSaysNoData(const QString &message)
{
    throw PageNotice{message};
}

qsizetype findText(QStringView text, QStringView needle, qsizetype from)
{
    return findIn(text, needle, from);
}

TagSpans tagSpans(QStringView text, QStringView open, QStringView close)
{
    TagSpans spans;
    spans.unclosed =
        forEachTagSpan(text, open, close, [&](qsizetype start, qsizetype length) { spans.parts.append({start, length}); });
    return spans;
}

QString cellText(const QString &cellHtml)
{
    return cellTextOf(cellHtml);
}

namespace {

// The cell's text in the buffer: f(text, length).
template <typename F>
decltype(auto) withCellText(QStringView cellHtml, F &&f)
{
    // HtmlText with "&amp;" read as "&" and the tags dropped, then Trim, in
    // one pass: the text before the first ">" is a tag's too, and a ">"
    // outside a tag is dropped as a tag's end. A tag is passed over to its
    // ">" at once (nothing in it is kept).
    const QChar *in = cellHtml.constData();
    const char16_t *in16 = cellHtml.utf16();
    const qsizetype n = cellHtml.size();
    QVarLengthArray<QChar, 256> text(n);
    QChar *out = text.data();
    qsizetype length = 0;
    static constexpr char16_t Marks[] = {u'<', u'>', u'&'};
    const AnyLetterScan marks(Marks, 3);
    for (qsizetype i = scanFor(in16, 0, n, u'>'); i >= 0 && ++i < n;) {
        // The letters up to the next tag, ">" or "&" kept as they stand.
        const qsizetype mark = marks.in(in16, i, n);
        const qsizetype runEnd = mark < 0 ? n : mark;
        std::copy(in + i, in + runEnd, out + length);
        length += runEnd - i;
        if (mark < 0)
            break;
        i = mark;
        const QChar c = in[i];
        if (c == u'<') {
            i = scanFor(in16, i + 1, n, u'>');
        } else if (c == u'>') {
            continue;
        } else if (c == u'&' && QStringView(in + i, n - i).startsWith(u"&amp;")) {
            out[length++] = c;
            i += 4;
        } else {
            out[length++] = c;
        }
        // i stands on the last letter read: the loop steps past it.
    }
    qsizetype first = 0;
    while (first < length && out[first] == u' ')
        ++first;
    while (length > first && out[length - 1] == u' ')
        --length;
    return f(out + first, length - first);
}

} // namespace

QString cellTextOf(QStringView cellHtml)
{
    return withCellText(cellHtml, [](const QChar *text, qsizetype length) {
        return length ? QString(text, length) : QString();
    });
}

QString cellTextOf(QStringView cellHtml, bool *ampersand)
{
    return withCellText(cellHtml, [ampersand](const QChar *text, qsizetype length) {
        *ampersand = std::find(text, text + length, QLatin1Char('&')) != text + length;
        return length ? QString(text, length) : QString();
    });
}

QString &appendCellText(QString &into, QStringView cellHtml)
{
    return withCellText(cellHtml, [&](const QChar *text, qsizetype length) -> QString & {
        return into.append(text, length);
    });
}

QString cellTextsLine(QStringView rowHtml)
{
    QString line;
    line.reserve(rowHtml.size()); // one block: a cell's text and tab are shorter than its tags
    forEachCell(rowHtml, [&](QStringView cell) { appendCellText(line, cell).append(QLatin1Char('\t')); });
    return line;
}
