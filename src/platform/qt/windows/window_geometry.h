#pragma once
// Where a window's widgets go on screen, at what size and in which window state.

#include "platform/qt/core/qt_side.h"

#include "platform/values.h"

class QWidget;

namespace rt {

class Window;
struct WindowHost;

// The window's size and place in layout units, given to its top-level widget.
void applyGeometry(Window& window, WindowHost& host);
// Centres the widget over `over`, or on its screen when `over` is null.
void centreOn(QWidget* widget, QWidget* over);
// Shows the window's top-level widget normal, minimized or maximized.
void showInState(WindowHost& host, Integer state);

}  // namespace rt
