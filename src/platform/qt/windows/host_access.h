#pragma once
// The Qt side of the runtime's public objects: what a window, a menu item or a control shows
// itself with. The public classes keep it opaque; only the platform layer (and its tests) reach
// it, through these.

#include "platform/qt/core/qt_side.h"

#include "platform/object.h"

namespace rt {

class ControlObject;
class Menu;
class Window;
struct ControlView;
struct MenuItemView;
struct WindowHost;

// Null for null, and for a window before its create event.
WindowHost* hostOf(const Window* window);
MenuItemView* viewOf(const Menu* menu);
ControlView* viewOf(const ControlObject* control);
// Through a reference: a null reference is a runtime error, as using it is.
template <class T>
auto viewOf(const Ref<T>& object) {
  return viewOf(object.get());
}

}  // namespace rt
