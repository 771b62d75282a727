#include "platform/runtime_error.h"

#include <new>
#include <vector>

#include "platform/qt/core/core.h"

namespace rt {

namespace {
std::vector<ScriptPlace>& scriptStack() {
  static std::vector<ScriptPlace> stack;
  return stack;
}
}  // namespace

std::string errorText(int number) {
  switch (number) {
    case NullObjectReference:
      return "Null object reference";
    case ArrayBounds:
      return "Array boundary exceeded";
    case NullArrayIndex:
      return "Null array index";
    case ConversionError:
      return "Value cannot be converted to a string";
    case CounterOverflow:
      return "Loop counter exceeds the range of its type";
    default:
      return "Runtime error";
  }
}

RuntimeError::RuntimeError(int number, const std::string& text)
    : std::runtime_error(std::to_string(number) + ": " + text),
      number_(number),
      text_(text),
      place_(currentScript()) {}

void raise(int number) {
  throw RuntimeError(number, errorText(number));
}

ScriptScope::ScriptScope(std::string object, std::string event) {
  scriptStack().push_back({std::move(object), std::move(event)});
}
ScriptScope::~ScriptScope() {
  scriptStack().pop_back();
}

ScriptPlace currentScript() {
  if (scriptStack().empty())
    return {};
  return scriptStack().back();
}

bool runScript(const std::string& object, const std::string& event,
               const std::function<void()>& fn) {
  DispatchGuard guard;
  try {
    ScriptScope scope(object, event);
    fn();
    return true;
  } catch (const RuntimeError& error) {
    reportRuntimeError(error);
    return false;
  } catch (const std::bad_alloc&) {
    // Not a runtime error the script could go on from: said, and the program ends (status 1).
    endForWantOfMemory("memory ran out in a script");
  }
}

}  // namespace rt
