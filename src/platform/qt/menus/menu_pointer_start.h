#pragma once
// Menus that follow the pointer from its first move. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

namespace rt {

// Makes a menu opened before the program has seen the pointer at all follow the pointer's
// first move over it, as it does once the pointer has been seen (Qt 6.8; see the .cpp).
void followPointerInMenusFromTheFirstMove();

}  // namespace rt
