#pragma once

#include "core/FillTarget.h"
#include "core/Variant.h"
#include "platform/FlexGrid.h"
#include "text/CharScan.h"
#include "text/TableText.h"
#include "text/TableWalk.h"
#include "text/VbString.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// The data sheet pattern: a fill routine turns one cached page into a
// formatted grid. A sheet declares what is its own in a SheetSpec (key,
// cache file, clean-up, marker, grid size, link columns, alignments,
// widths, headers, title, row heights, no-data text) and FillSheet runs the
// shared steps:
//   sheet key -> target grid (main grid, or a new zoom window's grid when
//   the fill's request asks for one) -> read the cached page -> cut the table text ->
//   prepare the grid with drawing off -> walk rows and cells -> format ->
//   drawing on -> show the zoom window.
// Text searches are case-sensitive and count from 1, as the page parsers
// were written; a search that finds nothing makes the next cut fail with
// vb::Error 5, which is how a page without its content reports itself.
// Positions are plain ints, so pages longer than 32,767 characters read
// like short ones.

// One replace-all step, letter case significant.
struct TextReplacement
{
    QString from;
    QString to;
};
using TextReplacements = QList<TextReplacement>;

// How a fill ends on a failure other than a missing cache file (which
// always shows the sheet's no-data text as the main grid's only cell).
enum class SheetFailure {
    Silent,    // the grid keeps what it held or what was written so far
    NoData,    // the no-data text as the main grid's only cell
    EmptyCell, // an empty one-cell message in the main grid
};

// A row height set after the walk: row < 0 counts from the end (-1 the
// last row); times is a multiple of BaseRowHeight (0 hides the row).
struct SheetRowHeight
{
    int row;
    double times;
};

// The title cell. It is always bold; the other formats apply when given.
struct SheetTitle
{
    QString text;
    int row = 1;
    int col = 0;
    OleColor backColor = 0; // 0: left as it is
    int align = -1;         // -1: left as it is
    int textStyle = 0;      // 0: left as it is
    float fontWidth = 0;    // 0: left as it is
    bool noUnderline = false;
};

struct SheetSpec;

// One cell of a page row as the walk found it: its part of the page, from
// its "<td" up to its end tag, and its text as cellTextOf reads it.
struct SheetCell
{
    QStringView html;
    QStringView text;

    // The text as a string; null when it is empty, as cellTextOf gives it.
    QString string() const { return text.isEmpty() ? QString() : text.toString(); }
};

// Where the walk stands while it writes one page row; a sheet with cells
// of its own kind writes through it.
struct SheetWalk
{
    const SheetSpec &decl;
    FlexGrid &grid;
    int row = 0;
    int col = 0;
    bool lastCell = false; // the cell being written is its row's last

    // Writes (row, column); a cell the grid does not have fails the fill
    // (vb::Error 381), as the grid control refused it.
    void write(int column, QStringView text);
    // Blue and underlined, (row, column) left current.
    void linkLook(int column);
    // The pattern's own cell step: the cleaned text into the current
    // column, the link look where the column is a link column, then one
    // column on.
    void standardCell(const SheetCell &cell);
};

// The table text a sheet's cut leaves, with the writings of the table words
// a walk reads in it where the cut decides them page by page (else the
// sheet's own, SheetSpec::words). A walk of the sheet's own that takes the
// text alone reads it as its text.
struct SheetTable
{
    SheetTable(QString text)
        : text(std::move(text))
    {
    }
    SheetTable(QString text, TableWords words)
        : text(std::move(text))
        , words(words)
    {
    }
    operator const QString &() const { return text; }

    QString text;
    std::optional<TableWords> words;
};

struct SheetSpec
{
    // The sheet.
    QString key;        // stored in CurType before anything else
    QString cachePath;  // DataDir + "\Cache\DataSheet\" + file name
    QString noDataText; // shown when the cache file is missing (none: the grid stays)
    QString badDataText; // shown for a bad page where it differs from noDataText
    bool hourglass = false;

    // The page. Unless the sheet cuts the page itself (cut), the pattern
    // keeps "<html>".."</html>", drops tabs and takes the table from the
    // marker up to the next "</table>", as the page reads with its table
    // words in lower case (tableFrom).
    QString marker;
    std::function<SheetTable(QString page)> cut; // the page handed over, for changes in place
    // The writings of the table words the walk reads in the text the
    // sheet's own cut leaves, where the cut does not say; the pattern's cut
    // leaves them as the page wrote them, and they are read in any writing
    // (TableWords::AnyCase).
    TableWords words = TableWords::AsWritten;

    // The grid before the walk (Clear, white, flat grid lines).
    int rows = 3;
    int cols = 1;

    // The walk: page rows from firstRow on. wholeRows appends each page
    // row as one AddItem of its cell texts (skipping the first skipRows);
    // otherwise cells are written one by one, one empty row appended after
    // each page row, and the row the walk moves to gets nextRowHeight x
    // BaseRowHeight (0: none).
    int firstRow = 2;
    bool wholeRows = false;
    int skipRows = 0;
    QList<int> linkColumns;
    double nextRowHeight = 2;
    std::function<void(SheetWalk &walk, const SheetCell &cell)> cell; // (a SheetCellStep)
    // A walk of the sheet's own in place of the above (sections, lists).
    std::function<void(FlexGrid &grid, const SheetSpec &decl, const SheetTable &table)> walk;

    // Formatting, applied in this order after the walk.
    QList<Variant> aligns;      // SetColAlign
    QList<int> centredHeaders;  // cells of row 0 centred (headerAlign)
    int headerAlign = 4;
    QList<int> signColumns;     // rows 2 on: "-" red, "+" blue
    int topRow = 1;             // -1: TopRow left alone
    SheetTitle title;           // no text: no title
    QList<SheetRowHeight> rowHeights;
    QList<Variant> widths;      // SetColWidths (percent of the grid's width)
    QList<Variant> headers;     // SetHeaders

    SheetFailure onBadPage = SheetFailure::Silent;    // vb::Error 5: marker, tag or end not found
    SheetFailure onOtherError = SheetFailure::Silent; // anything else (a cell past the last column)
};

// Runs the fill routine a SheetSpec declares, into the grid its request
// names (a sheet a zoom cannot redraw is drawn into the main grid). Never throws. Whatever way it
// ends, the grid draws again and no unshown zoom window stays behind. The
// sheet's steps yield only through fillYield (core/SheetFill.h): a fill
// that a newer fill of its grid overtook there ends at once, leaving the
// grid, its drawing and the sheet key to the newer one. What the steps
// show of the stock (titles, messages) is taken into the SheetSpec before the
// fill starts, never read from the chosen stock while they run.
void FillSheet(const SheetSpec &decl, FillTarget where);

// For a sheet's own steps inside FillSheet: the page says it holds no data.
// The message becomes the main grid's only cell and the fill ends there;
// the sheet's key stays, since the grid now shows that sheet's message.
[[noreturn]] void pageSaysNoData(const QString &message);

// Steps the fill routines share, also for sheets that cut their pages
// their own way. They raise vb::Error 5 where a needed text is absent.

// The part from the first "<html>" up to, not including, the next "</html>".
QString keepHtml(const QString &page);
// The same cut out of a page that is no longer needed, where it stands.
QString keepHtml(QString &&page);
QString replaceAll(QString text, const TextReplacements &steps);
// vb::Mid(text, start, length) for a text that is no longer needed: the part
// kept where it stands, with no copy (the same checks and errors).
QString midOf(QString &&text, int start, int length);
// From the first marker up to, not including, the next `end` after it.
QString cutFrom(const QString &text, const QString &marker, const QString &end);
QString cutFrom(QString &&text, const QString &marker, const QString &end);
// The same moved to the start of the text's own room, the room after it
// given back: a caller that lengthens it then grows it with no copy.
QString cutToFront(QString &&text, const QString &marker, const QString &end);
// midOf, the part moved to the start of the text's room the same way.
QString midToFront(QString &&text, int start, int length);
// cutFrom(lowerTableTags(text), marker, "</table>") for a text that is no
// longer needed, without lowering the table words: the part as the page
// wrote it, where it stands, for a walk that reads the table words in any
// writing (TableWords::AnyCase).
QString tableFrom(QString &&text, const QString &marker);
// The same as a page's clean-up that takes texts out after lowering its
// table words leaves it, read in the writings it leaves.
SheetTable tableFrom(LoweredPage &&page, const QString &marker);
// The cleaned page's text from start up to, not including, stop, where it
// stands, read in the writings it leaves.
SheetTable partOf(LoweredPage &&page, qsizetype start, qsizetype stop);
// keepHtml, the tabs dropped, then tableFrom: the pattern's own cut.
QString htmlTableFrom(QString &&page, const QString &marker);

// Calls f with each cell of the row a table walk stands on, walk.lastCell
// telling whether the cell is the row's last; without f, the pattern's own
// cell step (walk.standardCell) on each. A cell without its end tag then
// fails the page (vb::Error 5).
using SheetCellStep = std::function<void(SheetWalk &walk, const SheetCell &cell)>;
void walkRowCells(SheetWalk &walk, const TableWalk &row, const SheetCellStep &f);

// Each row of the table from the skipRows-th on one grid row of its cells'
// texts. A cell or a row without its end tag fails the page.
void addWholeRows(FlexGrid &grid, QStringView table, TableWords words, int skipRows);
