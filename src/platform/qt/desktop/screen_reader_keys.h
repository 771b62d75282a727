#pragma once
// The keyboard's round trip through a screen reader: each key goes to the AT-SPI registry first,
// and reaches the program only when no screen reader kept it. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

class QEvent;
class QObject;

namespace rt {

// The first step of the key path (core/key_path.h), run for every key the application
// dispatches, ahead of every filter. Answers true when `event` is a key from the window system
// that waits for the screen reader's answer; it is handed to the program afterwards, unless the
// screen reader keeps it.
bool holdKeyForScreenReader(QObject* receiver, QEvent* event);

// Makes it the key path's first step.
void holdKeysForScreenReader();

}  // namespace rt
