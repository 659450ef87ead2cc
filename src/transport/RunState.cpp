/*
 * Defines the shared run globals with their start values. The note functions add entries to the
 * failure lists, and resetRunState puts every global back to its start value.
 */
#include "transport/RunState.h"

QString BaseCaption;
bool StopFlag = false;
short TasksLeft = 0;
bool UpdateSelectedOnly = false;
QString RunStock;
QList<FailedFetch> FailedFetches;
bool RunErrorBoxShown = false;
QList<FailedStore> FailedStores;
QList<FailedSave> FailedSaves;

void noteFailedStore(const QString &file, const QString &why)
{
    FailedStores.append({file, why});
}

void noteSave(const QString &what, bool saved, const QString &why)
{
    // A save's outcome replaces any earlier entry for the same what, so a file is listed once with
    // its latest reason, and a success removes it.
    FailedSaves.removeIf([&](const FailedSave &f) { return f.what == what; });
    if (!saved)
        FailedSaves.append({what, why});
}

void noteFailedFetch(const QString &url, const QString &why)
{
    // Only the last entry is compared, so an address that fails again after a different one is
    // listed again.
    if (!FailedFetches.isEmpty() && FailedFetches.constLast().url == url)
        return;
    FailedFetches.append({url, why});
}

void resetRunState()
{
    BaseCaption.clear();
    StopFlag = false;
    TasksLeft = 0;
    UpdateSelectedOnly = false;
    RunStock.clear();
    FailedFetches.clear();
    RunErrorBoxShown = false;
    FailedStores.clear();
    FailedSaves.clear();
}
