#include "core/SheetFill.h"

#include "platform/Sleep.h"

namespace {
SheetFill *g_running = nullptr;
} // namespace

SheetFill::SheetFill(FlexGrid &grid) : m_grid(&grid), m_ticket(grid.takeFillTicket()), m_interrupted(g_running)
{
    g_running = this;
}

SheetFill::~SheetFill()
{
    // Fills nest inside each other's yields, so they end in reverse order.
    g_running = m_interrupted;
}

bool SheetFill::overtaken() const
{
    return !m_grid || !m_grid->isNewestFill(m_ticket);
}

bool sheetFillRunning()
{
    return g_running != nullptr;
}

void fillYield()
{
    DoEvents();
    if (g_running && g_running->overtaken())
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
