#pragma once
// An open submenu stays the menu the keys go to when its menu is activated late. Private to the
// platform layer.

#include "platform/qt/core/qt_side.h"

namespace rt {

// Sets the key path's step SubmenuOnTop (Qt 6.8 and later; see the .cpp).
void keepSubmenusOnTop();

}  // namespace rt
