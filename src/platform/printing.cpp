#include "platform/printing.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <map>

#include "platform/qt_text.h"

namespace rt {

namespace {

struct Job {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  bool pageUsed = false;
};

std::map<std::int32_t, Job>& jobs() {
  static std::map<std::int32_t, Job> open;
  return open;
}
std::int32_t nextJob = 1;

PrinterFactory& printerFactory() {
  static PrinterFactory factory;
  return factory;
}
PrintSetupHandler& setupHandler() {
  static PrintSetupHandler handler;
  return handler;
}
PrintFailureHandler& failureHandler() {
  static PrintFailureHandler handler;
  return handler;
}

// The settings that Print Setup changes and that every new job starts from.
QPrinter& setupPrinter() {
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

void reportFailure(const std::string& message) {
  if (failureHandler())
    return failureHandler()(message);
  QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Printing"), qs(message));
}

std::unique_ptr<QPrinter> newPrinter() {
  if (printerFactory())
    return printerFactory()();
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrinter& setup = setupPrinter();
  if (!setup.printerName().isEmpty())
    printer->setPrinterName(setup.printerName());
  if (!setup.outputFileName().isEmpty())
    printer->setOutputFileName(setup.outputFileName());
  printer->setPageLayout(setup.pageLayout());
  printer->setCopyCount(setup.copyCount());
  return printer;
}

}  // namespace

Long PrintOpen() {
  auto printer = newPrinter();
  if (printer->outputFormat() == QPrinter::NativeFormat && printer->printerName().isEmpty()) {
    reportFailure(
        "There is no printer to print to. Add a printer in the system's printer "
        "settings, or choose one in File > Print Setup.");
    return Long(-1);
  }
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(printer.get())) {
    reportFailure("The print job could not be started on \"" + u8(printer->printerName()) + "\".");
    return Long(-1);
  }
  const std::int32_t id = nextJob++;
  jobs()[id] = Job{std::move(printer), std::move(painter), false};
  return Long(id);
}

Integer printWidget(Long job, QWidget* widget, int x, int y) {
  auto found = job.isNull() ? jobs().end() : jobs().find(job.value());
  if (found == jobs().end() || !widget)
    return Integer(-1);
  Job& open = found->second;
  if (open.pageUsed)
    open.printer->newPage();
  // Device-independent pixels to printer dots.
  const double scale = open.printer->logicalDpiX() / 96.0;
  open.painter->save();
  open.painter->scale(scale, scale);
  widget->render(open.painter.get(), QPoint(x, y), QRegion(), QWidget::DrawChildren);
  open.painter->restore();
  open.pageUsed = true;
  return Integer(1);
}

Integer PrintClose(Long job) {
  auto found = job.isNull() ? jobs().end() : jobs().find(job.value());
  if (found == jobs().end())
    return Integer(-1);
  Job open = std::move(found->second);
  jobs().erase(found);
  if (!open.painter->end()) {
    reportFailure("The print job on \"" + u8(open.printer->printerName()) + "\" failed.");
    return Integer(-1);
  }
  return Integer(1);
}

Integer PrintSetup() {
  QPrinter& printer = setupPrinter();
  if (setupHandler())
    return Integer(setupHandler()(printer));
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  return Integer(dialog.exec() == QDialog::Accepted ? 1 : -1);
}

PrinterFactory setPrinterFactory(PrinterFactory factory) {
  PrinterFactory previous = std::move(printerFactory());
  printerFactory() = std::move(factory);
  return previous;
}
PrintSetupHandler setPrintSetupHandler(PrintSetupHandler handler) {
  PrintSetupHandler previous = std::move(setupHandler());
  setupHandler() = std::move(handler);
  return previous;
}
PrintFailureHandler setPrintFailureHandler(PrintFailureHandler handler) {
  PrintFailureHandler previous = std::move(failureHandler());
  failureHandler() = std::move(handler);
  return previous;
}

}  // namespace rt
