#pragma once
// Minimized sheets in a frame's client area: each shows its whole title on hover (its icon's
// caption is cut short) and can be dragged by its title, and the active window is never one of them
// while a window that is not minimized is there to take over, so that what the user sees active is
// what Close, Print and the Edit commands work on. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace rt {

// Watches a sub-window of the area; a recycled sub-window is watched once.
bool watchMinimizing(QMdiArea* area, QMdiSubWindow* sub);

// When the active window is minimized (or there is none), activates the window that is not
// minimized and was active most recently, if there is one.
void activateShownWindow(QMdiArea* area);

}  // namespace rt
