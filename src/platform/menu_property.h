#pragma once
// A property of a menu item: reads and assigns like a plain value; an assignment reaches the
// screen while the item has a Qt side. Lighter than `Property` (a sheet's menu has 46 items, and
// none of their properties is read from the screen): the value alone; which field it is belongs
// to its type.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/program_text.h"
#include "platform/values.h"

namespace rt {

class Menu;

enum class MenuField : unsigned char {
  None,  // not shown (tag, toolbar picture)
  Text,
  Visible,
  Enabled,
  Shortcut,
  MicroHelp,
  ToolbarText,
};

// Puts one field of the item onto its Qt side, if it has one.
void showMenuField(Menu& item, MenuField field);

namespace detail {
// Where in its item each shown field lives: the same for every item, since the fields are members
// of Menu. Set by each field as it is made.
inline std::uint16_t menuFieldOffsets[8] = {};
}  // namespace detail

template <class T, MenuField F>
class MenuProperty {
 public:
  // `item` is the item this property is a member of.
  MenuProperty(Menu* item, T initial) : value_(std::move(initial)) {
    if constexpr (F != MenuField::None)
      detail::menuFieldOffsets[static_cast<int>(F)] = static_cast<std::uint16_t>(
          reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(item));
  }
  MenuProperty(const MenuProperty&) = delete;

  operator T() const { return value_; }
  T get() const { return value_; }
  MenuProperty& operator=(const T& value) {
    value_ = value;
    if constexpr (F != MenuField::None)
      showMenuField(item(), F);
    return *this;
  }
  // A text written in the program: every sheet's menu item shares the one String.
  template <std::size_t N>
  requires std::is_same_v<T, String> MenuProperty& operator=(const char (&text)[N]) {
    return *this = programText(text, N);
  }
  MenuProperty& operator=(const MenuProperty& other) {
    if (&other == this)
      return *this;
    return *this = other.value_;
  }
  const T& stored() const { return value_; }

 private:
  // The item holds its properties inside itself, each field at the same distance in every item:
  // the property holds nothing but its value.
  Menu& item() {
    return *reinterpret_cast<Menu*>(reinterpret_cast<char*>(this) -
                                    detail::menuFieldOffsets[static_cast<int>(F)]);
  }

  T value_;
};

}  // namespace rt
