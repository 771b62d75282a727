#pragma once
// The window system's news that a window took the keyboard, come too late. Private to the
// platform layer.

#include "qt_side.h"

class QWindow;

namespace rt {

// Whether the news that `window` took the keyboard is to be left unread: `window` has been
// hidden since the news was queued (late_activation.cpp says why).
bool activationCameTooLate(const QWindow* window);

}  // namespace rt
