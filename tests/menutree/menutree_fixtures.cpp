/*
 * Builds menu trees for tests, opens a window holding a tree view, and checks that a tree view and
 * its Qt widget match a menu. The outline and parent-list builders both go through
 * SyntheticMenu::add, and the shape functions produce parent lists for menuFromParents.
 * TreeFixture opens the window and takes the tree control from it, after which mirrorDifference
 * compares menu, tree handles and widget rows. The breadth-first readers flatten a menu or a
 * widget into label lists in the same order, so the two can be compared directly.
 */
#include "menutree_fixtures.h"

#include <QCoreApplication>
#include <deque>
#include <sstream>
#include <utility>

#include "platform/qt/testing.h"
#include "platform/runtime_error.h"

namespace mttest {

SyntheticMenu::SyntheticMenu()
    : rt::Ref<rt::Menu>(rt::Create<rt::Menu>(nullptr, std::string("m_test"))) {}

SyntheticMenu::~SyntheticMenu() {
  // Children are added after their parents, so walking backwards destroys them first; the validity
  // test skips items already destroyed elsewhere.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (rt::IsValid(*it))
      rt::Destroy(*it);
  if (rt::IsValid(*this))
    rt::Destroy(*this);
}

rt::Ref<rt::Menu> SyntheticMenu::add(const rt::Ref<rt::Menu>& parent, const std::string& text) {
  rt::Ref<rt::Menu> item = rt::Create<rt::Menu>(nullptr, std::string("m_item"));
  item->text = rt::String(text);
  parent->item.append(item);
  items_.push_back(item);
  return item;
}

// Leading dots give the depth. With "A", ".B", "C", B goes under A, and C returns to the menu
// itself.
SyntheticMenu menuFromOutline(const std::vector<std::string>& outline) {
  SyntheticMenu menu;
  std::vector<rt::Ref<rt::Menu>> open{menu};  // open[d]: the last item at depth d
  for (const std::string& line : outline) {
    std::size_t depth = 0;
    while (depth < line.size() && line[depth] == '.')
      ++depth;
    // Drops entries deeper than the new item's parent. A line may have at most one dot more than
    // the line before, and the first line none; otherwise this would grow the list with empty
    // references.
    open.resize(depth + 1);
    open.push_back(menu.add(open[depth], line.substr(depth)));
  }
  return menu;
}

// Entry k names the parent of item k + 1, where 0 is the menu itself, so it must lie between 0 and
// k.
SyntheticMenu menuFromParents(const std::vector<int>& parents) {
  SyntheticMenu menu;
  std::vector<rt::Ref<rt::Menu>> items{menu};
  items.reserve(parents.size() + 1);
  for (std::size_t k = 0; k < parents.size(); ++k)
    items.push_back(
        menu.add(items[static_cast<std::size_t>(parents[k])], "Item " + std::to_string(k + 1)));
  return menu;
}

std::vector<int> flatShape(int n) {
  return std::vector<int>(static_cast<std::size_t>(n), 0);
}

// Yields 0, 1, 2 and so on: a single chain in which each item hangs under the previous one.
std::vector<int> deepShape(int n) {
  std::vector<int> parents;
  for (int k = 1; k <= n; ++k)
    parents.push_back(k - 1);
  return parents;
}

// Fills the tree level by level, fan children per parent. For n = 7 and fan = 2 the result is 0,
// 0, 1, 1, 2, 2, 3. fan must be at least 1, as it is the divisor.
std::vector<int> bushyShape(int n, int fan) {
  std::vector<int> parents;
  for (int k = 1; k <= n; ++k)
    parents.push_back(k <= fan ? 0 : (k - fan - 1) / fan + 1);
  return parents;
}

// The starting menu's own text is left out, so itemCount doesn't count it either.
std::vector<std::string> breadthFirstTexts(const rt::Ref<rt::Menu>& menu) {
  std::vector<std::string> texts;
  std::deque<rt::Menu*> queue{menu.get()};
  while (!queue.empty()) {
    rt::Menu* m = queue.front();
    queue.pop_front();
    for (rt::Long j = 1; j <= rt::UpperBound(m->item); j = j + 1) {
      rt::Menu* child = m->item[j].read().get();
      texts.push_back(child->text.get().str());
      queue.push_back(child);
    }
  }
  return texts;
}

int itemCount(const rt::Ref<rt::Menu>& menu) {
  return static_cast<int>(breadthFirstTexts(menu).size());
}

TreeWindow::TreeWindow() : rt::Window("w_treetest") {
  width = 1800;
  height = 2000;
  windowtype = rt::Main;
}

namespace {
class TestTree : public rt::TreeView {
 public:
  TestTree() {
    x = 20;
    y = 20;
    width = 1700;
    height = 1900;
    checkboxes = TreeWindow::nextCheckboxes;
  }
};
}  // namespace

void TreeWindow::create() {
  rt::Window::create();
  tv = rt::CreateControl<TestTree>(this);
  Control = {tv};
}

void TreeWindow::destroy() {
  rt::Window::destroy();
  // The base class destroy runs first, so the control is destroyed here only if it is still valid.
  if (rt::IsValid(tv))
    rt::Destroy(tv);
}

TreeFixture::TreeFixture(bool checkboxes) {
  // Must be set before the window opens, because the TestTree constructor reads this shared flag.
  TreeWindow::nextCheckboxes = checkboxes;
  rt::Open(window);
  tv = window->tv;
  QCoreApplication::processEvents();
}

TreeFixture::~TreeFixture() {
  if (rt::IsValid(window))
    rt::Close(window);
  // Carries out pending deleteLater requests now, so widgets don't linger into the next test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTreeWidget* TreeFixture::widget() const {
  return static_cast<QTreeWidget*>(viewOf(tv)->widget.data());
}

// Returns an empty string when everything matches. Any text in the stream ends the walk, so the
// report covers the first mismatch found rather than every one.
std::string mirrorDifference(const rt::Ref<rt::Menu>& menu, rt::TreeView& tv) {
  std::ostringstream out;
  auto* widget = static_cast<QTreeWidget*>(viewOf(&tv)->widget.data());
  // (menu item, tree handle, widget row); the menu object stands for the root level.
  struct Pending {
    rt::Menu* menu;
    rt::Long handle;
    QTreeWidgetItem* row;
  };
  std::vector<Pending> pending{{menu.get(), rt::Long(0), widget->invisibleRootItem()}};
  int items = 0;
  while (!pending.empty() && out.tellp() == 0) {
    Pending p = pending.back();
    pending.pop_back();
    const rt::Long count = rt::UpperBound(p.menu->item);
    if (p.row->childCount() != count.value())
      out << "widget row of handle " << p.handle.value() << " has " << p.row->childCount()
          << " children, menu " << count.value() << "\n";
    // Handle 0 stands for the root here, so this finds the first top-level item.
    rt::Long child = tv.FindItem(rt::ChildTreeItem, p.handle);
    for (rt::Long j = 1; j <= count && out.tellp() == 0; j = j + 1) {
      rt::Menu* m = p.menu->item[j].read().get();
      const std::string text = m->text.get().str();
      rt::TreeViewItem tvi;
      if (child == -1 || tv.GetItem(child, tvi) != 1) {
        out << "no tree item for menu item \"" << text << "\"\n";
        break;
      }
      if (tvi.label.str() != text)
        out << "handle " << child.value() << " reads \"" << tvi.label.str() << "\", menu \"" << text
            << "\"\n";
      const rt::Long up = tv.FindItem(rt::ParentTreeItem, child);
      // A top-level item reports -1 as its parent, not the 0 used to start the search.
      if (!(up == (p.handle == 0 ? rt::Long(-1) : p.handle)))
        out << "handle " << child.value() << " has parent " << up.value() << "\n";
      QTreeWidgetItem* row = p.row->child(static_cast<int>(j.value() - 1));
      if (!row || rt::u8(row->text(0)) != text)
        out << "widget row for \"" << text << "\" reads \""
            << (row ? rt::u8(row->text(0)) : std::string("(none)")) << "\"\n";
      ++items;
      pending.push_back({m, child, row});
      child = tv.FindItem(rt::NextTreeItem, child);
    }
    // A sibling left over after the last menu entry means the tree has too many items at this
    // level.
    if (out.tellp() == 0 && child != -1)
      out << "tree item " << child.value() << " has no menu item\n";
  }
  if (out.tellp() == 0 && tv.itemCount().value() != items)
    out << "tree holds " << tv.itemCount().value() << " items, menu " << items << "\n";
  // Clears the counters on every outcome, so a test must read the counts it needs before
  // comparing.
  rt::resetCallCounters(tv);
  return out.str();
}

std::vector<std::string> widgetBreadthFirst(QTreeWidget* widget) {
  std::vector<std::string> labels;
  std::deque<QTreeWidgetItem*> queue{widget->invisibleRootItem()};
  while (!queue.empty()) {
    QTreeWidgetItem* row = queue.front();
    queue.pop_front();
    for (int i = 0; i < row->childCount(); ++i) {
      labels.push_back(rt::u8(row->child(i)->text(0)));
      queue.push_back(row->child(i));
    }
  }
  return labels;
}

// Gives 0 when fn finishes normally; exceptions other than rt::RuntimeError pass through to the
// caller.
int errorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const rt::RuntimeError& error) {
    return error.number();
  }
  return 0;
}

std::vector<std::string> toStrings(const rt::Array<rt::String>& list) {
  std::vector<std::string> out;
  // These arrays are read from index 1 up to and including the upper bound.
  for (rt::Long i = 1; i <= rt::UpperBound(list); i = i + 1)
    out.push_back(list[i].str());
  return out;
}

std::vector<std::string> toStrings(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& s : list)
    out.push_back(rt::u8(s));
  return out;
}

}  // namespace mttest
