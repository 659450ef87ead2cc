/*
 * Picks the grid each sheet fill draws into and publishes it in TargetGrid. That is a new zoom
 * window's grid when one is asked for and the installed factory gives a window with a grid, else
 * the main window's grid. A count of zoom windows created but not yet shown backs ZoomFlag;
 * showZoom or the destructor of an unshown target takes each one off once.
 */
#include "core/TargetGrid.h"

#include "core/MainWindow.h"
#include "platform/Sleep.h"

QPointer<FlexGrid> TargetGrid;

namespace {

// Fills drawing into zoom windows not shown yet.
int g_unshownZooms = 0;
bool g_zoomUnshown = false;

// The flag follows the count: two hidden windows with one shown leave 1, so ZoomFlag stays true.
void countUnshown(int by)
{
    g_unshownZooms += by;
    g_zoomUnshown = g_unshownZooms > 0;
}

ZoomWindowFactory &zoomFactory()
{
    static ZoomWindowFactory factory;
    return factory;
}

FlexGrid *mainFG()
{
    MainWindow *window = mainWindow();
    return window ? window->mainGrid() : nullptr;
}

} // namespace

const bool &ZoomFlag = g_zoomUnshown;

void setZoomWindowFactory(ZoomWindowFactory factory)
{
    zoomFactory() = std::move(factory);
}

SheetTarget::SheetTarget(FillTarget where, const QString &sheetKey, const QString &symbol)
{
    if (where == FillTarget::NewZoomWindow && zoomFactory()) {
        m_zoom = zoomFactory()(sheetKey, symbol);
        if (m_zoom)
            m_grid = m_zoom->grid();
        // A window without a grid is dropped, so the fill falls back to the main grid and nothing
        // is counted.
        if (!m_grid)
            m_zoom.reset();
    }
    if (m_zoom)
        countUnshown(1);
    if (!m_grid)
        m_grid = mainFG();
    TargetGrid = m_grid;
}

SheetTarget::~SheetTarget()
{
    // A shown window was already counted off and lives on; only a hidden one is dropped here.
    if (!m_zoom || m_shown)
        return;
    countUnshown(-1);
    m_zoom.reset();
    TargetGrid = mainFG();
}

void SheetTarget::showZoom()
{
    if (!m_zoom || m_shown)
        return;
    // Set before showing, so the destructor neither drops the window nor counts it off again.
    m_shown = true;
    countUnshown(-1);
    m_zoom->show();
    DoEvents();
}

void resetTargetGrid()
{
    TargetGrid = nullptr;
    g_unshownZooms = 0;
    g_zoomUnshown = false;
    zoomFactory() = nullptr;
}
