#pragma once
// The program's own icon, for when the desktop's icon theme has none of that name.

#include "platform/qt/core/qt_side.h"

#include <QIcon>

namespace rt {

// Two overlapping windows, drawn at whatever size is asked for when it is first asked for: a
// start-up that only hands the icon to the window system paints nothing it does not show.
QIcon applicationIcon();
// Every window and sheet shows this one icon, the desktop's if its icon theme has one.
void useApplicationIcon();

}  // namespace rt
