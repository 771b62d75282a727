/*
 * Implements string functions that answer null for a null argument and otherwise build a new
 * string, leaving the input unchanged.
 */
#include "platform/values.h"

#include <cctype>

namespace rt {

String Lower(const String& s) {
  if (s.isNull())
    return String();
  std::string out = s.str();
  // The unsigned cast matters: tolower is undefined for negative values other than EOF, which
  // UTF-8 bytes become where char is signed.
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return String(out);
}

String Left(const String& s, Long n) {
  if (s.isNull() || n.isNull())
    return String();
  const std::string& text = s.str();
  std::size_t pos = 0;
  // A zero or negative n skips the loop and gives "", not null; an n past the end gives the whole
  // text.
  for (std::int32_t taken = 0; taken < n.value() && pos < text.size(); ++taken) {
    // Step over one UTF-8 code point.
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
      ++pos;
  }
  return String(text.substr(0, pos));
}

String Char(Integer code) {
  if (code.isNull())
    return String();
  // Codes above 32767 arrive as negative Integers; the unsigned cast restores them, so -1 becomes
  // 65535. Code 233 then takes the two-byte branch and yields C3 A9.
  std::uint32_t c = static_cast<std::uint16_t>(code.value());
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return String(out);
}

}  // namespace rt
