#pragma once
// `Any`: a value of dynamic type, as events take and return them and as a tree item's `data`
// holds one. It carries null, a boolean, a number, a string or an object reference.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/values.h"

namespace rt {

namespace detail {
struct Anchor;
}

struct ObjectHandle {
  std::shared_ptr<detail::Anchor> anchor;
};

class Any {
 public:
  Any() = default;
  Any(NullValue) {}
  Any(bool v) : v_(v) {}
  Any(int v) : v_(static_cast<std::int64_t>(v)) {}
  Any(Boolean v) {
    if (!v.isNull())
      v_ = v.isTrue();
  }
  template <class R>
  Any(Number<R> n) {
    if (!n.isNull())
      v_ = static_cast<std::int64_t>(n.value());
  }
  Any(const String& s) {
    if (!s.isNull())
      v_ = s.str();
  }
  Any(const char* s) : Any(String(s)) {}
  Any(ObjectHandle h) : v_(std::move(h)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isObject() const { return std::holds_alternative<ObjectHandle>(v_); }

  Boolean toBoolean() const;
  Integer toInteger() const;
  Long toLong() const;
  // Converts to text: numbers in decimal, booleans as "true"/"false"; an object reference
  // cannot be converted and raises the conversion error.
  String toString() const;
  ObjectHandle object() const;

 private:
  std::variant<std::monostate, bool, std::int64_t, std::string, ObjectHandle> v_;
};

}  // namespace rt
