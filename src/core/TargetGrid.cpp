#include "core/TargetGrid.h"

#include "core/MainWindow.h"
#include "platform/Sleep.h"

#include <QCoreApplication>

QPointer<FlexGrid> TargetGrid;

namespace {

bool g_zoomAsked = false;
int g_zoomDepth = 0; // the yields under way when it was asked

// The request, when the fill starting now is the one it was made for: no
// yield has begun since (a fill started inside another's yield runs deeper).
bool takeZoomRequest()
{
    if (!g_zoomAsked || g_zoomDepth != yieldDepth())
        return false;
    g_zoomAsked = false;
    return true;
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

const bool &ZoomFlag = g_zoomAsked;

ZoomRequest::ZoomRequest() : m_outerAsked(g_zoomAsked), m_outerDepth(g_zoomDepth)
{
    g_zoomAsked = true;
    g_zoomDepth = yieldDepth();
}

ZoomRequest::~ZoomRequest()
{
    // A zoom asked for inside another's wait leaves the other's as it was.
    g_zoomAsked = m_outerAsked;
    g_zoomDepth = m_outerDepth;
}

void setZoomWindowFactory(ZoomWindowFactory factory)
{
    zoomFactory() = std::move(factory);
}

SheetTarget::SheetTarget(bool zoomable)
{
    // Taken also when no zoom window can be had: the sheet goes to the main
    // grid, and the next sheet does not zoom by surprise.
    if (zoomable && takeZoomRequest() && zoomFactory()) {
        m_zoom = zoomFactory()();
        if (m_zoom)
            m_grid = m_zoom->grid();
        if (!m_grid)
            m_zoom.reset();
    }
    if (!m_grid)
        m_grid = mainFG();
    TargetGrid = m_grid;
}

SheetTarget::~SheetTarget()
{
    if (!m_zoom || m_shown)
        return;
    m_zoom.reset();
    TargetGrid = mainFG();
}

void SheetTarget::showZoom()
{
    if (!m_zoom || m_shown)
        return;
    m_zoom->show();
    m_shown = true;
    DoEvents();
}

void resetTargetGrid()
{
    TargetGrid = nullptr;
    g_zoomAsked = false;
    zoomFactory() = nullptr;
}
