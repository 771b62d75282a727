#pragma once
// Mirrors the whole item hierarchy of a menu in a tree view, level by level: the menu's own items
// become the root items, every other item goes under the tree item of its parent menu item, in
// menu order, labelled with the item's text as stored. Answers 1 when the tree is complete.

#include <type_traits>

#include "platform/menu.h"
#include "platform/object.h"
#include "platform/treeview.h"
#include "platform/values.h"

rt::Integer fill_tree_with_menu(rt::Ref<rt::Menu>& mu, rt::Ref<rt::TreeView>& tv);

// Callers hold references typed as their own menu and control classes; the function only reads
// through them, so it sees the same objects through references of the base classes.
template <class M, class T>
requires(std::is_base_of_v<rt::Menu, M>&& std::is_base_of_v<rt::TreeView, T>) rt::Integer
    fill_tree_with_menu(rt::Ref<M>& mu, rt::Ref<T>& tv) {
  rt::Ref<rt::Menu> menu = mu;
  rt::Ref<rt::TreeView> tree = tv;
  return fill_tree_with_menu(menu, tree);
}
