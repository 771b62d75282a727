#pragma once
// Placing and arranging the sheets of a frame's client area. Private to the platform layer.
//
// An arrangement applies once, to the sheets as they are now; it is not kept up on resizing.
// Tiles, layer and cascade leave minimized sheets minimized and where they are, and lay the others
// out above the rows of icons that Arrange Icons lines up along the bottom edge. After any
// arrangement the active window is one that is not minimized, when there is one.

#include "platform/qt/core/qt_side.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/values.h"

namespace rt {

bool arrangeSheets(QMdiArea* area, Integer arrangement);
void placeNewSheet(QMdiArea* area, QMdiSubWindow* sheet, bool centre, Integer arrangeopen);

}  // namespace rt
