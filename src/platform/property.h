#pragma once
// A property of a window, control or menu item: reads and assigns like a plain value, and lets
// the window layer follow every assignment (and, where the screen is the truth, every read).

#include <functional>
#include <utility>

namespace rt {

template <class T>
class Property {
 public:
  Property() = default;
  Property(T initial) : value_(std::move(initial)) {}
  Property(const Property&) = delete;

  operator T() const { return get(); }
  T get() const { return read_ ? read_() : value_; }
  Property& operator=(const T& value) {
    value_ = value;
    if (write_)
      write_(value_);
    return *this;
  }
  Property& operator=(T&& value) {
    value_ = std::move(value);
    if (write_)
      write_(value_);
    return *this;
  }
  Property& operator=(const Property& other) { return *this = other.get(); }

  // The window layer attaches here; `write` is called on every assignment, `read` replaces the
  // stored value on every read.
  void follow(std::function<void(const T&)> write, std::function<T()> read = {}) {
    write_ = std::move(write);
    read_ = std::move(read);
  }
  // The stored value, bypassing the window layer.
  const T& stored() const { return value_; }

 private:
  T value_{};
  std::function<void(const T&)> write_;
  std::function<T()> read_;
};

}  // namespace rt
