#pragma once
// Quitting on a signal. A desktop session that ends, or a user's `kill`, asks the program to
// quit with SIGTERM, SIGHUP or SIGINT: the program then quits as a user ends the run (modal
// windows close first, as the window manager's close would close them; then the main windows
// close, their sheets each running their close event) and ends with status 0. A second signal
// while that runs ends the program at once.
//
// The signal handler only writes the signal's number into a pipe; the event loop reads it and
// does the rest, so nothing that is unsafe inside a handler runs there.

#include "platform/qt/core/qt_side.h"

namespace rt {

// Installs the handlers; once, after the QApplication exists.
void installQuitOnSignals();

}  // namespace rt
