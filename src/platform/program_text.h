#pragma once
// A text written in the program's code (a string literal) as one String however often it is
// stated: the items of every sheet's menu set the same texts, and share them instead of holding
// a copy each. Found by where the characters are, then checked against them, so that an array
// whose characters changed since gets a String of its own.

#include <cstddef>

#include "platform/values.h"

namespace rt {

// The String of the characters at `text` up to the first NUL, at most `capacity` of them.
const String& programText(const char* text, std::size_t capacity);

}  // namespace rt
