#pragma once

// The grid's floor: what showing a sheet's cells costs with no page read
// at all. The cells a fill left in a grid are recorded as their letters,
// and replayed one by one into a fresh grid and its view (drawing off while
// they are set, as the sheets do), each cell's text set from those letters
// where they stand (the grid keeps its letters in its rows' own buffers,
// no string a cell), then each cell's own format (font, colours,
// alignment, picture) and the columns' alignments set as the sheet left
// them; the view then fits its rows and columns and paints.

#include "platform/FlexGrid.h"

#include <QList>
#include <QString>

#include <vector>

class FlexGridView;
class QWidget;

namespace bench {

struct RecordedCells
{
    int rows = 0;
    int cols = 0;
    int fixedRows = 0;
    int fixedCols = 0;
    std::vector<int> colWidths; // twips, as the fill set them
    std::vector<int> colAlignments;
    int row = 0, col = 0; // the current cell
    QString letters;            // every cell's text, row by row, end to end
    std::vector<qsizetype> ends; // where each cell's text ends in letters
    // The cells with a format of their own, by their place row by row.
    std::vector<std::pair<qsizetype, FlexCellFormat>> formats;
};

RecordedCells recordCells(const FlexGrid &grid);

// Sets the cells into the view's grid, one by one, with drawing off, then
// turns drawing on (the view fits its cells to their texts).
void replayCells(FlexGridView &view, const RecordedCells &cells);

// The view made as the main window's grid view is: its columns follow its
// width and its cells fit their texts.
void makeLikeMainGrid(FlexGridView &view);

// Every font engine of the process dropped, and with them the glyphs they
// had drawn, and every text width and laid-out text the grid views keep
// forgotten: the next cells drawn load their glyphs, measure their texts
// and lay them out anew, as the first sheet of a session to show them does. False when the fonts could not be
// dropped (no font file to tell the font database of).
bool forgetGlyphsAndWidths();

// Runs the events that a fill, a replay or a resize left, then delivers
// the window's pending update request: one pass of events may leave that
// low-priority request queued behind events posted during the pass, and
// the paint it brings comes a few milliseconds later in a running program.
void settleAndPaint(QWidget *window);

} // namespace bench
