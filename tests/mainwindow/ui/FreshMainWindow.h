#pragma once

#include "core/SharedState.h"
#include "core/Sites.h"
#include "transport/UpdateRun.h"
#include "sheets/ColLayout.h"
#include "support/DeadPort.h"
#include "support/OwnerReset.h"
#include "support/TempProfile.h"

#include <memory>

// A new profile for one main-window test, with the program's shared state,
// run state and column layout as a first start leaves them. Every site
// role points at a loopback port where nothing listens: whatever the window
// fetches (an Update a key or a click starts) asks no resolver, reaches
// nothing beyond this machine and is refused at once.
inline std::unique_ptr<TempProfile> freshMainWindowProfile()
{
    static const DeadPort nowhere;
    auto profile = std::make_unique<TempProfile>();
    profile->createProgramKey();
    setAllSiteHosts(QStringLiteral("127.0.0.1:%1").arg(nowhere.port()));
    resetColLayout();
    resetSharedState();
    return profile;
}
