#pragma once

#include "platform/ui/WindowDisposal.h"

#include <QCoreApplication>
#include <QEvent>

// Deletes now what was unloaded: the windows disposed of and the objects
// given to deleteLater. Called from the test function, where no handler
// is on the stack.
inline void dropDeleted()
{
    deleteDisposedWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
