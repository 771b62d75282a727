#pragma once
// The toolkit's pool of painting threads. Private to the platform layer.

#include "qt_side.h"

namespace rt {

// Starts the toolkit's painting threads, a few, for the whole run (painting_threads.cpp says
// why). Once; later calls change nothing.
void startPaintingThreads();

// How the start went: the threads that run, and those that could not start.
struct PaintingThreads {
  int running = 0;
  int failed = 0;
};
PaintingThreads paintingThreads();

}  // namespace rt
