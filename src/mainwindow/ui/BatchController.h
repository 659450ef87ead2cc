#pragma once

#include "retrieval/BatchRun.h"

#include <QObject>

class QTimer;
class frmMain;

// The main window's part in the batch update: starting and stopping a run
// (the Update button, the menus, the auto-update minute), the run's look on
// the toolbar and the tray, the set's controls held during a run, and the
// table that ties each update box to its fetch routine.
class BatchController : public QObject, public BatchView
{
public:
    explicit BatchController(frmMain &window);
    ~BatchController() override;

    QTimer *Timer1 = nullptr; // the auto-update minute

    void UpdateAll();
    void StopUpdate();
    // A batch run is under way and not stopped (the toolbar's first caption
    // reads "Stop"): the Update button stops it.
    bool runActive() const;
    // The Update button pressed for a run covering covers (the menus'
    // "selected stock" sets it for one press).
    void pressUpdateFor(RunCovers covers);
    void Timer1_Timer();
    QString updateCaption() const override;
    void setRunningLook(bool running) override;
    // The set's controls take clicks while no Update holds the records.
    void enableSetControls(bool enabled);
    // The fetch routine of each update box, and what a run needs besides.
    BatchTable batchTable() const;
    BatchServices batchServices() const;

private:
    frmMain &m_w;
    bool m_setControlsEnabled = true;
    // What the run the Update button starts covers.
    RunCovers m_nextRunCovers = RunCovers::WholeSet;
};
