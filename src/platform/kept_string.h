#pragma once
// A string's text kept aside by a text box: what it holds and will read back. Unlike a value it
// does not stop the one value holding the text from growing it in place, so that a script reading
// the box, adding a line and setting it back copies only the line. The kept text stays what it
// was: a text only ever grows at its end, and the part kept is never changed. A set that grew
// from the kept text is known by that alone, whatever its size.

#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/values.h"

namespace rt {

class KeptString {
 public:
  KeptString() = default;  // keeps the null string
  explicit KeptString(const String& s) : text_(s.text_), size_(s.str().size()) { hold(); }
  KeptString(const KeptString& other) : text_(other.text_), size_(other.size_) { hold(); }
  KeptString(KeptString&& other) noexcept
      : text_(std::exchange(other.text_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  KeptString& operator=(KeptString other) noexcept {
    std::swap(text_, other.text_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~KeptString() { String::release(text_, String::kKeep); }

  bool isNull() const { return !text_; }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {text_ ? text_->bytes.data() : "", size_}; }

  // The kept text as a value: the same text while nothing grew it, else the part kept.
  String value() const;
  // Whether `s` begins with the kept text: at once when `s` grew from it, else by comparing.
  bool isPrefixOf(const String& s) const {
    if (!text_ || s.isNull())
      return false;
    if (s.text_ == text_)
      return true;  // only ever grown at its end since it was kept
    return std::string_view(s.str()).substr(0, size_) == view() && s.str().size() >= size_;
  }

 private:
  void hold() { String::hold(text_, String::kKeep); }

  String::Text* text_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace rt
