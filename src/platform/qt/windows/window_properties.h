#pragma once
// The window properties that follow the widgets: setting one changes what is on screen, and
// reading one while the window is open answers what is on screen (the user may have moved the
// toolbar or minimized the window).

#include "platform/qt/core/qt_side.h"

namespace rt {

class Window;

void followWindowProperties(Window* window);

}  // namespace rt
