#pragma once
// The runtime's error report: what the user sees when a runtime error ends a script. By default
// a modal message box; tests install a recorder so that nothing blocks.

#include "qt_side.h"

#include <functional>
#include <string>

#include "platform/runtime_error.h"

namespace rt {

struct ErrorRecord {
  int number = 0;
  std::string text;
  std::string object;
  std::string event;
};

using ErrorReporter = std::function<void(const ErrorRecord&)>;

// Installs a reporter (an empty one restores the message box); answers the previous one.
ErrorReporter setErrorReporter(ErrorReporter reporter);
void reportRuntimeError(const RuntimeError& error);
// The text of the report, as the message box shows it.
std::string errorReportText(const ErrorRecord& record);

}  // namespace rt
