#pragma once
// The runtime's scalar values. Every variable may be null; a comparison with a null operand is
// never true (so `!=` is not simply the negation of `==`), and arithmetic with a null gives null.
// `Integer` is 16-bit and `Long` 32-bit, and both wrap on overflow the way two's-complement
// machine arithmetic does, so a counter that outgrows its width turns negative instead of
// invoking undefined behaviour.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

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

// A UTF-8 string that may be null. A value like the others, though its copies share one text:
// a copy counts a holder instead of copying the bytes, and no holder changes what the others
// hold. A sum whose first part is the only value holding its text grows that text in place (a
// script adding line after line to a large text copies each line only). What a text box keeps
// aside (KeptString) does not count as a value holder. Values are not shared between threads
// while a text box keeps their text (only the thread of the windows keeps one).
class String {
 public:
  String() = default;
  String(NullValue) {}
  String(const char* s) : text_(s ? make(s) : nullptr) {}
  String(std::string s) : text_(make(std::move(s))) {}
  String(const String& other) noexcept : text_(other.text_) { holdValue(text_); }
  // What is moved from is left empty.
  String(String&& other) noexcept : text_(std::exchange(other.text_, empty())) {}
  String& operator=(const String& other) noexcept {
    if (this != &other) {
      holdValue(other.text_);
      releaseValue(std::exchange(text_, other.text_));
    }
    return *this;
  }
  String& operator=(String&& other) noexcept {
    if (this != &other)
      releaseValue(std::exchange(text_, std::exchange(other.text_, empty())));
    return *this;
  }
  ~String() { releaseValue(text_); }

  bool isNull() const { return !text_; }
  // The text of a non-null string; "" for null.
  const std::string& str() const { return text_ ? text_->bytes : empty()->bytes; }

  friend String operator+(const String& a, const String& b) {
    if (a.isNull() || b.isNull())
      return String();
    std::string sum;
    sum.reserve(a.str().size() + b.str().size());
    sum.append(a.str()).append(b.str());
    return String(std::move(sum));
  }
  // A sum built step by step (a + b + c) grows its first part in place, where no other value
  // holds that part's text.
  friend String operator+(String&& a, const String& b) {
    if (a.isNull() || b.isNull())
      return String();
    if (!a.soleValue())
      return static_cast<const String&>(a) + b;
    a.text_->bytes.append(b.str());
    return std::move(a);
  }
  friend bool operator==(const String& a, const String& b) {
    return !a.isNull() && !b.isNull() && a.str() == b.str();
  }
  friend bool operator!=(const String& a, const String& b) {
    return !a.isNull() && !b.isNull() && a.str() != b.str();
  }

 private:
  friend class KeptString;
  // The shared text: how many values hold it (low half) and how many keep it aside (high half).
  // The empty text is one for all and counts nobody.
  struct Text {
    std::atomic<std::uint64_t> holders{1};
    std::string bytes;
  };
  static constexpr std::uint64_t kValue = 1;
  static constexpr std::uint64_t kKeep = std::uint64_t(1) << 32;
  static constexpr std::uint64_t kValues = kKeep - 1;

  static Text* empty() {
    // Never freed, never grown in place: it counts nobody, so no value is its sole holder.
    static Text text{{kKeep}, {}};
    return &text;
  }
  static Text* make(std::string bytes) {
    return bytes.empty() ? empty() : new Text{{kValue}, std::move(bytes)};
  }
  static void hold(Text* text, std::uint64_t kind) {
    if (text && text != empty())
      text->holders.fetch_add(kind, std::memory_order_relaxed);
  }
  static void release(Text* text, std::uint64_t kind) {
    if (text && text != empty() && text->holders.fetch_sub(kind, std::memory_order_acq_rel) == kind)
      delete text;
  }
  static void holdValue(Text* text) { hold(text, kValue); }
  static void releaseValue(Text* text) { release(text, kValue); }
  bool soleValue() const {
    return text_ != empty() && (text_->holders.load(std::memory_order_acquire) & kValues) == kValue;
  }

  Text* text_ = nullptr;  // null: the null string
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
