#include "print_messages.h"

namespace rt {

namespace {

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string notPrinted(const PrintFailure& f) {
  return f.document.empty() ? "Nothing was printed" : quoted(f.document) + " was not printed";
}

std::string printer(const PrintFailure& f) {
  return f.printer.empty() ? "the printer" : "the printer " + quoted(f.printer);
}

// The service's own words, when they add something.
std::string because(const PrintFailure& f) {
  return f.detail.empty() ? "" : " (" + f.detail + ")";
}

}  // namespace

std::string describe(const PrintFailure& f) {
  switch (f.problem) {
    case PrintProblem::NoPrinter:
      return notPrinted(f) +
             ": there is no printer on this computer. Add a printer in the system's printer "
             "settings, then print again.";
    case PrintProblem::NoDefault:
      return notPrinted(f) +
             ": no printer was chosen and the system has no default printer. Choose a printer "
             "in File > Print Setup, then print again.";
    case PrintProblem::ServiceDown:
      return notPrinted(f) +
             ": the printing service (CUPS) of this computer is not running, so no printer can "
             "be reached. Start the printing service, then print again.";
    case PrintProblem::ServiceSilent:
      if (!f.document.empty())
        return quoted(f.document) + " was sent to " + printer(f) +
               ", but the printing service (CUPS) stopped answering within " +
               std::to_string(f.seconds) +
               " seconds, so it is not known whether it prints. Look at the printer's queue "
               "before printing again.";
      return notPrinted(f) + ": the printing service (CUPS) did not answer within " +
             std::to_string(f.seconds) +
             " seconds. Try again in a moment; if this keeps happening, restart the printing "
             "service.";
    case PrintProblem::PrinterGone:
      return notPrinted(f) + ": " + printer(f) +
             ", chosen in File > Print Setup, no longer exists. Choose another printer there, "
             "then print again.";
    case PrintProblem::NotAccepting:
      return notPrinted(f) + ": " + printer(f) +
             " does not accept jobs at the moment. Print again once it accepts jobs, or choose "
             "another printer in File > Print Setup.";
    case PrintProblem::Stopped:
      return quoted(f.document) + " waits in the queue of " + printer(f) + ", which is stopped" +
             because(f) + ". It prints once the printer is started again.";
    case PrintProblem::Held:
      return quoted(f.document) + " is held in the queue of " + printer(f) + because(f) +
             ". It prints once the job is released.";
    case PrintProblem::Ended:
      return notPrinted(f) + ": " + printer(f) + " stopped the job" + because(f) + ".";
    case PrintProblem::Refused:
      return notPrinted(f) + ": " + printer(f) + " refused the job" + because(f) + ".";
    case PrintProblem::NotStarted:
      return "The print job could not be started on " + printer(f) + ".";
    case PrintProblem::Failed:
      return "The print job on " + printer(f) + " failed.";
    case PrintProblem::SetupSilent:
      return "Print Setup cannot show the printers: the printing service (CUPS) did not answer "
             "within " +
             std::to_string(f.seconds) +
             " seconds. Try again in a moment; if this keeps happening, restart the printing "
             "service.";
  }
  return notPrinted(f) + ".";
}

}  // namespace rt
