#pragma once
// What the user is told when a print did not reach the printer: which document, which
// printer, what happened and what to do, in plain words. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <string>

namespace rt {

enum class PrintProblem {
  NoPrinter,      // the system has no printer at all
  NoDefault,      // printers exist, but none was chosen and none is the default
  ServiceDown,    // the printing service does not run
  ServiceSilent,  // the printing service did not answer in time
  PrinterGone,    // the chosen printer does not exist any more
  NotAccepting,   // the printer refuses jobs
  Stopped,        // the job waits in a stopped queue
  Held,           // the job is held in its queue
  Ended,          // the printer aborted or cancelled the job
  Refused,        // the printer refused the job for another reason
  NotStarted,     // the job could not be started (printing to a device of the program)
  Failed,         // the job could not be finished (idem)
  SetupSilent,    // Print Setup could not list the printers: no answer in time
};

struct PrintFailure {
  PrintProblem problem;
  std::string document;  // the job's name; empty when nothing was printed yet
  std::string printer;   // empty when none was found
  std::string detail;    // the printing service's own words, may be empty
  int seconds = 0;       // the bound of a call that went unanswered
};

std::string describe(const PrintFailure& failure);

}  // namespace rt
