#pragma once
// Activating a sheet leaves the other inactive sheets as they are. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace rt {

// Adds `sub` to `area` (QMdiArea::addSubWindow). QMdiArea deactivates every sub-window but the
// one about to become active each time one does, the inactive ones too: each works out its title
// bar again (its title shaped anew to be elided) and repaints its frame, unchanged. Opening the
// n-th sheet so costs n such rounds, and opening 1,000 sheets about 35 times as much as opening
// 100. Around the area's step for `sub`, the sheets neither active nor becoming active are taken
// out of that round for its length; the one that was active is deactivated as before.
// Workaround inactive-sheets-untouched (platform/qt/core/workarounds.h).
void addToArea(QMdiArea* area, QMdiSubWindow* sub);

}  // namespace rt
