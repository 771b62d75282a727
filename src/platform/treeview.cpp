#include "platform/treeview.h"

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <limits>
#include <vector>

#include "platform/control_view.h"
#include "platform/qt_text.h"
#include "platform/units.h"

namespace rt {

namespace {

class TreeItem;

// Deletes a tree of items that no longer belongs to a view without recursing: Qt's item
// destructor deletes children recursively, which a chain of 32,767 items would not survive on the
// stack. Always deleting a parent's first child keeps each step O(1): the child finds itself at
// index 0 of its parent's list, and Qt 6 removes a list's first element without moving the rest.
void deleteDetached(QTreeWidgetItem* top) {
  std::vector<QTreeWidgetItem*> stack{top};
  while (!stack.empty()) {
    QTreeWidgetItem* item = stack.back();
    if (item->childCount() > 0) {
      stack.push_back(item->child(0));
      continue;
    }
    stack.pop_back();
    delete item;
  }
}

class TreeWidget : public QTreeWidget {
 public:
  ~TreeWidget() override { deleteAllItems(); }
  // Takes every item out of the view in one step, then frees them.
  void deleteAllItems() {
    const QList<QTreeWidgetItem*> tops = invisibleRootItem()->takeChildren();
    for (QTreeWidgetItem* top : tops)
      deleteDetached(top);
  }
};

}  // namespace

// The handle table. nodes[0] is the root level: its first/last are the first and last root items.
struct TreeView::Tree {
  struct Node {
    std::int32_t parent = 0;
    std::int32_t first = 0;  // first child
    std::int32_t last = 0;   // last child
    std::int32_t next = 0;   // next sibling
    std::int32_t prev = 0;   // previous sibling
    std::int32_t level = 0;
    bool alive = true;
    bool expanded = false;
    bool expandedonce = false;
    String label{""};
    Any data;
    Integer pictureindex{0};
    Integer selectedpictureindex{0};
    Integer overlaypictureindex{0};
    Integer statepictureindex{0};
    Boolean bold{false};
    QTreeWidgetItem* item = nullptr;  // the widget's row, while there is a widget
  };

  Tree() { nodes.emplace_back(); }

  bool live(std::int32_t h) const {
    return h >= 0 && static_cast<std::size_t>(h) < nodes.size() && nodes[h].alive;
  }
  // A live item (not the root level).
  bool item(std::int32_t h) const { return h > 0 && live(h); }
  bool hasWidget() const { return !widget.isNull(); }
  QTreeWidgetItem* rowOf(std::int32_t h) const {
    if (!hasWidget())
      return nullptr;
    return h == 0 ? widget->invisibleRootItem() : nodes[h].item;
  }

  void addRow(std::int32_t h);
  void reset() {
    nodes.clear();
    nodes.emplace_back();
    live_count = 0;
    current = 0;
  }

  std::vector<Node> nodes;
  std::int32_t live_count = 0;
  std::int32_t current = 0;  // the current (selected) item, 0 for none
  bool checkboxes = false;
  QPointer<TreeWidget> widget;
  // The widget's signals reach the table through this: they stop when the table goes.
  QObject receiver;
};

namespace {

// A row of the widget. It holds no text of its own: label, check state and font are read from the
// handle table when the view asks, so inserting a row stores nothing twice.
class TreeItem : public QTreeWidgetItem {
 public:
  static constexpr int kType = QTreeWidgetItem::UserType + 1;
  TreeItem(TreeView::Tree& tree, std::int32_t handle)
      : QTreeWidgetItem(kType), tree_(tree), handle_(handle) {}

  std::int32_t handle() const { return handle_; }
  // The row's label or state changed in the table: let the view repaint it.
  void changed() { emitDataChanged(); }

  QVariant data(int column, int role) const override {
    if (column != 0)
      return QTreeWidgetItem::data(column, role);
    const TreeView::Tree::Node& node = tree_.nodes[handle_];
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        // Tabs and "&" are shown as they are; the label is never interpreted.
        return qs(node.label);
      case Qt::CheckStateRole:
        if (!tree_.checkboxes)
          return QVariant();
        return node.statepictureindex == 2 ? Qt::Checked : Qt::Unchecked;
      case Qt::FontRole:
        if (node.bold.isTrue() && treeWidget()) {
          QFont font = treeWidget()->font();
          font.setBold(true);
          return font;
        }
        return QVariant();
      default:
        return QTreeWidgetItem::data(column, role);
    }
  }

  void setData(int column, int role, const QVariant& value) override {
    if (column == 0 && role == Qt::CheckStateRole) {
      const bool checked = value.toInt() == Qt::Checked;
      tree_.nodes[handle_].statepictureindex = Integer(checked ? 2 : 1);
      emitDataChanged();
      return;
    }
    QTreeWidgetItem::setData(column, role, value);
  }

 private:
  TreeView::Tree& tree_;
  std::int32_t handle_;
};

std::int32_t handleOf(const QTreeWidgetItem* item) {
  if (!item || item->type() != TreeItem::kType)
    return 0;
  return static_cast<const TreeItem*>(item)->handle();
}

}  // namespace

void TreeView::Tree::addRow(std::int32_t h) {
  Node& node = nodes[h];
  auto* row = new TreeItem(*this, h);
  node.item = row;
  // Appending to the parent row costs O(1): Qt only needs the parent's own index, which it caches.
  rowOf(node.parent)->addChild(row);
  if (node.expanded)
    row->setExpanded(true);
}

namespace {

struct TreeViewView : ControlView {
  void apply(Control& control) override {
    ControlView::apply(control);
    auto* tree = static_cast<TreeView*>(&control);
    QWidget* w = widget;
    if (!w)
      return;
    auto* view = static_cast<QTreeWidget*>(w);
    QPalette palette = view->palette();
    layout::applyColor(palette, QPalette::Text, control.textcolor);
    layout::applyColor(palette, QPalette::Base, control.backcolor);
    view->setPalette(palette);
    switch (control.borderstyle.value()) {
      case 0:  // none
        view->setFrameStyle(QFrame::NoFrame);
        break;
      case 1:  // box
      case 2:  // shadow box
        view->setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
      case 6:  // raised
        view->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        break;
      default:  // 5: lowered
        view->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        break;
    }
    view->setRootIsDecorated(tree->linesatroot.stored().isTrue());
  }
};

}  // namespace

TreeView::TreeView(std::string className)
    : Control(std::move(className)), tree_(std::make_unique<Tree>()) {
  backcolor = Long(1073741824);  // window background
  borderstyle = Integer(5);      // lowered
  checkboxes.follow([this](const Boolean& v) {
    tree_->checkboxes = v.isTrue();
    if (tree_->hasWidget())
      tree_->widget->viewport()->update();
  });
  linesatroot.follow([this](const Boolean& v) {
    if (tree_->hasWidget())
      tree_->widget->setRootIsDecorated(v.isTrue());
  });
}

TreeView::~TreeView() {
  // The rows read from the handle table, which goes with this object: free them first.
  if (tree_->hasWidget())
    tree_->widget->deleteAllItems();
}

void TreeView::destroy() {
  // The widget itself is freed later; its rows must not outlive the handle table.
  if (tree_->hasWidget())
    tree_->widget->deleteAllItems();
  tree_->widget = nullptr;
  Control::destroy();
}

std::unique_ptr<ControlView> TreeView::makeView() {
  auto view = std::make_unique<TreeViewView>();
  auto* widget = new TreeWidget;
  widget->setColumnCount(1);
  widget->setHeaderHidden(true);
  widget->setUniformRowHeights(true);
  widget->setSelectionMode(QAbstractItemView::SingleSelection);
  widget->setRootIsDecorated(linesatroot.stored().isTrue());
  view->widget = widget;
  tree_->widget = widget;
  tree_->checkboxes = checkboxes.stored().isTrue();

  Tree* tree = tree_.get();
  QObject::connect(widget, &QTreeWidget::itemExpanded, &tree->receiver,
                   [tree](QTreeWidgetItem* row) {
                     if (std::int32_t h = handleOf(row); tree->item(h)) {
                       tree->nodes[h].expanded = true;
                       tree->nodes[h].expandedonce = true;
                     }
                   });
  QObject::connect(widget, &QTreeWidget::itemCollapsed, &tree->receiver,
                   [tree](QTreeWidgetItem* row) {
                     if (std::int32_t h = handleOf(row); tree->item(h))
                       tree->nodes[h].expanded = false;
                   });
  QObject::connect(
      widget, &QTreeWidget::currentItemChanged, &tree->receiver,
      [tree](QTreeWidgetItem* row, QTreeWidgetItem*) { tree->current = handleOf(row); });

  // Items inserted before the control was created: parents always have lower handles.
  for (std::size_t h = 1; h < tree_->nodes.size(); ++h)
    if (tree_->nodes[h].alive)
      tree_->addRow(static_cast<std::int32_t>(h));
  return view;
}

Long TreeView::FindItem(Integer navigation, Long handle) {
  ++counters_.findItem;
  if (navigation.isNull() || handle.isNull())
    return Long();
  const Tree& t = *tree_;
  const std::int32_t h = handle.value();
  auto found = [](std::int32_t x) { return Long(x > 0 ? x : -1); };
  switch (navigation.value()) {
    case RootTreeItem:
      return found(t.nodes[0].first);
    case NextTreeItem:
      return t.item(h) ? found(t.nodes[h].next) : Long(-1);
    case PreviousTreeItem:
      return t.item(h) ? found(t.nodes[h].prev) : Long(-1);
    case ParentTreeItem:
      return t.item(h) ? found(t.nodes[h].parent) : Long(-1);
    case ChildTreeItem:
      // Handle 0 is the root level, whose children are the root items.
      return t.live(h) ? found(t.nodes[h].first) : Long(-1);
    case FirstVisibleTreeItem: {
      if (t.hasWidget())
        if (std::int32_t top = handleOf(t.widget->itemAt(0, 0)); t.item(top))
          return Long(top);
      return found(t.nodes[0].first);
    }
    case NextVisibleTreeItem: {
      if (!t.item(h))
        return Long(-1);
      if (t.nodes[h].expanded && t.nodes[h].first)
        return Long(t.nodes[h].first);
      for (std::int32_t x = h; x != 0; x = t.nodes[x].parent)
        if (t.nodes[x].next)
          return Long(t.nodes[x].next);
      return Long(-1);
    }
    case PreviousVisibleTreeItem: {
      if (!t.item(h))
        return Long(-1);
      std::int32_t x = t.nodes[h].prev;
      if (!x)
        return found(t.nodes[h].parent);
      while (t.nodes[x].expanded && t.nodes[x].last)
        x = t.nodes[x].last;
      return Long(x);
    }
    case CurrentTreeItem:
      return found(t.item(t.current) ? t.current : 0);
    default:
      return Long(-1);
  }
}

Integer TreeView::GetItem(Long handle, TreeViewItem& item) {
  ++counters_.getItem;
  if (handle.isNull())
    return Integer();
  const Tree& t = *tree_;
  const std::int32_t h = handle.value();
  if (!t.item(h))
    return Integer(-1);
  const Tree::Node& node = t.nodes[h];
  item.itemhandle = Long(h);
  item.label = node.label;
  item.data = node.data;
  item.level = Integer(node.level);
  item.pictureindex = node.pictureindex;
  item.selectedpictureindex = node.selectedpictureindex;
  item.overlaypictureindex = node.overlaypictureindex;
  item.statepictureindex = node.statepictureindex;
  item.children = Boolean(node.first != 0);
  item.expanded = Boolean(node.expanded);
  item.expandedonce = Boolean(node.expandedonce);
  item.selected = Boolean(t.current == h);
  item.hasfocus = Boolean(t.current == h && t.hasWidget() && t.widget->hasFocus());
  item.bold = node.bold;
  return Integer(1);
}

Integer TreeView::SetItem(Long handle, const TreeViewItem& item) {
  ++counters_.setItem;
  if (handle.isNull())
    return Integer();
  Tree& t = *tree_;
  const std::int32_t h = handle.value();
  if (!t.item(h))
    return Integer(-1);
  Tree::Node& node = t.nodes[h];
  node.label = item.label;
  node.data = item.data;
  node.pictureindex = item.pictureindex;
  node.selectedpictureindex = item.selectedpictureindex;
  node.overlaypictureindex = item.overlaypictureindex;
  node.statepictureindex = item.statepictureindex;
  node.bold = item.bold;
  if (QTreeWidgetItem* row = t.rowOf(h))
    static_cast<TreeItem*>(row)->changed();
  if (item.expanded.isTrue() != node.expanded) {
    if (item.expanded.isTrue()) {
      ExpandItem(handle);
    } else {
      CollapseItem(handle);
    }
  }
  if (item.selected.isTrue() && t.current != h)
    SelectItem(handle);
  return Integer(1);
}

Long TreeView::InsertItemLast(Long parent, String label, Integer pictureindex) {
  TreeViewItem item;
  item.label = std::move(label);
  item.pictureindex = pictureindex;
  item.selectedpictureindex = pictureindex;
  if (item.label.isNull() || pictureindex.isNull()) {
    ++counters_.insertItemLast;
    return Long();
  }
  return InsertItemLast(parent, item);
}

Long TreeView::InsertItemLast(Long parent, const TreeViewItem& item) {
  ++counters_.insertItemLast;
  if (parent.isNull())
    return Long();
  Tree& t = *tree_;
  const std::int32_t p = parent.value();
  if (!t.live(p))
    return Long(-1);
  if (t.nodes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return Long(-1);  // out of handles
  const auto h = static_cast<std::int32_t>(t.nodes.size());
  t.nodes.emplace_back();
  Tree::Node& node = t.nodes.back();
  Tree::Node& up = t.nodes[p];
  node.parent = p;
  node.level = up.level + 1;
  node.label = item.label;
  node.data = item.data;
  node.pictureindex = item.pictureindex;
  node.selectedpictureindex = item.selectedpictureindex;
  node.overlaypictureindex = item.overlaypictureindex;
  // With check boxes a new item starts unchecked.
  node.statepictureindex =
      t.checkboxes && item.statepictureindex.value() == 0 ? Integer(1) : item.statepictureindex;
  node.bold = item.bold;
  node.expanded = item.expanded.isTrue();
  node.prev = up.last;
  if (up.last) {
    t.nodes[up.last].next = h;
  } else {
    up.first = h;
  }
  up.last = h;
  ++t.live_count;
  if (t.hasWidget())
    t.addRow(h);
  return Long(h);
}

Integer TreeView::DeleteItem(Long handle) {
  ++counters_.deleteItem;
  if (handle.isNull())
    return Integer();
  Tree& t = *tree_;
  const std::int32_t h = handle.value();
  if (h == 0) {
    if (t.hasWidget())
      t.widget->deleteAllItems();
    t.reset();
    return Integer(1);
  }
  if (!t.item(h))
    return Integer(-1);

  Tree::Node& node = t.nodes[h];
  if (node.prev) {
    t.nodes[node.prev].next = node.next;
  } else {
    t.nodes[node.parent].first = node.next;
  }
  if (node.next) {
    t.nodes[node.next].prev = node.prev;
  } else {
    t.nodes[node.parent].last = node.prev;
  }
  if (QTreeWidgetItem* row = t.rowOf(h)) {
    t.rowOf(node.parent)->removeChild(row);
    deleteDetached(row);
  }
  // Each item dies once, so the walk over the subtree is paid for by the item's insertion.
  std::vector<std::int32_t> pending{h};
  while (!pending.empty()) {
    const std::int32_t x = pending.back();
    pending.pop_back();
    for (std::int32_t c = t.nodes[x].first; c != 0; c = t.nodes[c].next)
      pending.push_back(c);
    Tree::Node& dead = t.nodes[x];
    dead = Tree::Node{};
    dead.alive = false;
    if (t.current == x)
      t.current = 0;
    --t.live_count;
  }
  if (t.live_count == 0)
    t.reset();
  return Integer(1);
}

Integer TreeView::ExpandItem(Long handle) {
  if (handle.isNull())
    return Integer();
  Tree& t = *tree_;
  const std::int32_t h = handle.value();
  if (!t.item(h))
    return Integer(-1);
  t.nodes[h].expanded = true;
  t.nodes[h].expandedonce = true;
  if (QTreeWidgetItem* row = t.rowOf(h))
    row->setExpanded(true);
  return Integer(1);
}

Integer TreeView::CollapseItem(Long handle) {
  if (handle.isNull())
    return Integer();
  Tree& t = *tree_;
  const std::int32_t h = handle.value();
  if (!t.item(h))
    return Integer(-1);
  t.nodes[h].expanded = false;
  if (QTreeWidgetItem* row = t.rowOf(h))
    row->setExpanded(false);
  return Integer(1);
}

Integer TreeView::SelectItem(Long handle) {
  if (handle.isNull())
    return Integer();
  Tree& t = *tree_;
  const std::int32_t h = handle.value();
  if (!t.item(h))
    return Integer(-1);
  t.current = h;
  if (QTreeWidgetItem* row = t.rowOf(h))
    t.widget->setCurrentItem(row);
  return Integer(1);
}

Long TreeView::itemCount() const {
  return Long(tree_->live_count);
}

}  // namespace rt
