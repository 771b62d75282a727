#pragma once
// The Qt side of a menu item: one QAction, shared by the menu bar and the toolbar, and the
// submenu of an item that has sub-items. Private to the platform layer.

#include "qt_side.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace rt {

class Menu;

struct MenuItemView {
  explicit MenuItemView(Menu& item);
  ~MenuItemView();
  // The item's submenu, built from its sub-items the first time it is needed.
  QMenu* submenu();
  void updateText();

  Menu& item;
  QPointer<QAction> action;
  QPointer<QMenu> menu;
};

}  // namespace rt
