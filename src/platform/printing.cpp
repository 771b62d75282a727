#include "platform/printing.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/qt/core/core.h"
#include "platform/qt/printing/printing.h"

namespace rt {

namespace {

// How long one call may wait on the printing service; the wait for the worker allows a little
// more, so that the service's own time-out is the one that speaks.
constexpr std::chrono::seconds kServiceBound{3};
constexpr std::chrono::milliseconds kWaitBound{kServiceBound + std::chrono::milliseconds(1500)};

void report(PrintFailure failure) {
  failure.seconds = static_cast<int>(kServiceBound.count());
  tellPrintFailure(describe(failure));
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
Integer send(print_jobs::Closed& job) {
  auto request = std::make_shared<print_server::JobRequest>();
  request->printer = job.printer;
  request->title = job.title;
  request->media = job.paper;
  request->copies = job.copies;
  request->document = std::move(job.document);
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
  if (print_jobs::onOwnWriter()) {
    const std::int32_t id = print_jobs::openOnOwnWriter();
    if (id == 0) {
      report({PrintProblem::NoPrinter, "", "", ""});
      return Long(-1);
    }
    return Long(id);
  }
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

  // The paper chosen in Print Setup; else the printer's default.
  const std::string& paper = !settings.paper.empty() ? settings.paper : printer->defaultMedia;
  return Long(
      print_jobs::openForService(printer->name, paper, settings.copies, settings.landscape));
}

Integer printWidget(Long job, QWidget* widget, const std::string& title, int x, int y) {
  if (job.isNull())
    return Integer(-1);
  std::string printer;
  switch (print_jobs::printPage(job.value(), widget, title, x, y, printer)) {
    case print_jobs::Page::NoJob:
      return Integer(-1);
    case print_jobs::Page::NotStarted:
      report({PrintProblem::NotStarted, title, printer, ""});
      return Integer(-1);
    case print_jobs::Page::Printed:
      break;
  }
  return Integer(1);
}

Integer PrintClose(Long job) {
  if (job.isNull())
    return Integer(-1);
  print_jobs::Closed closed = print_jobs::close(job.value());
  using State = print_jobs::Closed::State;
  switch (closed.state) {
    case State::NoJob:
      return Integer(-1);
    case State::Empty:  // nothing was printed into it: nothing to send
    case State::OnOwnWriter:
      return Integer(1);
    case State::Failed:
      report({PrintProblem::Failed, closed.title, closed.printer, ""});
      return Integer(-1);
    case State::ToSend:
      break;
  }
  return send(closed);
}

Integer PrintSetup() {
  PrintSettings& settings = printSettings();
  if (std::optional<int> answer = printSetupByHandler(settings))
    return Integer(*answer);
  const auto list = askPrinters();
  if (!list) {
    report({PrintProblem::SetupSilent, "", "", ""});
    return Integer(-1);
  }
  return Integer(choosePrintSettings(*list, settings) ? 1 : -1);
}

}  // namespace rt
