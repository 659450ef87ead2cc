#pragma once

#include <functional>

// Where a sheet's fill draws, as the request that starts it says: the main
// window's grid (a tree click, a redraw after a change, a menu) or the grid
// of a new zoom window (the zoom command). A fill that can be zoomed takes
// it as an argument and keeps it to its end; nothing else decides it.
enum class FillTarget {
    MainGrid,
    NewZoomWindow,
};

// The fill as a request for the main grid.
inline std::function<void()> inMainGrid(void (*fill)(FillTarget))
{
    return [fill] { fill(FillTarget::MainGrid); };
}
