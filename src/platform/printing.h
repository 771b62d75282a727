#pragma once
// Print jobs. `PrintOpen` starts a job on the printer chosen in `PrintSetup` (the system's
// default printer when none was chosen), a window's `Print` renders into it, `PrintClose`
// sends it and reads back what became of it. A job that does not reach its printer is reported
// to the user once, in plain words; the program goes on. No call waits on the printing service
// longer than a few seconds, and the windows keep painting while one waits.

#include <functional>
#include <memory>
#include <string>

#include "platform/print_settings.h"
#include "platform/values.h"

class QPrinter;
class QWidget;

namespace rt {

Long PrintOpen();
Integer PrintClose(Long job);
// The runtime's printer setup dialog.
Integer PrintSetup();

// Renders a widget into an open job at (x, y) in device-independent pixels; the first window
// printed names the job (`title`). Private to the platform layer, used by Window::Print.
Integer printWidget(Long job, QWidget* widget, const std::string& title, int x, int y);

// Seams for tests: a printer of the program's own that new jobs print to instead of the
// printing service, the printer setup dialog, and the report of a failed job.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
PrinterFactory setPrinterFactory(PrinterFactory factory);
using PrintSetupHandler = std::function<int(PrintSettings& settings)>;
PrintSetupHandler setPrintSetupHandler(PrintSetupHandler handler);
using PrintFailureHandler = std::function<void(const std::string& message)>;
PrintFailureHandler setPrintFailureHandler(PrintFailureHandler handler);

}  // namespace rt
