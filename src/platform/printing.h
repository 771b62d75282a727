#pragma once
// Print jobs. `PrintOpen` starts a job on the default printer (as chosen in `PrintSetup`),
// a window's `Print` renders into it, `PrintClose` ends it. A job that cannot start or finish
// is reported to the user once; the program goes on.

#include <functional>
#include <memory>
#include <string>

#include "platform/values.h"

class QPrinter;
class QWidget;

namespace rt {

Long PrintOpen();
Integer PrintClose(Long job);
// The runtime's printer setup dialog.
Integer PrintSetup();

// Renders a widget into an open job at (x, y) in device-independent pixels. Private to the
// platform layer, used by Window::Print.
Integer printWidget(Long job, QWidget* widget, int x, int y);

// Seams for tests and for where jobs go: the printer a new job prints to, the printer dialog,
// and the report of a failed job.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
PrinterFactory setPrinterFactory(PrinterFactory factory);
using PrintSetupHandler = std::function<int(QPrinter& printer)>;
PrintSetupHandler setPrintSetupHandler(PrintSetupHandler handler);
using PrintFailureHandler = std::function<void(const std::string& message)>;
PrintFailureHandler setPrintFailureHandler(PrintFailureHandler handler);

}  // namespace rt
