#include "print_hooks.h"

#include <QMessageBox>
#include <QPdfWriter>

#include "platform/qt/core/core.h"
#include "platform/qt/windows/windows.h"
#include "print_setup_dialog.h"

namespace rt {

namespace {

PrintSetupHandler& setupHandler() {
  static PrintSetupHandler handler;
  return handler;
}
PrintFailureHandler& failureHandler() {
  static PrintFailureHandler handler;
  return handler;
}

}  // namespace

PrinterFactory& printerFactory() {
  static PrinterFactory factory;
  return factory;
}

void tellPrintFailure(const std::string& message) {
  if (failureHandler())
    return failureHandler()(message);
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Printing"), qs(message), QMessageBox::Ok,
                  modalOwner());
  execMessageBox(box);
}

std::optional<int> printSetupByHandler(PrintSettings& settings) {
  if (!setupHandler())
    return std::nullopt;
  return setupHandler()(settings);
}

bool choosePrintSettings(const print_server::Printers& printers, PrintSettings& settings) {
  PrintSetupDialog dialog(printers, settings, modalOwner());
  if (dialog.exec() != QDialog::Accepted)
    return false;
  settings = dialog.settings();
  return true;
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
