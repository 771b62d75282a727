#pragma once
// Closed sheets leave their sub-window frame to the next sheet of the same frame: Qt keeps
// memory for every sub-window frame it has ever drawn (title bar pictures among it) until the
// application ends, so making a new one per sheet would grow the program sheet by sheet.

#include "platform/qt/core/qt_side.h"

class QMdiSubWindow;

namespace rt {

struct WindowHost;

// Keeps the closed sheet's sub-window frame for the next sheet of its frame; false when the
// frame has no room for it (or is closing), and the frame goes with the sheet.
bool recycleSubWindow(WindowHost& sheet);
// A kept sub-window frame of the frame, or null.
QMdiSubWindow* takeSpareSubWindow(WindowHost& frame);

}  // namespace rt
