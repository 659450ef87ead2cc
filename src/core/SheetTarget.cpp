/*
 * Chooses the grid a fill draws into: a new zoom window's grid from the installed factory when the
 * request asks for one, otherwise the main window's grid, which is null when there is no main
 * window.
 */
#include "core/SheetTarget.h"

#include "core/MainWindow.h"
#include "platform/Sleep.h"

namespace {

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

void setZoomWindowFactory(ZoomWindowFactory factory)
{
    zoomFactory() = std::move(factory);
}

const ZoomWindowFactory &zoomWindowFactory()
{
    return zoomFactory();
}

SheetTarget::SheetTarget(FillTarget where, const QString &sheetKey, const QString &symbol)
{
    if (where == FillTarget::NewZoomWindow && zoomFactory()) {
        m_zoom = zoomFactory()(sheetKey, symbol);
        if (m_zoom)
            m_grid = m_zoom->grid();
        // A window that yields no grid is dropped, so the fill falls back to the main grid.
        if (!m_grid)
            m_zoom.reset();
    }
    if (!m_grid)
        m_grid = mainFG();
}

SheetTarget::~SheetTarget() = default;

void SheetTarget::showZoom()
{
    // Shows the window at most once.
    if (!m_zoom || m_shown)
        return;
    m_shown = true;
    m_zoom->show();
    DoEvents();
}
