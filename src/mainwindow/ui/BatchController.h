#pragma once

#include "retrieval/BatchRun.h"

#include <QObject>

class QTimer;
class frmMain;

// The main window's part in the batch update: the Update command (start a
// run, or stop the one under way), the run of the selected stock, Stop, the
// auto-update minute, and the table that ties each update box to its fetch
// routine.
class BatchController : public QObject
{
public:
    explicit BatchController(frmMain &window);
    ~BatchController() override;

    void UpdateAll();
    void StopUpdate();
    // A batch run is under way and not stopped (the Update button reads
    // "Stop"): the Update command stops it.
    bool runActive() const;
    // The Update command for a run covering covers (the menus' "selected
    // stock" sets it for one press).
    void pressUpdateFor(RunCovers covers);
    void Timer1_Timer();
    // The fetch routine of each update box, and what a run needs besides.
    BatchTable batchTable() const;
    BatchServices batchServices() const;

private:
    frmMain &m_w;
    QTimer *Timer1 = nullptr; // the auto-update minute
    // What the run the Update command starts covers.
    RunCovers m_nextRunCovers = RunCovers::WholeSet;
};
