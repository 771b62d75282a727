// The closed set of window classes that can be created from a name.

#include "platform/window.h"

#include <map>
#include <string>

namespace rt {

namespace {

std::map<std::string, WindowFactory>& registry() {
  static std::map<std::string, WindowFactory> classes;
  return classes;
}

std::string lowered(const std::string& s) {
  return Lower(String(s)).str();
}

}  // namespace

void RegisterWindowClass(const std::string& className, WindowFactory factory) {
  registry()[lowered(className)] = factory;
}

Window* NewWindowByName(const String& className) {
  if (className.isNull())
    return nullptr;
  auto found = registry().find(lowered(className.str()));
  return found == registry().end() ? nullptr : found->second();
}

}  // namespace rt
