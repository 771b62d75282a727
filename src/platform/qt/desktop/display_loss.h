#pragma once
// The program's end when the display goes away. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

namespace rt {

// Makes the end the same on every Qt when the Wayland compositor goes away: Qt's message, then
// status 1 (QtWayland 6.6 and later end with 255; see the .cpp). Does nothing elsewhere.
void endWithStatusOneWhenTheCompositorGoes();

}  // namespace rt
