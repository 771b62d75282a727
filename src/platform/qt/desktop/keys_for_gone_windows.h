#pragma once
// Keys the X server gave a window that Qt has destroyed since. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

namespace rt {

// On X11, a key that the X server reported on a window of the program's that Qt has destroyed
// by the time it reads the key (a menu that a command closed and took down) goes to the window
// with the keyboard, as Qt gives every other key (keys_for_gone_windows.cpp says why).
// Elsewhere nothing changes.
void keepKeysForGoneWindows();

}  // namespace rt
