#pragma once
// Closed sheets leave their sub-window frame to the next sheet of the same client area: Qt keeps
// memory for every sub-window frame it has ever drawn (title bar pictures among it) until the
// application ends, so making a new one per sheet would grow the program sheet by sheet. The
// kept frames belong to the client area and go with it.

#include "platform/qt/core/qt_side.h"

class QMdiArea;
class QMdiSubWindow;

namespace rt {

// Takes the closed sheet's sub-window frame out of `area` and keeps it for the next sheet; false
// when the area has no room for it, and the frame goes with the sheet.
bool recycleSubWindow(QMdiArea* area, QMdiSubWindow* sub);
// A kept sub-window frame of the area, or null.
QMdiSubWindow* takeSpareSubWindow(QMdiArea* area);

}  // namespace rt
