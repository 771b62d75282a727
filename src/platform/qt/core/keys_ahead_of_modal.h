#pragma once
// Keys typed ahead of a modal window that one of them opens. Private to the platform layer.

#include "qt_side.h"

#include <memory>

class QKeyEvent;
class QObject;
class QWindow;

namespace rt {

// A key that reaches the program for a window that a modal window blocks waits, with every key
// after it, until a window that takes keys has the keyboard, and then goes to that window: keys
// typed while the program is busy or stopped go to the dialog one of them opened, and those
// after the one that closes it go back to the frame (keys_ahead_of_modal.cpp says why). Made
// once, on every platform, when the running Qt is the one the program was built with (it reads
// Qt's private classes); answers the holder, which qApp owns, or null.
QObject* holdKeysAheadOfModalWindows();

// For a key that the program hands on to `window` itself, after Qt has let it through (the
// screen reader's round trip): answers true when the key waits, because a modal window blocks
// `window` or keys wait already; it is then sent, when its turn comes, to the window that has
// the keyboard by then. False: send it now.
bool holdKeyAheadOfModalWindow(QWindow* window, std::shared_ptr<QKeyEvent> key);

namespace testing {
// How long held keys wait at most for a window that takes keys (3 s); answers the old bound.
int setKeysAheadOfModalLongestWait(int ms);
}  // namespace testing

}  // namespace rt
