#pragma once
// The toolkit's pool of painting threads. Private to the platform layer.

#include "qt_side.h"

namespace rt {

// Keeps a few of the toolkit's painting threads for the whole run instead of letting the
// pool start and end them as painting comes and goes (painting_threads.cpp says why).
void keepPaintingThreads();

}  // namespace rt
