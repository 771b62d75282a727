#pragma once
// The floating toolbar on Wayland: a popup of its frame, not a window of its own. A compositor
// activates every top-level window it maps, and Qt's Wayland platform maps a tool window as
// one: the frame was then drawn inactive for as long as the toolbar floated, although the keys
// still reached it. A popup that takes no grab the compositor neither activates nor gives the
// keyboard. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

class QPoint;
class QWidget;

namespace rt {

// Makes `palette` (a top-level window not yet shown, its parent the frame) a popup of its
// frame, where the window system is Wayland (workaround palette-as-popup): answers whether it
// did. Such a popup is no window to the compositor, which therefore cannot move it. Behind a
// modal dialog it takes no clicks, as the frame takes none: Qt's widgets hold them off (seen on
// 6.4.2, 6.8.2, 6.11.2), though its window layer never blocks a popup.
bool floatAsPopup(QWidget* palette);

// Moves the popup `palette` shown by floatAsPopup() to `corner`: answers false where a plain
// move does it. Qt before 6.8 does not reposition a popup on the screen (workaround
// popup-shown-again): there it is shown again at the new place.
bool movePopup(QWidget* palette, const QPoint& corner);

}  // namespace rt
