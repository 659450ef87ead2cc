#pragma once

// MaxReplyBytes: the largest reply a fetch takes, far above any real page;
// a larger one is not stored and counts as not fetched.
#include "platform/LineReader.h"

#include <QList>
#include <QString>

// State of the batch update run that every fetch routine shares.

// The main window's caption without a status text; statuses are shown as
// BaseCaption, four blanks and the status.
extern QString BaseCaption;
// True once a run has ended or Stop was asked; false at start and during a run.
extern bool StopFlag;
// Ticked categories of the current run not yet done.
extern short TasksLeft;

// The next run covers the selected stock only (reset at the end of a run).
extern bool UpdateSelectedOnly;
// The stock a run for the selected stock alone covers: taken when the run
// starts and kept to its end, whatever stock is chosen meanwhile. "" while
// no such run goes on (a run over the whole set).
extern QString RunStock;

// A page of the run that could not be fetched: its address and why.
struct FailedFetch
{
    QString url;
    QString why;
};
// The run's failed fetches, in order; emptied when a run starts.
extern QList<FailedFetch> FailedFetches;
// Notes a failed fetch; the same address twice in a row counts once.
void noteFailedFetch(const QString &url, const QString &why);

// A socket error of the run has been shown in a box: the later ones of the
// same run go to the status panel (and, with the failed pages, to the
// error log) so that a site that refuses every page asks once, not once
// per page. Cleared when a run starts.
extern bool RunErrorBoxShown;
// A page or file of the run that came but could not be stored (a full
// disk, say): its path and why. The old file stays.
struct FailedStore
{
    QString file;
    QString why;
};
// The run's store failures, in order; emptied when the run's end says them.
extern QList<FailedStore> FailedStores;
void noteFailedStore(const QString &file, const QString &why);

// A record file the run saves into (the stock set, the portfolio) whose
// last save failed: what it holds ("stock set", "portfolio") and why. Each
// stock's save tries again; one that succeeds takes the file off the list,
// and the run's end says those still on it.
struct FailedSave
{
    QString what;
    QString why;
};
extern QList<FailedSave> FailedSaves;
// Notes the outcome of a save of the run (why is read only when it failed).
void noteSave(const QString &what, bool saved, const QString &why = QString());

void resetRunState();
