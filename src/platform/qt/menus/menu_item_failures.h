#pragma once
// Menu item creations made to fail, for exercising partial menu trees.

#include "platform/qt/core/qt_side.h"

namespace rt::testing {

// Makes every later creation of a menu item of the class with this type name fail.
void failMenuItemCreation(const char* typeName);
void clearMenuItemFailures();

}  // namespace rt::testing
