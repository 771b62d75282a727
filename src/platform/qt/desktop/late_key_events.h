#pragma once
// Key events that a screen reader's key listener hands back late. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

namespace rt {

// Keeps an access key (Alt+letter) working at the first press while a screen reader runs: the
// Alt press that came back late must not close the menu that the access key has just opened.
void keepAccessKeysWithScreenReader();

}  // namespace rt
