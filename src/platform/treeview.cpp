#include "platform/treeview.h"

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <limits>
#include <vector>

#include "platform/qt/controls/controls.h"
#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"
#include "platform/qt/windows/windows.h"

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

// The handle table, in two parallel lists indexed by handle: the links that navigation follows
// (the control's own, kept small so that a walk over many items stays in cache) and the rest of
// each item's properties.
struct TreeView::Tree {
  using Link = detail::TreeLink;
  struct Props {
    String label{""};
    Any data;
    Integer pictureindex{0};
    Integer selectedpictureindex{0};
    Integer overlaypictureindex{0};
    Integer statepictureindex{0};
    Boolean bold{false};
    QTreeWidgetItem* row = nullptr;  // the widget's row, while there is a widget

    // Takes what SetItem writes from the item record.
    void assign(const TreeViewItem& item) {
      label = item.label;
      data = item.data;
      pictureindex = item.pictureindex;
      selectedpictureindex = item.selectedpictureindex;
      overlaypictureindex = item.overlaypictureindex;
      statepictureindex = item.statepictureindex;
      bold = item.bold;
    }
  };

  explicit Tree(std::vector<Link>& links) : links(links) { reset(); }

  bool live(std::int32_t h) const { return isLive(links, h); }
  bool item(std::int32_t h) const { return isItem(links, h); }
  bool hasWidget() const { return !widget.isNull(); }
  QTreeWidgetItem* rowOf(std::int32_t h) const {
    if (!hasWidget())
      return nullptr;
    return h == 0 ? widget->invisibleRootItem() : props[h].row;
  }

  void addRow(std::int32_t h);
  void reset() {
    links.clear();
    props.clear();
    links.emplace_back();
    props.emplace_back();
    live_count = 0;
    current = 0;
  }

  std::vector<Link>& links;
  std::vector<Props> props;
  std::int32_t live_count = 0;
  std::int32_t current = 0;  // the current (selected) item, 0 for none
  bool checkboxes = false;
  QPointer<TreeWidget> widget;
  // The widget's signals reach the table through this: they stop when the table goes.
  QObject receiver;
};

namespace {

// A row of the widget. It holds no text of its own: label, check state and font are read from the
// handle table when the view asks, so inserting a row stores nothing twice. It does hold one
// column (its handle): Qt's model reports a change of a row over the row's own columns, an
// invalid range for a row with none (Qt 6.4), or no change at all (Qt 6.11), and neither the view
// nor a screen reader would learn of a new label or check state.
class TreeItem : public QTreeWidgetItem {
 public:
  static constexpr int kType = QTreeWidgetItem::UserType + 1;
  TreeItem(TreeView::Tree& tree, std::int32_t handle)
      : QTreeWidgetItem(kType), tree_(tree), handle_(handle) {
    QTreeWidgetItem::setData(0, Qt::UserRole, handle);
  }

  std::int32_t handle() const { return handle_; }
  // The row's label or state changed in the table: let the view repaint it.
  void changed() { emitDataChanged(); }

  QVariant data(int column, int role) const override {
    if (column != 0)
      return QTreeWidgetItem::data(column, role);
    const TreeView::Tree::Props& node = tree_.props[handle_];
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
      tree_.props[handle_].statepictureindex = Integer(checked ? 2 : 1);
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
  auto* row = new TreeItem(*this, h);
  props[h].row = row;
  // Appending to the parent row costs O(1): Qt only needs the parent's own index, which it caches.
  rowOf(links[h].parent)->addChild(row);
  if (links[h].expanded)
    row->setExpanded(true);
}

namespace {

struct TreeViewView : ControlView {
  void apply(ControlObject& control) override {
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
    : ControlObject(std::move(className)), tree_(std::make_unique<Tree>(links_)) {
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
  ControlObject::destroy();
}

std::unique_ptr<ControlView> TreeView::makeView() {
  auto view = std::make_unique<TreeViewView>();
  auto* widget = new TreeWidget;
  a11y::exposeTree(widget);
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
                       tree->links[h].expanded = true;
                       tree->links[h].expandedonce = true;
                     }
                   });
  QObject::connect(widget, &QTreeWidget::itemCollapsed, &tree->receiver,
                   [tree](QTreeWidgetItem* row) {
                     if (std::int32_t h = handleOf(row); tree->item(h))
                       tree->links[h].expanded = false;
                   });
  QObject::connect(
      widget, &QTreeWidget::currentItemChanged, &tree->receiver,
      [tree](QTreeWidgetItem* row, QTreeWidgetItem*) { tree->current = handleOf(row); });

  // Items inserted before the control was created: parents always have lower handles.
  for (std::size_t h = 1; h < tree_->links.size(); ++h)
    if (tree_->links[h].alive)
      tree_->addRow(static_cast<std::int32_t>(h));
  return view;
}

Long TreeView::findOther(int navigation, std::int32_t h) {
  const Tree& t = *tree_;
  switch (navigation) {
    case PreviousTreeItem:
      return t.item(h) ? found(t.links[h].prev) : Long(-1);
    case ParentTreeItem:
      return t.item(h) ? found(t.links[h].parent) : Long(-1);
    case FirstVisibleTreeItem: {
      if (t.hasWidget()) {
        if (std::int32_t top = handleOf(t.widget->itemAt(0, 0)); t.item(top))
          return Long(top);
      }
      return found(t.links[0].first);
    }
    case NextVisibleTreeItem: {
      if (!t.item(h))
        return Long(-1);
      if (t.links[h].expanded && t.links[h].first)
        return Long(t.links[h].first);
      for (std::int32_t x = h; x != 0; x = t.links[x].parent)
        if (t.links[x].next)
          return Long(t.links[x].next);
      return Long(-1);
    }
    case PreviousVisibleTreeItem: {
      if (!t.item(h))
        return Long(-1);
      std::int32_t x = t.links[h].prev;
      if (!x)
        return found(t.links[h].parent);
      while (t.links[x].expanded && t.links[x].last)
        x = t.links[x].last;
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
  const Tree::Link& link = t.links[h];
  const Tree::Props& node = t.props[h];
  item.itemhandle = Long(h);
  item.label = node.label;
  item.data = node.data;
  item.level = Integer(link.level);
  item.pictureindex = node.pictureindex;
  item.selectedpictureindex = node.selectedpictureindex;
  item.overlaypictureindex = node.overlaypictureindex;
  item.statepictureindex = node.statepictureindex;
  item.children = Boolean(link.first != 0);
  item.expanded = Boolean(link.expanded);
  item.expandedonce = Boolean(link.expandedonce);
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
  t.props[h].assign(item);
  if (QTreeWidgetItem* row = t.rowOf(h))
    static_cast<TreeItem*>(row)->changed();
  if (item.expanded.isTrue() != t.links[h].expanded) {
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
  if (t.links.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return Long(-1);  // out of handles
  const auto h = static_cast<std::int32_t>(t.links.size());
  t.links.emplace_back();
  t.props.emplace_back();
  Tree::Link& link = t.links.back();
  Tree::Link& up = t.links[p];
  Tree::Props& node = t.props.back();
  link.parent = p;
  link.level = up.level + 1;
  link.expanded = item.expanded.isTrue();
  node.assign(item);
  // With check boxes a new item starts unchecked.
  if (t.checkboxes && item.statepictureindex.value() == 0)
    node.statepictureindex = Integer(1);
  link.prev = up.last;
  if (up.last) {
    t.links[up.last].next = h;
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

  const Tree::Link link = t.links[h];
  if (link.prev) {
    t.links[link.prev].next = link.next;
  } else {
    t.links[link.parent].first = link.next;
  }
  if (link.next) {
    t.links[link.next].prev = link.prev;
  } else {
    t.links[link.parent].last = link.prev;
  }
  if (QTreeWidgetItem* row = t.rowOf(h)) {
    t.rowOf(link.parent)->removeChild(row);
    deleteDetached(row);
  }
  // Each item dies once, so the walk over the subtree is paid for by the item's insertion.
  std::vector<std::int32_t> pending{h};
  while (!pending.empty()) {
    const std::int32_t x = pending.back();
    pending.pop_back();
    for (std::int32_t c = t.links[x].first; c != 0; c = t.links[c].next)
      pending.push_back(c);
    t.links[x] = Tree::Link{};
    t.links[x].alive = false;
    t.props[x] = Tree::Props{};
    if (t.current == x)
      t.current = 0;
    --t.live_count;
  }
  if (t.live_count == 0)
    t.reset();
  return Integer(1);
}

Integer TreeView::ExpandItem(Long handle) {
  return setExpanded(handle, true);
}

Integer TreeView::CollapseItem(Long handle) {
  return setExpanded(handle, false);
}

Integer TreeView::setExpanded(Long handle, bool expanded) {
  if (handle.isNull())
    return Integer();
  Tree& t = *tree_;
  const std::int32_t h = handle.value();
  if (!t.item(h))
    return Integer(-1);
  t.links[h].expanded = expanded;
  if (expanded)
    t.links[h].expandedonce = true;
  if (QTreeWidgetItem* row = t.rowOf(h))
    row->setExpanded(expanded);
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

const TreeView::Counters& callCounters(const TreeView& view) {
  return view.counters_;
}

void resetCallCounters(TreeView& view) {
  view.counters_ = {};
}

}  // namespace rt
