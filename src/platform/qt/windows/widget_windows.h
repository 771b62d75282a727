#pragma once
// Which runtime window a widget shows (a sub-window, main window, dialog or a window's client).

#include "platform/qt/core/qt_side.h"

class QWidget;

namespace rt {

class Window;

// Binds the widget to the window, until the widget is deleted or bound again.
void bindWidget(QWidget* widget, Window* window);
// The widget shows no window (a sub-window frame kept for the next sheet).
void unbindWidget(const QWidget* widget);
// The runtime window shown in a widget, if any.
Window* windowOfWidget(QWidget* widget);

}  // namespace rt
