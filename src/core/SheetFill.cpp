#include "core/SheetFill.h"

#include "core/Activity.h"
#include "platform/Sleep.h"

SheetFill::SheetFill(FlexGrid &grid) : m_grid(&grid), m_ticket(grid.takeFillTicket())
{
    m_interrupted = activity().swapFill(this);
}

SheetFill::~SheetFill()
{
    // Fills nest inside each other's yields, so they end in reverse order.
    activity().swapFill(m_interrupted);
}

bool SheetFill::overtaken() const
{
    return !m_grid || !m_grid->isNewestFill(m_ticket);
}

void fillYield()
{
    DoEvents();
    if (const SheetFill *running = activity().runningFill(); running && running->overtaken())
        throw FillOvertaken{};
}

void PacedFillYield::operator()()
{
    constexpr qint64 Interval = 10;
    if (m_sinceLast.isValid() && m_sinceLast.elapsed() < Interval)
        return;
    fillYield();
    m_sinceLast.start();
}

void runSheetFill(FlexGrid &grid, const std::function<void()> &fill)
{
    const SheetFill running(grid);
    try {
        fill();
    } catch (const FillOvertaken &) {
        // The newer fill has the grid: nothing more is written.
    }
}
