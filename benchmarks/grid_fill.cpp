// Fills a 200 x 20 sheet through the grid helpers with drawing off, as the
// sheet routines do, then paints it once; prints the times. Then the grid's
// floor for the same cells (the texts set one by one into the grid, then
// fitted and painted), as sheet_fill --instructions counts it for each sheet.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "GridFloor.h"

#include "core/Utilities.h"
#include "platform/ui/FlexGridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// main times Runs fills of one grid through fillSheet, each followed by a forced repaint of the
// viewport. It then records the filled cells once and times Runs replays of them, each with a
// settle and paint. Each figure is the median of a sorted copy of its times; the first fill and
// first paint are printed beside their medians.
constexpr int Rows = 200;
constexpr int Cols = 20;

void fillSheet(FlexGrid *g)
{
    // Drawing stays off while the cells are set and is turned back on last, so the fill's time
    // leaves out painting; main times the repaint on its own.
    g->setRedraw(false);
    g->Clear();
    g->setRows(Rows);
    g->setCols(Cols);
    g->setBackColor(0xFFFFFF);
    g->setGridLines(1);
    QList<Variant> headers, widths, aligns;
    for (int c = 0; c < Cols; ++c) {
        headers << QStringLiteral("Column %1").arg(c);
        widths << 8;
        aligns << (c == 0 ? 1 : 7);
    }
    SetColAlign(g, aligns);
    SetColWidths(g, widths);
    SetHeaders(g, headers);
    // Row 0 holds the headers, so the data starts at row 1: 199 rows of 20 cells, 3980 cells in
    // all.
    for (short r = 1; r < Rows; ++r)
        for (short c = 0; c < Cols; ++c) {
            // One cell in three by (r + c) gets a minus sign and colour 0xFF, the rest a plus and
            // 0xFF0000; for example r = 1, c = 2 gives "-1.2". Odd rows get back colour 0xFFFFFF,
            // even rows 0xC0FFFF.
            const bool falling = (r + c) % 3 == 0;
            SetCell(g, r, c, QStringLiteral("%1%2.%3").arg(falling ? "-" : "+").arg(r).arg(c), 7, c == 0, Variant(),
                    falling ? 0xFF : 0xFF0000, (r % 2) ? 0xFFFFFF : 0xC0FFFF);
        }
    SetLinkCells(g, 2, Rows - 1, 1);
    g->setTopRow(1);
    g->setRedraw(true);
}

// Sorts a copy, so the caller's times keep their order; with an even count it takes the upper
// middle: 20 runs give the 11th smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Falls back to offscreen only when no platform is chosen and neither an X nor a Wayland
    // display is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    FlexGridView view;
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    FlexGrid *grid = view.grid();

    constexpr int Runs = 20;
    std::vector<double> fills, paints;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        fillSheet(grid);
        fills.push_back(double(t.nsecsElapsed()) / 1e6);

        t.restart();
        // repaint() paints at once rather than posting an update, so the timer spans the paint
        // itself.
        view.viewport()->repaint();
        paints.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    // Recorded after the last timed fill, so every floor run replays the same cells that fillSheet
    // produced.
    const bench::RecordedCells cells = bench::recordCells(*grid);
    std::vector<double> floors;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        bench::replayCells(view, cells);
        bench::settleAndPaint(&view);
        floors.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    QTextStream out(stdout);
    out << "grid_fill: " << Rows << " x " << Cols << " cells, " << Runs << " runs\n";
    out << "  fill through SetHeaders/SetColWidths/SetCell/SetLinkCells, Redraw off: median "
        << QString::number(median(fills), 'f', 2) << " ms, first " << QString::number(fills.front(), 'f', 2)
        << " ms\n";
    out << "  one repaint of the view (" << view.viewport()->width() << " x " << view.viewport()->height()
        << " px): median " << QString::number(median(paints), 'f', 2) << " ms, first "
        << QString::number(paints.front(), 'f', 2) << " ms\n";
    out << "  the floor: the same texts set one by one, drawing off, then drawn: median "
        << QString::number(median(floors), 'f', 2) << " ms\n";
    return 0;
}
