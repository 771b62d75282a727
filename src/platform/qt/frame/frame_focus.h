#pragma once
// Where the keyboard focus of a frame goes when no one else says, and what a screen reader is
// told about it. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

class QMainWindow;
class QMdiArea;

namespace rt {

// Watches `frame` (its window activation and its menu bar) so that the focus is always on the
// active sheet or, with no sheet, on the frame itself, and so that a screen reader names it:
//  - the frame becomes active again (a menu or a dialog closed): the focused sheet or control
//    is announced after the window, instead of the window being the last word;
//  - Escape leaves the menu bar: the focus goes back to the active sheet or the frame instead
//    of staying, invisible, in the menu bar.
void keepFrameFocus(QMainWindow* frame);
// The same for `frame`'s client area: a sheet that becomes active is announced.
void keepSheetFocus(QMainWindow* frame, QMdiArea* area);

}  // namespace rt
