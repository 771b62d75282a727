#pragma once
// Print jobs. `PrintOpen` starts a job on the printer chosen in `PrintSetup` (the system's
// default printer when none was chosen), a window's `Print` renders into it, `PrintClose`
// sends it and reads back what became of it. A job that does not reach its printer is reported
// to the user once, in plain words; the program goes on. No call waits on the printing service
// longer than a few seconds, and the windows keep painting while one waits.

#include "platform/values.h"

namespace rt {

Long PrintOpen();
Integer PrintClose(Long job);
// The runtime's printer setup dialog.
Integer PrintSetup();

}  // namespace rt
