/*
 * Reads a dynamic value back as a requested type by probing the variant for one alternative after
 * another. The boolean and number readers convert between those two kinds and answer null for
 * everything else, text included, so "12" is not parsed.
 */
#include "platform/value.h"

#include "platform/runtime_error.h"

namespace rt {

Boolean Any::toBoolean() const {
  if (auto* b = std::get_if<bool>(&v_))
    return Boolean(*b);
  if (auto* n = std::get_if<std::int64_t>(&v_))
    return Boolean(*n != 0);
  return Boolean();
}

Integer Any::toInteger() const {
  // The stored 64-bit number wraps to 16 bits: 70000 comes back as 4464.
  if (auto* n = std::get_if<std::int64_t>(&v_))
    return Integer(*n);
  if (auto* b = std::get_if<bool>(&v_))
    return Integer(*b ? 1 : 0);
  return Integer();
}

Long Any::toLong() const {
  if (auto* n = std::get_if<std::int64_t>(&v_))
    return Long(*n);
  if (auto* b = std::get_if<bool>(&v_))
    return Long(*b ? 1 : 0);
  return Long();
}

String Any::toString() const {
  if (isNull())
    return String();
  if (auto* s = std::get_if<std::string>(&v_))
    return String(*s);
  if (auto* n = std::get_if<std::int64_t>(&v_))
    return String(std::to_string(*n));
  if (auto* b = std::get_if<bool>(&v_))
    return String(*b ? "true" : "false");
  // Null has returned already, so just object references get here.
  raise(ConversionError);
}

ObjectHandle Any::object() const {
  if (auto* h = std::get_if<ObjectHandle>(&v_))
    return *h;
  return {};
}

}  // namespace rt
