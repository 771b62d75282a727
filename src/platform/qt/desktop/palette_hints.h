#pragma once
// What the window manager may do to a tool palette. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

class QPoint;
class QWidget;

namespace rt {

// Tells the window manager that `palette` (a native window, not yet mapped) is a toolbar of its
// parent window that can be moved and closed only: never minimized or maximized. A window manager
// minimizes the parent window with a window that belongs to it, so minimizing a palette would
// minimize the whole frame. Does nothing where the window system offers no such hints.
void restrictWindowManagerActions(QWidget* palette);

// Where the X server has the palette's window, in Qt's device-independent pixels (the root's
// native pixels divided by the scale, about the screen's corner, as Qt converts them); false
// where there is no X connection or no answer.
bool positionOnDisplay(QWidget* palette, QPoint* where);

}  // namespace rt
