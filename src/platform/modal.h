#pragma once
// Message boxes.

#include "platform/values.h"

namespace rt {

// The runtime's message box with the default icon and a single OK button.
Integer MessageBox(const String& title, const String& text);

}  // namespace rt
