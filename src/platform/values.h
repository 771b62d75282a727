#pragma once
// The runtime's scalar values. Every variable may be null; a comparison with a null operand is
// never true (so `!=` is not simply the negation of `==`), and arithmetic with a null gives null.
// `Integer` is 16-bit and `Long` 32-bit, and both wrap on overflow the way two's-complement
// machine arithmetic does, so a counter that outgrows its width turns negative instead of
// invoking undefined behaviour.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace rt {

struct NullValue {};
inline constexpr NullValue null{};

template <class Rep>
class Number {
 public:
  using rep = Rep;
  Number() = default;
  Number(NullValue) {}
  // Any arithmetic value converts, wrapping to the width like an assignment in the runtime.
  template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T> Number(T v)
      : value_(wrap(static_cast<std::int64_t>(v))) {}
  // Widening from a narrower number keeps null and the value.
  template <class R>
  requires(sizeof(R) <= sizeof(Rep)) Number(Number<R> other) {
    if (!other.isNull())
      value_ = static_cast<Rep>(other.value());
  }
  // Narrowing is explicit: the value wraps to the narrower width.
  template <class R>
  requires(sizeof(R) > sizeof(Rep)) explicit Number(Number<R> other) {
    if (!other.isNull())
      value_ = wrap(other.value());
  }

  bool isNull() const { return !value_.has_value(); }
  // The value of a non-null number; 0 for null (callers test isNull() where null matters).
  Rep value() const { return value_.value_or(0); }

  friend Number operator+(Number a, Number b) {
    return combine(a, b, [](auto x, auto y) { return x + y; });
  }
  friend Number operator-(Number a, Number b) {
    return combine(a, b, [](auto x, auto y) { return x - y; });
  }
  friend Number operator*(Number a, Number b) {
    return combine(a, b, [](auto x, auto y) { return x * y; });
  }

  friend bool operator==(Number a, Number b) { return both(a, b) && a.value() == b.value(); }
  friend bool operator!=(Number a, Number b) { return both(a, b) && a.value() != b.value(); }
  friend bool operator<(Number a, Number b) { return both(a, b) && a.value() < b.value(); }
  friend bool operator<=(Number a, Number b) { return both(a, b) && a.value() <= b.value(); }
  friend bool operator>(Number a, Number b) { return both(a, b) && a.value() > b.value(); }
  friend bool operator>=(Number a, Number b) { return both(a, b) && a.value() >= b.value(); }

 private:
  static Rep wrap(std::int64_t v) {
    // Two's-complement wrap without signed overflow: go through the unsigned type.
    using U = std::make_unsigned_t<Rep>;
    return static_cast<Rep>(static_cast<U>(static_cast<std::uint64_t>(v)));
  }
  static bool both(Number a, Number b) { return !a.isNull() && !b.isNull(); }
  template <class F>
  static Number combine(Number a, Number b, F f) {
    if (!both(a, b))
      return Number();
    return Number(f(static_cast<std::int64_t>(a.value()), static_cast<std::int64_t>(b.value())));
  }
  std::optional<Rep> value_;
};

using Integer = Number<std::int16_t>;  // 16-bit signed
using Long = Number<std::int32_t>;     // 32-bit signed

class Boolean {
 public:
  Boolean() = default;
  Boolean(NullValue) {}
  Boolean(bool v) : value_(v) {}
  bool isNull() const { return !value_.has_value(); }
  // True only for a non-null true: the way a branch reads a condition.
  bool isTrue() const { return value_.value_or(false); }
  explicit operator bool() const { return isTrue(); }
  friend bool operator==(Boolean a, Boolean b) {
    return !a.isNull() && !b.isNull() && *a.value_ == *b.value_;
  }
  friend bool operator!=(Boolean a, Boolean b) {
    return !a.isNull() && !b.isNull() && *a.value_ != *b.value_;
  }

 private:
  std::optional<bool> value_;
};

// A UTF-8 string that may be null.
class String {
 public:
  String() = default;
  String(NullValue) {}
  String(const char* s) : value_(s ? std::optional<std::string>(s) : std::nullopt) {}
  String(std::string s) : value_(std::move(s)) {}
  bool isNull() const { return !value_.has_value(); }
  // The text of a non-null string; "" for null.
  const std::string& str() const {
    static const std::string empty;
    return value_ ? *value_ : empty;
  }

  friend String operator+(const String& a, const String& b) {
    if (a.isNull() || b.isNull())
      return String();
    return String(a.str() + b.str());
  }
  // A sum built step by step (a + b + c) grows its first part in place.
  friend String operator+(String&& a, const String& b) {
    if (a.isNull() || b.isNull())
      return String();
    a.value_->append(b.str());
    return std::move(a);
  }
  friend bool operator==(const String& a, const String& b) {
    return !a.isNull() && !b.isNull() && a.str() == b.str();
  }
  friend bool operator!=(const String& a, const String& b) {
    return !a.isNull() && !b.isNull() && a.str() != b.str();
  }

 private:
  std::optional<std::string> value_;
};

// String functions of the runtime.
String Lower(const String& s);         // lower-case conversion (ASCII letters)
String Left(const String& s, Long n);  // the first n characters (code points)
String Char(Integer code);             // the character with that code
template <class R>
String ToString(Number<R> n) {  // the decimal digits of a number
  if (n.isNull())
    return String();
  return String(std::to_string(n.value()));
}

}  // namespace rt
