#pragma once
// Whether the display can show the program's windows at all. Qt draws into images of 16 bits
// a pixel or more: on a display of fewer (an 8-bit X visual) nothing is drawn, windows stay
// black and parts of the style fail outright. The program then tells the user why and ends,
// rather than opening windows nobody can read.

#include "platform/qt/core/qt_side.h"

namespace rt {

// True when windows can be drawn; otherwise says why on standard error and answers false.
bool displayCanDraw();

}  // namespace rt
