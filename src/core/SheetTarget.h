#pragma once

#include "core/FillTarget.h"
#include "platform/FlexGrid.h"

#include <QString>

#include <functional>
#include <memory>

// Where a sheet is drawn: the main window's grid, or the grid of a new
// zoom window when the fill's request asks for one (FillTarget). The zoom
// window lives above the sheets; it offers itself through the factory
// installed at start.

// A zoom window asked for by a fill routine, created hidden for the fill's
// sheet and stock. A window that was never shown goes with its handle;
// once shown it lives on its own until the user closes it.
class ZoomWindowHandle
{
public:
    virtual ~ZoomWindowHandle() = default;
    // The window's grid (loading the window, so it records the sheet key).
    virtual FlexGrid *grid() = 0;
    // Shows the window modeless, owned by the main window.
    virtual void show() = 0;
};

using ZoomWindowFactory =
    std::function<std::unique_ptr<ZoomWindowHandle>(const QString &sheetKey, const QString &symbol)>;

// Installed once by the zoom window's module; empty: zooms draw into the main grid.
void setZoomWindowFactory(ZoomWindowFactory factory);
// The factory installed (empty: none).
const ZoomWindowFactory &zoomWindowFactory();

// The grid of one fill, from its request: for a new zoom window, that
// window's grid (the main grid when no zoom window can be had), else the
// main grid. A zoom window records the sheet key and the stock the fill
// gives, as the fill found them when it started (not as they stand when
// its grid is made: events may have run since). showZoom() ends a
// successful fill: the window is shown and pending events run once. A fill
// that ends without it leaves no hidden window behind: the window is
// dropped.
class SheetTarget
{
public:
    SheetTarget(FillTarget where, const QString &sheetKey, const QString &symbol);
    ~SheetTarget();
    SheetTarget(const SheetTarget &) = delete;
    SheetTarget &operator=(const SheetTarget &) = delete;

    FlexGrid *grid() const { return m_grid; }
    bool zooming() const { return m_zoom != nullptr; }
    void showZoom();

private:
    std::unique_ptr<ZoomWindowHandle> m_zoom;
    FlexGrid *m_grid = nullptr;
    bool m_shown = false;
};
