#pragma once
// The runtime's variable-size lists: indexed from 1, growing when an element above the upper
// bound is assigned, null when read above it. An index below 1 raises the array-bounds error, a
// null index its own error. Assignment copies all elements.

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "platform/runtime_error.h"
#include "platform/values.h"

namespace rt {

namespace detail {
template <class I>
std::int64_t checkedIndex(const I& index) {
  if constexpr (std::is_integral_v<I>) {
    if (index < 1)
      raise(ArrayBounds);
    return static_cast<std::int64_t>(index);
  } else {
    if (index.isNull())
      raise(NullArrayIndex);
    if (index.value() < 1)
      raise(ArrayBounds);
    return static_cast<std::int64_t>(index.value());
  }
}
}  // namespace detail

template <class T>
class Array {
 public:
  Array() = default;
  Array(std::initializer_list<T> values) : elements_(values) {}
  // Room for `count` elements in all, so that a list filled to a known size holds no more.
  void reserve(std::size_t count) { elements_.reserve(count); }

  // One element: reads as the value (null above the bound), assignment grows the list.
  class Element {
   public:
    operator T() const { return list_.read(index_); }
    Element& operator=(const T& value) {
      list_.write(index_, value);
      return *this;
    }
    Element& operator=(const Element& other) { return *this = static_cast<T>(other); }
    // The element's value (null above the bound); reading never raises, unlike Ref::get().
    T read() const { return list_.read(index_); }
    // Member access on the element in place, without copying it (a reference copy costs two
    // atomic operations); above the bound the element is null and says so.
    auto operator->() const {
      const T* element = list_.find(index_);
      return element ? element->operator->() : T().operator->();
    }

   private:
    friend class Array;
    Element(Array& list, std::int64_t index) : list_(list), index_(index) {}
    Array& list_;
    std::int64_t index_;
  };

  template <class I>
  Element operator[](const I& index) {
    return Element(*this, detail::checkedIndex(index));
  }
  template <class I>
  T operator[](const I& index) const {
    return read(detail::checkedIndex(index));
  }

  // Appends at upper bound + 1.
  void append(const T& value) { elements_.push_back(value); }

 private:
  T read(std::int64_t index) const {
    if (index > static_cast<std::int64_t>(elements_.size()))
      return T();
    return elements_[static_cast<std::size_t>(index - 1)];
  }
  const T* find(std::int64_t index) const {
    if (index > static_cast<std::int64_t>(elements_.size()))
      return nullptr;
    return &elements_[static_cast<std::size_t>(index - 1)];
  }
  void write(std::int64_t index, const T& value) {
    const auto size = static_cast<std::int64_t>(elements_.size());
    if (index == size + 1) {  // the common case: filling a list in order
      elements_.push_back(value);
      return;
    }
    if (index > size)
      elements_.resize(static_cast<std::size_t>(index));
    elements_[static_cast<std::size_t>(index - 1)] = value;
  }
  std::vector<T> elements_;
  template <class U>
  friend Long UpperBound(const Array<U>& list);
};

// The list's upper bound: the index of its last element, 0 when it is empty.
template <class T>
Long UpperBound(const Array<T>& list) {
  return Long(static_cast<std::int64_t>(list.elements_.size()));
}

}  // namespace rt
