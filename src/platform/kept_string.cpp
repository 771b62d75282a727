#include "platform/kept_string.h"

namespace rt {

String KeptString::value() const {
  if (!text_)
    return String();
  if (text_->bytes.size() != size_) {
    // A value grew the text and was not set back. With no value holding it and nothing else
    // keeping it, the growth is taken back; otherwise the part kept becomes a text of its own.
    if (text_->holders.load(std::memory_order_acquire) != String::kKeep)
      return String(std::string(view()));
    text_->bytes.resize(size_);
  }
  String s;
  s.text_ = text_;
  String::holdValue(text_);
  return s;
}

}  // namespace rt
