#pragma once
// A window that floats beside its frame (the floating toolbar) has no use for the keyboard: it
// leaves it to the modal dialog that is open, or else to the frame. Under X11 it is shown
// without activation and the dialog or frame is activated again when it gets the keyboard. A
// Wayland compositor gives the keyboard to each window it maps and lets no program hand it on,
// so there the keys that reach the floating window go on to the dialog or the frame: their
// access keys, shortcuts, Escape and Tab keep working.
// Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <functional>

class QWidget;

namespace rt {

// Makes the top-level window `floating` pass the keyboard on to the modal dialog that is open,
// or else to the window of its parent. `releaseNativeWindow` frees the floating window's native
// window (QWidget::destroy(), which only the window's own class may call); it is called once
// the window has been hidden, where the compositor would otherwise leave the keyboard nowhere.
void leaveKeyboardToOwner(QWidget* floating, std::function<void()> releaseNativeWindow);

// Whether a hidden floating window must give its native window up for the compositor to hand
// the keyboard on: on Wayland, where the Qt has that fault (workaround hidden-floating-surface).
bool hiddenWindowKeepsTheKeyboardAway();

}  // namespace rt
