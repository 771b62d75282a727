#pragma once
// The window a modal window belongs to. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

class QWidget;

namespace rt {

// The window that a modal window opening now belongs to: the active window, or when none is
// active (the window manager has not given one the focus yet, or there is none) or the floating
// toolbar is, the frame.
// Null when no window is open.
QWidget* modalOwner();

// A modal dialog over `owner` has closed: `owner` asks the window system for the keyboard when a
// window of its own that takes no keyboard (the floating toolbar) is showing. IceWM gives the
// keyboard to that window, which refuses it, and then to no window at all (modal_owner.cpp).
void takeKeyboardBackAfterDialog(QWidget* owner);

// Makes `dialog` belong to its owner (modalOwner()) for the window system, unless it has a
// parent widget: the window manager or compositor keeps it above the owner and brings it back
// with it (modal_owner.cpp says why).
void keepAboveOwner(QWidget* dialog);

}  // namespace rt
