#pragma once

#include <QSize>
#include <QString>

class FlexGrid;

// What the lower folders ask of the main window: its data grid, the
// caption and the status panels where a run shows its progress, and the
// end of a run. Everything else the window shows follows the owners of the
// records and the selection by their signals. The main window implements
// this; lower folders reach it through mainWindow().
class MainWindow
{
public:
    virtual ~MainWindow() = default;

    // The window's data grid `FG`, which the sheets' one-cell message
    // always writes to.
    virtual FlexGrid *mainGrid() = 0;
    // The size of that grid on the screen, in pixels (empty when not shown).
    virtual QSize gridViewSize() const { return QSize(); }

    // The window's caption and its status panels Panel1(0..7) (6 the
    // transfer state, 7 the task counter), as the transports show status.
    virtual QString caption() const = 0;
    virtual void setCaption(const QString &text) = 0;
    virtual void setPanelText(int index, const QString &text) = 0;
    // The window's StopUpdate: ends or aborts the batch run.
    virtual void endBatchRun() = 0;
};

// The main window's caption without a status text; statuses are shown as
// BaseCaption, four blanks and the status.
extern QString BaseCaption;

// The main window in force (nullptr before it is created).
MainWindow *mainWindow();
void setMainWindow(MainWindow *window);
