#include "platform/treeview.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/controls/controls.h"
#include "platform/qt/core/core.h"

namespace rt {

// The handle table and its rules are here; what the widget shows of it is kept in step through
// the table's show and row calls (platform/qt/controls/tree_table.h).

TreeView::TreeView(std::string className)
    : ControlObject(std::move(className)), tree_(std::make_unique<Tree>(links_)) {
  backcolor = Long(1073741824);  // window background
  borderstyle = Integer(5);      // lowered
  checkboxes.follow([this](const Boolean& v) { tree_->showCheckboxes(v.isTrue()); });
  linesatroot.follow([this](const Boolean& v) { tree_->showLinesAtRoot(v.isTrue()); });
}

TreeView::~TreeView() {
  // The rows read from the handle table, which goes with this object: free them first.
  tree_->clearRows();
}

std::unique_ptr<ControlView> TreeView::makeView() {
  return makeTreeViewView(*this, *tree_);
}

void TreeView::destroy() {
  // The widget itself is freed later; its rows must not outlive the handle table.
  tree_->dropWidget();
  ControlObject::destroy();
}

Long TreeView::findOther(int navigation, std::int32_t h) {
  const Tree& t = *tree_;
  switch (navigation) {
    case PreviousTreeItem:
      return t.item(h) ? found(t.links[h].prev) : Long(-1);
    case ParentTreeItem:
      return t.item(h) ? found(t.links[h].parent) : Long(-1);
    case FirstVisibleTreeItem: {
      if (std::int32_t top = t.topVisible(); t.item(top))
        return Long(top);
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
  item.hasfocus = Boolean(t.current == h && t.widgetHasFocus());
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
  t.rowChanged(h);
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
    t.clearRows();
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
  t.removeRow(h, link.parent);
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
  t.showExpanded(h, expanded);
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
  t.showCurrent(h);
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
