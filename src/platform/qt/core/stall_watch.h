#pragma once
// Under a limit on the address space, once a thread could not start, the program ends (status 1,
// saying why) when its main thread stops answering. Private to the platform layer.

#include "qt_side.h"

namespace rt {

// Starts the watch (once; later calls do nothing). Safe from any thread: Qt's message handler
// calls it when a thread could not start.
void watchTheMainThreadFromNowOn();

}  // namespace rt
