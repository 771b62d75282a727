#include "platform/program_text.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rt {

const String& programText(const char* text, std::size_t capacity) {
  // Only the thread of the windows sets menu texts; each thread keeps its own all the same.
  thread_local std::unordered_map<const char*, String> texts;
  const std::string_view chars(text, strnlen(text, capacity));
  String& known = texts[text];
  if (known.isNull() || known.str() != chars)
    known = String(std::string(chars));
  return known;
}

}  // namespace rt
