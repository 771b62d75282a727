#pragma once
// Routes the close box, the control menu and Alt+F4 through Close, so that the close event
// and the destroy event run however a window is closed.

#include "platform/qt/core/qt_side.h"

class QDialog;
class QWidget;

namespace rt {

class Window;

// Makes closing `top` close `window` through the runtime. A widget routed before (a recycled
// sub-window frame) now serves `window`.
void routeCloseThroughRuntime(QWidget* top, Window* window);
// A recycled sub-window frame serves no sheet until it is routed again.
void stopRoutingClose(QWidget* top);
// The dialog of a response window: Escape goes through Close like the close box.
QDialog* newResponseDialog(Window* window);

}  // namespace rt
