/*
 * Builds numbered test trees in three shapes and runs the same fill and walk on two sides, one
 * through the runtime's menu and tree view, the other on plain Qt widgets. A layout lists each
 * parent before its children, so both sides can build in one pass by looking up rows already made.
 * A walk counts what the last fill left in the tree, so fill comes first.
 */
#include "menutree_cases.h"

#include <QCoreApplication>
#include <deque>

#include "menutree/fill_tree_with_menu.h"
#include "menutree/uf_traverse_tree.h"
#include "menutree/w_menutree.h"
#include "platform/qt/testing.h"

namespace mtbench {

const char* shapeName(Shape shape) {
  switch (shape) {
    case Shape::Flat:
      return "flat";
    case Shape::Deep:
      return "deep";
    default:
      return "bushy";
  }
}

// Matches against shapeName, so both directions share one spelling; on an unknown name shape is
// left untouched.
bool parseShape(const std::string& name, Shape& shape) {
  for (Shape s : {Shape::Flat, Shape::Deep, Shape::Bushy}) {
    if (name == shapeName(s)) {
      shape = s;
      return true;
    }
  }
  return false;
}

Layout layoutOf(Shape shape, int n) {
  constexpr int kFan = 8;
  Layout layout;
  for (int k = 1; k <= n; ++k) {
    int parent = 0;
    if (shape == Shape::Deep)
      parent = k - 1;
    // With a fan of 8, items 1 to 8 are roots, 9 to 16 get parent 1 ((9 - 9) / 8 + 1), and 17
    // starts the children of item 2.
    if (shape == Shape::Bushy)
      parent = k <= kFan ? 0 : (k - kFan - 1) / kFan + 1;
    layout.parents.push_back(parent);
    layout.labels.push_back("Item " + std::to_string(k));
  }
  return layout;
}

SyntheticMenu::SyntheticMenu(const Layout& layout)
    : menu(rt::Create<rt::Menu>(nullptr, std::string("m_bench"))) {
  items_.reserve(layout.parents.size());
  for (std::size_t k = 0; k < layout.parents.size(); ++k) {
    rt::Ref<rt::Menu> item = rt::Create<rt::Menu>(nullptr, std::string("m_item"));
    item->text = rt::String(layout.labels[k]);
    // Positions are 1-based with 0 for the top level, so parent p is items_[p - 1], already
    // created because p is smaller than the item's own position.
    const int parent = layout.parents[k];
    (parent == 0 ? menu : items_[static_cast<std::size_t>(parent - 1)])->item.append(item);
    items_.push_back(item);
  }
}

// Reverse creation order destroys every child before its parent, and the top menu last.
SyntheticMenu::~SyntheticMenu() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    rt::Destroy(*it);
  rt::Destroy(menu);
}

namespace {
class BenchWindow : public rt::Window {
 public:
  BenchWindow() : rt::Window("w_bench") {
    width = 1800;
    height = 1500;
    windowtype = rt::Main;
  }
  rt::Ref<w_menutree_controls::tv_1> tv_1;
  void create() override {
    rt::Window::create();
    tv_1 = rt::CreateControl<w_menutree_controls::tv_1>(this);
    Control = {tv_1};
  }
  void destroy() override {
    rt::Window::destroy();
    rt::Destroy(tv_1);
  }
};
}  // namespace

Ours::Ours() {
  rt::Ref<BenchWindow> window;
  rt::Open(window);
  window_ = window;
  tv = window->tv_1;
  // Lets the opening events run now, so that they don't fall into the first measured fill.
  QCoreApplication::processEvents();
}

Ours::~Ours() {
  // Empty first: the runtime frees the rows at once, the widget only with deferred deletion.
  tv->DeleteItem(0);
  rt::Close(window_);
  // No event loop is running here, so pending deferred deletions must be sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Ours::fill(SyntheticMenu& menu) {
  fill_tree_with_menu(menu.menu, tv);
}

// The lists are local, so each call starts empty; the result is the number of labels collected.
long Ours::walk() {
  rt::Array<rt::Long> hd;
  rt::Array<rt::String> rs;
  uf_traverse_tree(tv, hd, false, rs);
  return rt::UpperBound(rs).value();
}

Bare::Bare() : window_(std::make_unique<QWidget>()) {
  window_->resize(rt::layout::toPixelsX(1800), rt::layout::toPixelsY(1500));
  tree = new QTreeWidget(window_.get());
  tree->setGeometry(rt::layout::toPixelsX(507), rt::layout::toPixelsY(84),
                    rt::layout::toPixelsX(1266), rt::layout::toPixelsY(1240));
  tree->setHeaderHidden(true);
  window_->show();
  QCoreApplication::processEvents();
}

namespace {
// QTreeWidget::clear() frees rows recursively, which a chain of 32,767 does not survive: take
// them out of the view in one step, then free them leaves first.
void emptyTree(QTreeWidget* tree) {
  const QList<QTreeWidgetItem*> tops = tree->invisibleRootItem()->takeChildren();
  for (QTreeWidgetItem* top : tops) {
    std::vector<QTreeWidgetItem*> stack{top};
    while (!stack.empty()) {
      // Deleting a row also detaches it from its parent, so child(0) is always the next one left.
      // For a chain A, B, C the stack grows to C, then C, B and A are deleted in turn.
      QTreeWidgetItem* row = stack.back();
      if (row->childCount() > 0) {
        stack.push_back(row->child(0));
        continue;
      }
      stack.pop_back();
      delete row;
    }
  }
}
}  // namespace

// Runs before window_ is destroyed, which deletes the tree widget as its child, by then without
// rows.
Bare::~Bare() {
  emptyTree(tree);
}

void Bare::fill(const Layout& layout) {
  emptyTree(tree);
  std::vector<QTreeWidgetItem*> rows;
  rows.reserve(layout.parents.size());
  QTreeWidgetItem* root = tree->invisibleRootItem();
  for (std::size_t k = 0; k < layout.parents.size(); ++k) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, QString::fromStdString(layout.labels[k]));
    const int parent = layout.parents[k];
    (parent == 0 ? root : rows[static_cast<std::size_t>(parent - 1)])->addChild(row);
    rows.push_back(row);
  }
}

long Bare::walk() {
  std::vector<QTreeWidgetItem*> rows;
  QStringList labels;
  // The invisible root only seeds the queue and is not counted, so n rows give n labels.
  std::deque<QTreeWidgetItem*> queue{tree->invisibleRootItem()};
  while (!queue.empty()) {
    QTreeWidgetItem* row = queue.front();
    queue.pop_front();
    for (int i = 0; i < row->childCount(); ++i) {
      QTreeWidgetItem* child = row->child(i);
      rows.push_back(child);
      labels.append(child->text(0));
      queue.push_back(child);
    }
  }
  return static_cast<long>(labels.size());
}

}  // namespace mtbench
