#pragma once

#include "core/Outcome.h"

#include <QString>

// While a batch Update runs, its fetches write each stock's quote into the
// current set's records and the last sale into the portfolio's trades, by
// symbol, through the records' owners. Nothing may add, move or remove a
// record meanwhile: the owners ask here first.

// A run is under way and not stopped, from its first step to its last or
// to the user's Stop: a read of the one owner of what runs (Activity).
bool updateRunning();

// What the user is told when a change waits for the run's end.
QString updateRunningMessage();
inline constexpr const char *UpdateRunningTitle = "Update running";

// When a run is under way, tells the user so in a box that only informs
// and answers true: the caller then changes nothing.
bool refusedWhileUpdating();
// Tells the user what an owner of the records answered (done says
// nothing): a change that waits for the run's end in the "Update running"
// box, any other failure as a warning under title, with more after it.
void sayFailure(const Outcome &outcome, const QString &title, const QString &more = QString());
