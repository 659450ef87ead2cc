/*
 * The RunActive outcome carries the running Update's message as its text.
 */
#include "core/Outcome.h"

#include "core/UpdateGuard.h"

Outcome Outcome::runActive()
{
    return Outcome(RunActive, updateRunningMessage());
}
