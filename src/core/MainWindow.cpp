/*
 * Holds the main window pointer and the shared BaseCaption text.
 */
#include "core/MainWindow.h"

QString BaseCaption;

namespace {
MainWindow *g_mainWindow = nullptr;
}

MainWindow *mainWindow()
{
    return g_mainWindow;
}

void setMainWindow(MainWindow *window)
{
    g_mainWindow = window;
}
