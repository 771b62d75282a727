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
    if (takes_)
      return *this = T(value);
    value_ = value;
    if (write_)
      write_(value_);
    return *this;
  }
  Property& operator=(T&& value) {
    if (takes_) {
      write_(value);
      return *this;
    }
    value_ = std::move(value);
    if (write_)
      write_(value_);
    return *this;
  }
  Property& operator=(const Property& other) { return *this = other.get(); }

  // The window layer attaches here; `write` is called on every assignment, `read` replaces the
  // stored value on every read.
  template <class Write>
  void follow(Write write, std::function<T()> read = {}) {
    write_ = [write = std::move(write)](T& value) { write(std::as_const(value)); };
    read_ = std::move(read);
    takes_ = false;
  }
  // Or the window layer holds the value itself: `take` is given every assigned value to move
  // from, `read` gives it back, and the property keeps its initial value only (a text box's
  // text, held nowhere else, can grow in place).
  template <class Take>
  void followTaking(Take take, std::function<T()> read) {
    write_ = [take = std::move(take)](T& value) { take(std::move(value)); };
    read_ = std::move(read);
    takes_ = true;
  }
  // The stored value, bypassing the window layer (the initial one where the layer takes them).
  const T& stored() const { return value_; }

 private:
  T value_{};
  bool takes_ = false;
  std::function<void(T&)> write_;
  std::function<T()> read_;
};

}  // namespace rt
