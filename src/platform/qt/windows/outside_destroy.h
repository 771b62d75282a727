#pragma once
// Windows that another X client destroys. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

namespace rt {

// On X11, a window of the program that another client destroys (XDestroyWindow) is closed as
// its close box would close it (outside_destroy.cpp says why). Elsewhere nothing changes.
void closeWindowsDestroyedFromOutside();

}  // namespace rt
