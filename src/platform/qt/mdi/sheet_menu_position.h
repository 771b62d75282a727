#pragma once
// The menu position a sheet was opened with (OpenSheet's `position`): the title of the shown
// menu that lists the open windows while the sheet is active; 0 for the default.

#include "platform/qt/core/qt_side.h"

#include "platform/values.h"

namespace rt {

class Window;

Integer sheetMenuPosition(Window* sheet);

}  // namespace rt
