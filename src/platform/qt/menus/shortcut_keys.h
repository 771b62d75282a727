#pragma once
// A menu item's shortcut as Qt's key sequence. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QKeySequence>

namespace rt {

// Maps an item's shortcut code (virtual-key code, +256 Ctrl, +512 Shift, +1024 Alt) to Qt.
QKeySequence shortcutSequence(int code);

}  // namespace rt
