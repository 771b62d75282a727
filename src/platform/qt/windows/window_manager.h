#pragma once
// Whether a window manager looks after the top-level windows. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

namespace rt {

// False on an X display that no window manager runs on (a bare X server, a kiosk): nobody there
// maximizes, moves or decorates a window, it keeps the size and place it asked for. True
// everywhere else, and on window systems that are their own window manager (Wayland).
bool windowManagerRuns();

}  // namespace rt
