#pragma once
// A property of a menu item: reads and assigns like a plain value; an assignment reaches the
// screen while the item has a Qt side. Lighter than `Property` (a sheet's menu has 46 items, and
// none of their properties is read from the screen): the value, where in its item it lives and
// which field it is.

#include <cstdint>
#include <utility>

namespace rt {

class Menu;

enum class MenuField : unsigned char {
  None,  // not shown (tag)
  Text,
  Visible,
  Enabled,
  Shortcut,
  MicroHelp,
  ToolbarText,
};

// Puts one field of the item onto its Qt side, if it has one.
void showMenuField(Menu& item, MenuField field);

template <class T>
class MenuProperty {
 public:
  // `item` is the item this property is a member of.
  MenuProperty(Menu* item, MenuField field, T initial)
      : value_(std::move(initial)),
        offset_(static_cast<std::uint16_t>(reinterpret_cast<const char*>(this) -
                                           reinterpret_cast<const char*>(item))),
        field_(field) {}
  MenuProperty(const MenuProperty&) = delete;

  operator T() const { return value_; }
  T get() const { return value_; }
  MenuProperty& operator=(const T& value) {
    value_ = value;
    if (field_ != MenuField::None)
      showMenuField(item(), field_);
    return *this;
  }
  MenuProperty& operator=(const MenuProperty& other) {
    if (&other == this)
      return *this;
    return *this = other.value_;
  }
  const T& stored() const { return value_; }

 private:
  // The item holds its properties inside itself: a distance in bytes instead of a pointer.
  Menu& item() { return *reinterpret_cast<Menu*>(reinterpret_cast<char*>(this) - offset_); }

  T value_;
  std::uint16_t offset_;
  MenuField field_;
};

}  // namespace rt
