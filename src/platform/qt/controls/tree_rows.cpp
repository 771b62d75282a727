// The tree view's widget and its rows, which mirror the handle table and read labels, check
// states and fonts from it on demand.

#include <QFont>
#include <QPalette>
#include <vector>

#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"
#include "platform/qt/windows/windows.h"
#include "tree_table.h"

namespace rt {

namespace {

// Deletes a tree of items that no longer belongs to a view without recursing: Qt's item
// destructor deletes children recursively, a few frames a level, which a deep chain does not
// survive on the stack (workaround tree-delete-unrecursed). Always deleting a parent's first child
// keeps each step O(1): the child finds itself at index 0 of its parent's list, and Qt 6 removes a
// list's first element without moving the rest.
void deleteDetached(QTreeWidgetItem* top) {
  if (!workaroundOn(Workaround::TreeDeleteUnrecursed)) {
    delete top;
    return;
  }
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

}  // namespace

void TreeWidget::deleteAllItems() {
  const QList<QTreeWidgetItem*> tops = invisibleRootItem()->takeChildren();
  for (QTreeWidgetItem* top : tops)
    deleteDetached(top);
}

namespace {

// A row of the widget. It holds no text of its own: label, check state and font are read from the
// handle table when the view asks, so inserting a row stores nothing twice. It does hold one
// column (its handle): Qt's model reports a change of a row over the row's own columns, an
// invalid range for a row with none (Qt 6.4, 6.8), or no change at all (Qt 6.11), and neither the
// view nor a screen reader would learn of a new label or check state (workaround
// tree-row-column).
class TreeItem : public QTreeWidgetItem {
 public:
  static constexpr int kType = QTreeWidgetItem::UserType + 1;
  TreeItem(TreeView::Tree& tree, std::int32_t handle)
      : QTreeWidgetItem(kType), tree_(tree), handle_(handle) {
    if (workaroundOn(Workaround::TreeRowColumn))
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

void TreeView::Tree::rowChanged(std::int32_t h) {
  if (QTreeWidgetItem* row = rowOf(h))
    static_cast<TreeItem*>(row)->changed();
}

void TreeView::Tree::removeRow(std::int32_t h, std::int32_t parent) {
  if (QTreeWidgetItem* row = rowOf(h)) {
    rowOf(parent)->removeChild(row);
    deleteDetached(row);
  }
}

void TreeView::Tree::clearRows() {
  if (hasWidget())
    widget->deleteAllItems();
}

void TreeView::Tree::dropWidget() {
  clearRows();
  widget = nullptr;
}

void TreeView::Tree::showExpanded(std::int32_t h, bool expanded) {
  if (QTreeWidgetItem* row = rowOf(h))
    row->setExpanded(expanded);
}

void TreeView::Tree::showCurrent(std::int32_t h) {
  if (QTreeWidgetItem* row = rowOf(h))
    widget->setCurrentItem(row);
}

void TreeView::Tree::showCheckboxes(bool shown) {
  checkboxes = shown;
  if (hasWidget())
    widget->viewport()->update();
}

void TreeView::Tree::showLinesAtRoot(bool shown) {
  if (hasWidget())
    widget->setRootIsDecorated(shown);
}

std::int32_t TreeView::Tree::topVisible() const {
  return hasWidget() ? handleOf(widget->itemAt(0, 0)) : 0;
}

bool TreeView::Tree::widgetHasFocus() const {
  return hasWidget() && widget->hasFocus();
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

std::unique_ptr<ControlView> makeTreeViewView(TreeView& control, TreeView::Tree& table) {
  auto view = std::make_unique<TreeViewView>();
  auto* widget = new TreeWidget;
  a11y::exposeTree(widget);
  widget->setColumnCount(1);
  widget->setHeaderHidden(true);
  widget->setUniformRowHeights(true);
  widget->setSelectionMode(QAbstractItemView::SingleSelection);
  widget->setRootIsDecorated(control.linesatroot.stored().isTrue());
  view->widget = widget;
  table.widget = widget;
  table.checkboxes = control.checkboxes.stored().isTrue();

  TreeView::Tree* tree = &table;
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
  for (std::size_t h = 1; h < table.links.size(); ++h)
    if (table.links[h].alive)
      table.addRow(static_cast<std::int32_t>(h));
  return view;
}

}  // namespace rt
