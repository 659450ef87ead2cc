#pragma once

#include "core/SheetTarget.h"

#include <QPointer>

// Watches the zoom windows fills ask for through the factory installed
// now: how many are made and not shown (a fill under way, or one that left
// its window behind) and the grid of the last one made. The factory is
// put back when the watch goes.
class ZoomWatch
{
public:
    ZoomWatch();
    ~ZoomWatch();
    ZoomWatch(const ZoomWatch &) = delete;
    ZoomWatch &operator=(const ZoomWatch &) = delete;

    int unshown() const { return m_unshown; }
    FlexGrid *lastGrid() const { return m_lastGrid; }

private:
    ZoomWindowFactory m_watched;
    int m_unshown = 0;
    QPointer<FlexGrid> m_lastGrid;
};
