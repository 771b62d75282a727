#pragma once
// A sheet minimized, maximized or restored, told to a screen reader. Private to the platform
// layer.

#include "platform/qt/core/qt_side.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace rt {

// Tells assistive technologies "<title> minimized", "<title> maximized" or "<title> restored"
// when the active sheet of the area changes so, and "<title> minimized" when a minimized sheet
// becomes the active one: a screen reader names a sheet by its title and role only, whatever
// its state (Qt reports no minimized or maximized state for a sub-window, and Orca leaves out
// the events of an object reported iconified). Once for each sub-window frame: a recycled one
// is watched already (see watchMinimizing).
void tellSheetStates(QMdiArea* area, QMdiSubWindow* sub);

}  // namespace rt
