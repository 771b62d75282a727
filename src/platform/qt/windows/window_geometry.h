#pragma once
// Where a window's widgets go on screen, at what size and in which window state.

#include "platform/qt/core/qt_side.h"

#include "platform/values.h"

class QWidget;

namespace rt {

// Centres the widget over `over`, or on its screen when `over` is null.
void centreOn(QWidget* widget, QWidget* over);
// Shows a window's top-level widget normal, minimized or maximized.
void showInState(QWidget* top, Integer state);

}  // namespace rt
