#pragma once
// The Qt side of printing: what Window::Print renders with, and the seams through which tests
// print without the printing service.

#include "platform/qt/core/qt_side.h"

#include <functional>
#include <memory>
#include <string>

#include "platform/values.h"
#include "print_settings.h"

class QPdfWriter;
class QWidget;

namespace rt {

// Renders a widget into an open job at (x, y) in device-independent pixels; the first window
// printed names the job (`title`). Private to the platform layer, used by Window::Print.
Integer printWidget(Long job, QWidget* widget, const std::string& title, int x, int y);

// Seams for tests: a PDF writer of the program's own that new jobs print to instead of the
// printing service (none: there is no printer), the printer setup dialog, and the report of a
// failed job.
using PrinterFactory = std::function<std::unique_ptr<QPdfWriter>()>;
PrinterFactory setPrinterFactory(PrinterFactory factory);
using PrintSetupHandler = std::function<int(PrintSettings& settings)>;
PrintSetupHandler setPrintSetupHandler(PrintSetupHandler handler);
using PrintFailureHandler = std::function<void(const std::string& message)>;
PrintFailureHandler setPrintFailureHandler(PrintFailureHandler handler);

}  // namespace rt
