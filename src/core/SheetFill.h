#pragma once

#include "platform/FlexGrid.h"

#include <QElapsedTimer>
#include <QPointer>

#include <functional>

// One fill of a grid: a sheet's routine writing a page or the records into
// it. A fill that lets pending events run may find, once they have, that
// the user started another fill of the same grid among them (another stock
// chosen): the newer fill owns the grid, and the older one ends at its
// yield without writing anything more. Fills of different grids (the main
// grid, a zoom window's) leave each other alone.

// Thrown by the yield of a fill that a newer fill of its grid overtook; the
// fill's routine ends on it without a word (FillSheet, runSheetFill).
struct FillOvertaken
{
};

// The running fill, from when it has its grid until it ends: it takes the
// grid's next ticket, and the fill it interrupted, if any, is the running
// one again when it goes. The program's owner of what runs (Activity)
// knows it meanwhile: no long action begins inside its yield.
class SheetFill
{
public:
    explicit SheetFill(FlexGrid &grid);
    ~SheetFill();
    SheetFill(const SheetFill &) = delete;
    SheetFill &operator=(const SheetFill &) = delete;

    // A newer fill of the grid has started, or the grid is gone.
    bool overtaken() const;

private:
    QPointer<FlexGrid> m_grid;
    quint64 m_ticket = 0;
    SheetFill *m_interrupted = nullptr;
};

// The one yield of a fill: pending events run (a whole other fill may run
// among them), then a running fill that a newer one overtook ends
// (FillOvertaken).
void fillYield();

// The same paced by time, for a walk over many cells: events run at the
// first call, later only once 10 ms have passed since they last ran, so
// the window keeps responding without a pass of events for every cell.
class PacedFillYield
{
public:
    void operator()();

private:
    QElapsedTimer m_sinceLast;
};

// A fill of a sheet's own into grid: fill runs as the running fill and,
// overtaken, ends quietly at its yield.
void runSheetFill(FlexGrid &grid, const std::function<void()> &fill);
