#include "error_report.h"

#include <QApplication>
#include <QMessageBox>

#include "message_box.h"
#include "qt_text.h"

namespace rt {

namespace {
ErrorReporter& currentReporter() {
  static ErrorReporter reporter;
  return reporter;
}

void showMessageBox(const ErrorRecord& record) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Runtime error %1").arg(record.number),
                  qs(errorReportText(record)), QMessageBox::Ok, QApplication::activeWindow());
  execMessageBox(box);
}
}  // namespace

ErrorReporter setErrorReporter(ErrorReporter reporter) {
  ErrorReporter previous = std::move(currentReporter());
  currentReporter() = std::move(reporter);
  return previous;
}

std::string errorReportText(const ErrorRecord& record) {
  std::string text = "Error " + std::to_string(record.number) + ": " + record.text + ".\n";
  text += "Object: " + (record.object.empty() ? std::string("(none)") : record.object) + "\n";
  text += "Event: " + (record.event.empty() ? std::string("(none)") : record.event) + "\n\n";
  text += "The script was ended; the program goes on.";
  return text;
}

void reportRuntimeError(const RuntimeError& error) {
  ErrorRecord record{error.number(), error.text(), error.place().object, error.place().event};
  if (currentReporter()) {
    currentReporter()(record);
  } else if (qApp) {
    showMessageBox(record);
  }
}

}  // namespace rt
