#pragma once
// The Qt side of the runtime's public objects is reached with viewOf (a menu item's, a
// control's: platform/qt/menus/menu_view.h, platform/qt/controls/control_view.h) and hostOf (a
// window's: platform/qt/windows/window_host.h). The public classes keep it opaque.

#include "qt_side.h"

#include "platform/object.h"

namespace rt {

// Through a reference: a null reference is a runtime error, as using it is.
template <class T>
auto viewOf(const Ref<T>& object) {
  return viewOf(object.get());
}

}  // namespace rt
