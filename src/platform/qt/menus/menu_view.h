#pragma once
// The Qt side of a menu item: one QAction, shared by the menu bar and the toolbar, and the
// submenu of an item that has sub-items. Private to the platform layer.
//
// Only a menu that is shown has one. A frame shows one menu at a time, and every sheet's menu
// has the frame menu's shape, so the frame hands the Qt side of the menu it stops showing on to
// the one it shows next (DetachedViews) instead of building a tree of its own for each.

#include "platform/qt/core/qt_side.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/menu_property.h"
#include "platform/qt/core/core.h"

namespace rt {

class Menu;

struct MenuItemView {
  explicit MenuItemView(Menu& item);
  ~MenuItemView();
  // The item's submenu, built from its sub-items the first time it is needed.
  QMenu* submenu();
  void updateText();
  // Puts one field of the item, or all of them, onto the action (and the submenu's title).
  void show(MenuField field);
  void showAll();

  Menu* item;  // null while the Qt side is between two menus
  QPointer<QAction> action;
  QPointer<QMenu> menu;

 private:
  // The fields as last put onto the action. The view handed to the next sheet's menu finds
  // them mostly the same there (every sheet's menu states the same texts): only what differs is
  // put again, and the captions, shortcut texts and tips are not worked out anew at each switch.
  struct Shown {
    bool texts = false;  // whether the caption and toolbar texts below have been put
    String text, toolbarText;
    int textShortcut = 0;  // the shortcut the caption was put beside
    int shortcut = -1;     // the shortcut code the action holds; -1 before any
    bool help = false;
    String microhelp;
    std::optional<bool> visible, enabled;  // as put on the action and the submenu's title
  } shown_;
};

// Null for null, and for an item that is not shown.
MenuItemView* viewOf(const Menu* menu);

// The Qt side of a whole menu tree, taken off its items.
struct DetachedViews {
  // Takes the Qt side off every item of `root`'s tree.
  static std::unique_ptr<DetachedViews> take(Menu& root);
  // Puts it onto the items of `root`, which must have the same shape and no Qt side of their
  // own; answers false (and changes nothing) otherwise.
  bool giveTo(Menu& root);

  std::unique_ptr<MenuItemView> view;
  std::string toolbarPicture;  // the picture the action's icon shows
  std::vector<DetachedViews> items;

 private:
  bool fits(const Menu& item) const;
  void moveTo(Menu& item);
};

}  // namespace rt
