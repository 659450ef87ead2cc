/*
 * Wraps the zoom window factory found at construction. Every window it makes counts as unshown
 * until its first show() or its destruction, and each grid() call records that grid. With no
 * factory installed, the watch installs nothing and restores nothing.
 */
#include "support/ZoomWatch.h"

namespace {

class WatchedZoom : public ZoomWindowHandle
{
public:
    WatchedZoom(std::unique_ptr<ZoomWindowHandle> window, int &unshown, QPointer<FlexGrid> &lastGrid)
        : m_window(std::move(window)), m_unshown(unshown), m_lastGrid(lastGrid)
    {
        ++m_unshown;
    }
    ~WatchedZoom() override
    {
        // A window destroyed before it was shown stops counting, so the count covers only live
        // windows that were never shown.
        if (!m_shown)
            --m_unshown;
    }
    FlexGrid *grid() override { return m_lastGrid = m_window->grid(); }
    void show() override
    {
        if (!m_shown)
            --m_unshown;
        m_shown = true;
        m_window->show();
    }

private:
    std::unique_ptr<ZoomWindowHandle> m_window;
    int &m_unshown;
    // The QPointer reads null once that grid is deleted.
    QPointer<FlexGrid> &m_lastGrid;
    bool m_shown = false;
};

} // namespace

ZoomWatch::ZoomWatch() : m_watched(zoomWindowFactory())
{
    if (!m_watched)
        return;
    setZoomWindowFactory([this](const QString &sheetKey, const QString &symbol) -> std::unique_ptr<ZoomWindowHandle> {
        std::unique_ptr<ZoomWindowHandle> window = m_watched(sheetKey, symbol);
        if (!window)
            return nullptr;
        return std::make_unique<WatchedZoom>(std::move(window), m_unshown, m_lastGrid);
    });
}

ZoomWatch::~ZoomWatch()
{
    if (m_watched)
        setZoomWindowFactory(m_watched);
}
