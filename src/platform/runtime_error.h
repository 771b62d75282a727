#pragma once
// Runtime errors. An error ends the running script at once: it is thrown as an exception and
// caught only at the outermost dispatch (a menu choice, a button, a posted event, the opening of
// the application), which shows the runtime's error report and lets the program go on.

#include <functional>
#include <stdexcept>
#include <string>

namespace rt {

enum ErrorNumber : int {
  NullObjectReference = 20502,
  ArrayBounds = 20503,
  NullArrayIndex = 20508,
  ConversionError = 20511,
  // A counting loop whose next step would carry its counter past the range of its type.
  CounterOverflow = 20512,
};

// Where a script is running: the object's class name and the event. The report names the
// innermost script that was running when the error was raised.
struct ScriptPlace {
  std::string object;
  std::string event;
};

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const std::string& text);
  int number() const { return number_; }
  const std::string& text() const { return text_; }
  const ScriptPlace& place() const { return place_; }

 private:
  int number_;
  std::string text_;
  ScriptPlace place_;
};

[[noreturn]] void raise(int number);  // throws RuntimeError with the runtime's text for number
std::string errorText(int number);

// Marks a script as running for as long as it lives; nests.
class ScriptScope {
 public:
  ScriptScope(std::string object, std::string event);
  ~ScriptScope();
  ScriptScope(const ScriptScope&) = delete;
  ScriptScope& operator=(const ScriptScope&) = delete;
};
ScriptPlace currentScript();

// The outermost dispatch: runs the script and reports a runtime error instead of letting it out.
// Answers false when the script ended with an error.
bool runScript(const std::string& object, const std::string& event,
               const std::function<void()>& fn);

}  // namespace rt
