#pragma once
// The Qt side of printing: what Window::Print renders with, and the seams through which tests
// print without the printing service.

#include "platform/qt/core/qt_side.h"

#include <functional>
#include <memory>
#include <optional>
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

// The factory set, if any (print_jobs.cpp prints to its writers).
PrinterFactory& printerFactory();
// Tells the user that a print failed, in a message box over the active window (or the test's
// handler).
void tellPrintFailure(const std::string& message);
// Print Setup's answer from the test's handler, if one is set.
std::optional<int> printSetupByHandler(PrintSettings& settings);

namespace print_server {
struct Printers;
}
// The Print Setup dialog over `printers`: true when the user chose, and `settings` now hold it.
bool choosePrintSettings(const print_server::Printers& printers, PrintSettings& settings);

}  // namespace rt
