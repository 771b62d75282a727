#pragma once
// The program's one QApplication and what the runtime asks of it: its event loop, its name, its
// top-level widgets, the end of the run. Every event passes its notify() before any event filter,
// Qt's accessibility bridge included: the key path's first step runs there (key_path.h), and
// memory that ran out in a handler ends the program there, before the exception unwinds through
// Qt's code, which is not exception-safe. Private to the platform layer.

#include "qt_side.h"

#include <functional>
#include <string>

namespace rt {

// Runs `run` while the program's QApplication exists, and answers what it answers. Qt gets no
// argument of the user's: whatever the command line, the program is the same.
int withQtApplication(const std::function<int()>& run);
// Whether any top-level widget exists, shown or not.
bool anyTopLevelWidget();
// Runs the event loop until the run ends; answers its status.
int runEventLoop();
void setQtApplicationName(const std::string& name);
// The run goes on when the last window closes: the runtime ends it when the frame goes.
void keepRunningWhenTheLastWindowCloses();
// Frees the objects whose deletion waits for the event loop.
void freeDeferredDeletes();
// Ends the event loop with status 0, once the event that is running is through.
void postQuit();

}  // namespace rt
