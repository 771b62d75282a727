#pragma once
// The Qt side of menus: each item's QAction and submenu (MenuItemView), what a shown menu tells
// the frame that shows it (MenuNews), how the drop-down menus behave and look, and how they
// follow the pointer.
// The other folders and the public platform include this face, not the files behind it.

#include "platform/qt/core/qt_side.h"

#include "platform/qt/menus/menu_news.h"
#include "platform/qt/menus/menu_pointer_start.h"
#include "platform/qt/menus/menu_style.h"
#include "platform/qt/menus/menu_view.h"
#include "platform/qt/menus/shortcut_keys.h"
#include "platform/qt/menus/shortcut_text.h"
#include "platform/qt/menus/submenu_on_top.h"
