#pragma once
// A popup menu opening over the active window, and closing again, is not told to assistive
// technologies as the window activated anew. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

namespace rt::a11y {

// Qt's widget windows report their activation to assistive technologies whenever their native
// window gains or loses the keyboard (QWidgetWindow, on FocusIn and FocusOut: Qt 6.4.2 seen),
// also when a popup menu takes the keyboard and gives it back while the window stays the active
// one. Qt's AT-SPI bridge sends each report as "window activated", and a screen reader names the
// window again: "Frame frame." after the control menu's first entry, and once more after Escape
// before the sheet it went back to. From this call on those two reports are not made; the window's
// real activations and deactivations are reported as before (Qt reports them also through its
// WindowActivate and WindowDeactivate events).
void keepPopupsFromReactivating();

}  // namespace rt::a11y
