#pragma once
// Shared pieces of the menu tree tests: synthetic menus, a window holding one tree view, readers
// that compare a menu, the handle table and the widget, and a catcher for runtime errors.

#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/object.h"
#include "platform/treeview.h"
#include "platform/window.h"

namespace mttest {

// A menu made for a test, destroyed with it. Its items have no owner and go one by one, last
// first: the runtime destroys owned objects recursively, which a chain of 32,767 menu items would
// not survive on the stack.
class SyntheticMenu : public rt::Ref<rt::Menu> {
 public:
  SyntheticMenu();
  ~SyntheticMenu();
  SyntheticMenu(SyntheticMenu&&) = default;
  SyntheticMenu(const SyntheticMenu&) = delete;
  SyntheticMenu& operator=(const SyntheticMenu&) = delete;
  rt::Ref<rt::Menu> add(const rt::Ref<rt::Menu>& parent, const std::string& text);

 private:
  std::vector<rt::Ref<rt::Menu>> items_;
};

// A menu built from an outline: one entry per item, leading dots giving its depth below the
// menu object ("A", ".A1", "..A1a", "B").
SyntheticMenu menuFromOutline(const std::vector<std::string>& outline);
// A menu of `parents.size()` items listed breadth first; parents[k] is the 1-based position of
// item k+1's parent in that list, 0 for a top-level item. Item n is labelled "Item n".
SyntheticMenu menuFromParents(const std::vector<int>& parents);

// Tree shapes listed breadth first, as parent positions for menuFromParents.
std::vector<int> flatShape(int n);            // n top-level items
std::vector<int> deepShape(int n);            // one chain n deep
std::vector<int> bushyShape(int n, int fan);  // `fan` roots, `fan` children per item

// The texts of a menu's items at every depth, breadth first.
std::vector<std::string> breadthFirstTexts(const rt::Ref<rt::Menu>& menu);
// Number of items below the menu object.
int itemCount(const rt::Ref<rt::Menu>& menu);

// A plain window, opened on its own, holding one tree view that fills most of it.
class TreeWindow : public rt::Window {
 public:
  TreeWindow();
  rt::Ref<rt::TreeView> tv;
  void create() override;
  void destroy() override;
  // The check box setting of the next window's tree view.
  static inline bool nextCheckboxes = true;
};

struct TreeFixture {
  explicit TreeFixture(bool checkboxes = true);
  ~TreeFixture();
  TreeFixture(const TreeFixture&) = delete;
  TreeFixture& operator=(const TreeFixture&) = delete;
  QTreeWidget* widget() const;
  rt::Ref<TreeWindow> window;
  rt::Ref<rt::TreeView> tv;
};

// Compares the tree view with the menu: the handle table through FindItem and GetItem, and the
// widget's rows. Answers an empty string when both mirror the menu exactly, else what differs.
// Resets the tree view's call counters afterwards.
std::string mirrorDifference(const rt::Ref<rt::Menu>& menu, rt::TreeView& tv);

// The tree view's labels in the widget, breadth first.
std::vector<std::string> widgetBreadthFirst(QTreeWidget* widget);

// The number of the runtime error that `fn` raised, or 0.
int errorOf(const std::function<void()>& fn);

std::vector<std::string> toStrings(const rt::Array<rt::String>& list);
std::vector<std::string> toStrings(const QStringList& list);

}  // namespace mttest
