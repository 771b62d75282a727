#pragma once
// The trees that the menu tree benchmarks fill and walk, and the two sides that do it: ours (a
// synthetic menu, fill_tree_with_menu into the menu tree window's tree view class, then
// uf_traverse_tree) and a bare QTreeWidget given the same labels under the same parents, then
// walked breadth first.

#include <QTreeWidget>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/array.h"
#include "platform/menu.h"
#include "platform/object.h"
#include "platform/treeview.h"
#include "platform/window.h"

namespace mtbench {

enum class Shape { Flat, Deep, Bushy };
const char* shapeName(Shape shape);
bool parseShape(const std::string& name, Shape& shape);

// The items of a tree of n items, breadth first: parent position (1-based, 0 for a root) and
// label. Flat: n roots; deep: one chain; bushy: 8 roots and 8 children under every item.
struct Layout {
  std::vector<int> parents;
  std::vector<std::string> labels;
};
Layout layoutOf(Shape shape, int n);

// A menu with the layout's items. Items have no owner and are destroyed last first: the runtime
// destroys owned objects recursively, too deep for a chain of 32,767.
class SyntheticMenu {
 public:
  explicit SyntheticMenu(const Layout& layout);
  ~SyntheticMenu();
  SyntheticMenu(const SyntheticMenu&) = delete;
  SyntheticMenu& operator=(const SyntheticMenu&) = delete;
  rt::Ref<rt::Menu> menu;

 private:
  std::vector<rt::Ref<rt::Menu>> items_;
};

// Ours: a window holding one tree view of the menu tree window's class.
class Ours {
 public:
  Ours();
  ~Ours();
  Ours(const Ours&) = delete;
  Ours& operator=(const Ours&) = delete;
  void fill(SyntheticMenu& menu);
  // Walks the tree into fresh lists and answers how many items it found.
  long walk();
  rt::Ref<rt::TreeView> tv;

 private:
  rt::Ref<rt::Window> window_;
};

// Bare: a QTreeWidget of the same size in a plain shown widget.
class Bare {
 public:
  Bare();
  ~Bare();
  Bare(const Bare&) = delete;
  Bare& operator=(const Bare&) = delete;
  // Empties the tree, then inserts the layout's labels, each under its parent's row.
  void fill(const Layout& layout);
  // Reads every row's label breadth first and answers how many it found.
  long walk();
  QTreeWidget* tree = nullptr;

 private:
  std::unique_ptr<QWidget> window_;
};

}  // namespace mtbench
