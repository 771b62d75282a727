#pragma once
// Runs work that may block (a call to the print server) on a worker thread, while the calling
// thread's event loop keeps running: windows repaint and the program notices the display going
// away. User input is held back until the work ends, and a window closed meanwhile closes
// afterwards, so nothing the user does runs in the middle of the work.

#include "platform/qt/core/qt_side.h"

#include <chrono>
#include <functional>

namespace rt {

// Answers whether `work` ended within `bound`. When it did not, the work runs on to its end
// on its own and must own everything it touches (share its result through a shared_ptr).
bool runBounded(std::function<void()> work, std::chrono::milliseconds bound);

}  // namespace rt
