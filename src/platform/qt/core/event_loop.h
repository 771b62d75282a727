#pragma once
// The Qt event loop as the runtime's posted events use it (platform/events.cpp keeps their queue
// and their rules). Private to the platform layer.

#include "qt_side.h"

namespace rt {

// Queues one Qt event behind whatever the loop has waiting; when it comes up, `run` runs. Does
// nothing before the application object exists.
void queueOnEventLoop(void (*run)());
// Lets the loop deliver what it has waiting, running `drain` between its rounds, then deletes
// what waits for deletion.
void processEventLoop(void (*drain)());

}  // namespace rt
