#include "platform/printing.h"

#include <QApplication>
#include <QBuffer>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>
#include <map>

#include "platform/qt/core/core.h"
#include "platform/qt/printing/printing.h"
#include "platform/qt/windows/windows.h"

namespace rt {

namespace {

// How long one call may wait on the printing service; the wait for the worker allows a little
// more, so that the service's own time-out is the one that speaks.
constexpr std::chrono::seconds kServiceBound{3};
constexpr std::chrono::milliseconds kWaitBound{kServiceBound + std::chrono::milliseconds(1500)};
constexpr double kMarginMillimeters = 10;

struct Job {
  // Through the printing service: the pages go into a PDF in memory.
  std::string printer;
  std::string paper;
  int copies = 1;
  std::unique_ptr<QBuffer> pdf;
  std::unique_ptr<QPdfWriter> writer;
  // Or into a PDF writer of the program's own (tests).
  std::unique_ptr<QPdfWriter> ownPrinter;

  QPagedPaintDevice* device = nullptr;
  std::unique_ptr<QPainter> painter;  // begun by the first page, when the job's name is known
  std::string title;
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

void report(PrintFailure failure) {
  failure.seconds = static_cast<int>(kServiceBound.count());
  const std::string message = describe(failure);
  if (failureHandler())
    return failureHandler()(message);
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Printing"), qs(message), QMessageBox::Ok,
                  modalOwner());
  execMessageBox(box);
}

// The printers as the service lists them, asked within the bound; null when it did not answer.
std::shared_ptr<const print_server::Printers> askPrinters() {
  auto list = std::make_shared<print_server::Printers>();
  list->reach = print_server::Reach::NoAnswer;
  if (!runBounded([list] { *list = print_server::listPrinters(kServiceBound); }, kWaitBound) ||
      list->reach == print_server::Reach::NoAnswer)
    return nullptr;
  return list;
}

Long openOwnPrinter() {
  auto printer = printerFactory()();
  if (!printer) {
    report({PrintProblem::NoPrinter, "", "", ""});
    return Long(-1);
  }
  Job job;
  job.device = printer.get();
  job.ownPrinter = std::move(printer);
  const std::int32_t id = nextJob++;
  jobs()[id] = std::move(job);
  return Long(id);
}

PrintProblem problemOf(print_server::JobState state) {
  using print_server::JobState;
  switch (state) {
    case JobState::NotRunning:
      return PrintProblem::ServiceDown;
    case JobState::NoAnswer:
      return PrintProblem::ServiceSilent;
    case JobState::NoSuchPrinter:
      return PrintProblem::PrinterGone;
    case JobState::NotAccepting:
      return PrintProblem::NotAccepting;
    case JobState::Stopped:
      return PrintProblem::Stopped;
    case JobState::Held:
      return PrintProblem::Held;
    case JobState::Ended:
      return PrintProblem::Ended;
    case JobState::Queued:
    case JobState::Refused:
      break;
  }
  return PrintProblem::Refused;
}

// Sends a finished PDF to its printer and reports what did not go as asked.
Integer send(Job& job) {
  auto request = std::make_shared<print_server::JobRequest>();
  request->printer = job.printer;
  request->title = job.title;
  request->media = job.paper;
  request->copies = job.copies;
  request->document = job.pdf->data().toStdString();
  auto outcome = std::make_shared<print_server::JobOutcome>();
  outcome->state = print_server::JobState::NoAnswer;
  if (!runBounded([request, outcome] { *outcome = submitJob(*request, kServiceBound); },
                  kWaitBound))
    outcome->state = print_server::JobState::NoAnswer;
  if (outcome->state == print_server::JobState::Queued)
    return Integer(1);
  report({problemOf(outcome->state), job.title, job.printer, outcome->message});
  return Integer(-1);
}

}  // namespace

PrintSettings& printSettings() {
  static PrintSettings settings;
  return settings;
}

Long PrintOpen() {
  if (printerFactory())
    return openOwnPrinter();
  const auto list = askPrinters();
  if (!list) {
    report({PrintProblem::ServiceSilent, "", "", ""});
    return Long(-1);
  }
  if (list->reach == print_server::Reach::NotRunning) {
    report({PrintProblem::ServiceDown, "", "", ""});
    return Long(-1);
  }
  // The printer chosen in Print Setup, and no other; else the system's default.
  const PrintSettings& settings = printSettings();
  const std::string name = settings.printer.empty() ? list->defaultPrinter : settings.printer;
  const print_server::Printer* printer = list->find(name);
  if (!printer) {
    const PrintProblem problem = !settings.printer.empty() ? PrintProblem::PrinterGone
                                 : list->printers.empty()  ? PrintProblem::NoPrinter
                                                           : PrintProblem::NoDefault;
    report({problem, "", settings.printer, ""});
    return Long(-1);
  }
  if (!printer->accepting) {
    report({PrintProblem::NotAccepting, "", printer->name, ""});
    return Long(-1);
  }

  Job job;
  job.printer = printer->name;
  job.paper = !settings.paper.empty() ? settings.paper : printer->defaultMedia;
  QPageSize paper = pageSizeOf(job.paper);
  if (!paper.isValid())
    paper = pageSizeOf(localPaper());
  job.copies = settings.copies;
  job.pdf = std::make_unique<QBuffer>();
  job.pdf->open(QIODevice::WriteOnly);
  job.writer = std::make_unique<QPdfWriter>(job.pdf.get());
  job.writer->setPageLayout(QPageLayout(
      paper, settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(kMarginMillimeters, kMarginMillimeters, kMarginMillimeters, kMarginMillimeters),
      QPageLayout::Millimeter));
  job.device = job.writer.get();
  const std::int32_t id = nextJob++;
  jobs()[id] = std::move(job);
  return Long(id);
}

Integer printWidget(Long job, QWidget* widget, const std::string& title, int x, int y) {
  auto found = job.isNull() ? jobs().end() : jobs().find(job.value());
  if (found == jobs().end() || !widget)
    return Integer(-1);
  Job& open = found->second;
  if (!open.painter) {
    // The job is named after the first window printed into it.
    open.title = title;
    (open.ownPrinter ? open.ownPrinter : open.writer)->setTitle(qs(title));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(open.device)) {
      const std::string printer = open.printer;
      jobs().erase(found);
      report({PrintProblem::NotStarted, title, printer, ""});
      return Integer(-1);
    }
    open.painter = std::move(painter);
  } else if (open.pageUsed) {
    open.device->newPage();
  }
  // Device-independent pixels to printer dots.
  const double scale = open.device->logicalDpiX() / 96.0;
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
  if (!open.painter)
    return Integer(1);  // nothing was printed into it: nothing to send
  if (!open.painter->end()) {
    report({PrintProblem::Failed, open.title, open.printer, ""});
    return Integer(-1);
  }
  if (open.ownPrinter)
    return Integer(1);
  return send(open);
}

Integer PrintSetup() {
  PrintSettings& settings = printSettings();
  if (setupHandler())
    return Integer(setupHandler()(settings));
  const auto list = askPrinters();
  if (!list) {
    report({PrintProblem::SetupSilent, "", "", ""});
    return Integer(-1);
  }
  PrintSetupDialog dialog(*list, settings, modalOwner());
  if (dialog.exec() != QDialog::Accepted)
    return Integer(-1);
  settings = dialog.settings();
  return Integer(1);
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
