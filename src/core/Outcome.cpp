#include "core/Outcome.h"

#include "core/UpdateGuard.h"

Outcome Outcome::runActive()
{
    return Outcome(RunActive, updateRunningMessage());
}

Outcome Outcome::followedBy(const QString &more) const
{
    return done() ? *this : Outcome(m_kind, m_why + more);
}
