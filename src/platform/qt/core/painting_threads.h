#pragma once
// The toolkit's pool of painting threads. Private to the platform layer.

#include "qt_side.h"

namespace rt {

// Holds the toolkit's pool of painting threads to a few (painting_threads.cpp says why).
void limitPaintingThreads();

}  // namespace rt
