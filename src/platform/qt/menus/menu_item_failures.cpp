#include "menu_item_failures.h"

#include <set>
#include <string>

#include "platform/menu.h"

namespace rt {

namespace {
std::set<std::string>& failingCreations() {
  static std::set<std::string> names;
  return names;
}
}  // namespace

bool Menu::creationFails(const char* typeName) {
  // Asked for every item created: no name to make when nothing is set to fail.
  const std::set<std::string>& names = failingCreations();
  return !names.empty() && names.count(typeName) > 0;
}

namespace testing {
void failMenuItemCreation(const char* typeName) {
  failingCreations().insert(typeName);
}
void clearMenuItemFailures() {
  failingCreations().clear();
}
}  // namespace testing

}  // namespace rt
