#pragma once
// Menus. The menu object and each of its items are objects of this class: every item carries the
// item record below, its sub-items in `item[]` and, in its class, its own `clicked` script. The
// window layer shows a menu as a menu bar with submenus and builds the toolbar from the items that
// have a toolbar picture; it raises `clicked` when the user chooses an enabled item, presses its
// shortcut or presses its toolbar button.

#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/array.h"
#include "platform/menu_property.h"
#include "platform/object.h"
#include "platform/values.h"

namespace rt {

struct MenuItemView;

enum MenuItemType : int { MenuItemTypeNormal = 0, MenuItemTypeExit = 1, MenuItemTypeAbout = 2 };

class Menu : public Object {
 public:
  explicit Menu(std::string className);
  ~Menu() override;

  // The small members first, where the object has room after its own (see Object).
  MenuProperty<Boolean, MenuField::Visible> visible{this, true};
  MenuProperty<Boolean, MenuField::Enabled> enabled{this, true};
  // Virtual-key code, + 256 with Ctrl.
  MenuProperty<Integer, MenuField::Shortcut> shortcut{this, 0};
  Integer toolbaritemspace{0};
  Boolean shifttoright{false};
  Integer menuitemtype{MenuItemTypeNormal};

 private:
  bool putsDescendantsIn_ = false;  // see useDescendantItem

 public:
  MenuProperty<String, MenuField::None> tag{this, String("")};
  MenuProperty<String, MenuField::Text> text{this, String("")};
  // Right after the text: walking a menu tree reads an item's text, then its sub-items.
  Array<Ref<Menu>> item;
  MenuProperty<String, MenuField::MicroHelp> microhelp{this, String("")};
  MenuProperty<String, MenuField::None> toolbaritemname{this, String("")};
  MenuProperty<String, MenuField::ToolbarText> toolbaritemtext{this, String("")};

  // The item's command. The window layer raises it; code may trigger it directly.
  virtual void clicked() {}
  // Raised while the item is highlighted.
  virtual void selected() {}

  // Creates a sub-item of class T into `slot`, owned by this item. Answers false when the
  // creation failed.
  template <class T>
  bool CreateItem(Ref<T>& slot) {
    if (creationFails(typeid(T).name()))
      return false;
    Menu* made = root()->makeDescendantOf(typeid(T));
    T* object = made ? dynamic_cast<T*>(made) : new T();
    if (!object) {
      delete made;
      return false;
    }
    slot = CreateAs<T>(this, object);
    return true;
  }
  // A node states its sub-items once, in order, as `items()` (a tuple of its member references);
  // its create and destroy pass that list on.
  // Creates each sub-item in order; the first that fails ends the list and answers false.
  template <class... T>
  bool CreateItems(std::tuple<Ref<T>&...> items) {
    reserveOwned(sizeof...(T));
    return std::apply([this](Ref<T>&... slot) { return (CreateItem(slot) && ...); }, items);
  }
  // Appends each at the index one past `item[]`'s upper bound.
  template <class... T>
  void AppendItems(std::tuple<Ref<T>&...> items) {
    item.reserve(static_cast<std::size_t>(UpperBound(item).value()) + sizeof...(T));
    std::apply([this](Ref<T>&... each) { (item.append(Ref<Menu>(each)), ...); }, items);
  }
  // Destroys each sub-item that is not null, in order.
  template <class... T>
  void DestroyItems(std::tuple<Ref<T>&...> items) {
    std::apply([](Ref<T>&... each) { (destroyIfValid(Ref<Menu>(each)), ...); }, items);
  }

  // The menu object at the top of this item's tree.
  Menu* root();
  // Raises `clicked` as the user's choice does: as its own dispatch, only while enabled.
  void choose();

  // A menu shown in a frame hands its Qt side over to the frame as it goes (see FrameChrome).
  void destroy() override;

 protected:
  std::span<const ClassEvent> classEvents() const override;

 protected:
  // A descendant menu class puts its own item class in place of the ancestor's, so that every
  // item of its tree is created as its descendant item.
  template <class Ancestor, class Descendant>
  void useDescendantItem() {
    descendantsOf(this).emplace_back(std::type_index(typeid(Ancestor)),
                                     [] { return static_cast<Menu*>(new Descendant()); });
  }

 private:
  friend MenuItemView* viewOf(const Menu* menu);
  Menu* makeDescendantOf(const std::type_info& type);
  // Only a menu object that puts descendant items in has any: they are held apart, not in every
  // item.
  using Descendants = std::vector<std::pair<std::type_index, Menu* (*)()>>;
  static Descendants& descendantsOf(Menu* menu);
  static bool creationFails(const char* typeName);
  static void destroyIfValid(const Ref<Menu>& item);
  // Made the first time it is asked for (viewOf): a menu that is never shown costs no Qt
  // objects.
  friend struct DetachedViews;
  friend void showMenuField(Menu& item, MenuField field);
  mutable std::unique_ptr<MenuItemView> view_;
};

}  // namespace rt
