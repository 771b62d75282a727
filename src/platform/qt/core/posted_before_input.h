#pragma once
// The order of posted events and the user's input. Private to the platform layer.

#include "qt_side.h"

namespace rt {

// Posted events run before the key presses and clicks that come after them, however long the
// window system's queue has grown meanwhile (posted_before_input.cpp says why).
void runPostedEventsBeforeInput();

}  // namespace rt
