#pragma once
// The tree view's handle table (TreeView::Tree) and the widget that mirrors it. Private to the
// platform layer: src/platform/treeview.cpp keeps the table's rules, tree_rows.cpp the widget's
// rows.

#include "platform/qt/core/qt_side.h"

#include <QObject>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <cstdint>
#include <memory>
#include <vector>

#include "control_view.h"
#include "platform/treeview.h"

namespace rt {

// The tree's widget: frees its rows without recursing (tree_rows.cpp).
class TreeWidget : public QTreeWidget {
 public:
  ~TreeWidget() override { deleteAllItems(); }
  // Takes every item out of the view in one step, then frees them.
  void deleteAllItems();
};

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

  // What the widget shows of the table, kept in step with it (tree_rows.cpp); each does nothing
  // while there is no widget.
  // Adds the item's row under its parent's.
  void addRow(std::int32_t h);
  // The item's label or state changed: its row repaints.
  void rowChanged(std::int32_t h);
  // Takes the item's row, with its rows below, out from under its parent's and frees them.
  void removeRow(std::int32_t h, std::int32_t parent);
  // Frees every row.
  void clearRows();
  // Frees every row and lets the widget go (it is freed later, and must not outlive the table).
  void dropWidget();
  void showExpanded(std::int32_t h, bool expanded);
  void showCurrent(std::int32_t h);
  void showCheckboxes(bool shown);
  void showLinesAtRoot(bool shown);
  // The item at the top of the widget's visible area, 0 for none.
  std::int32_t topVisible() const;
  bool widgetHasFocus() const;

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

// The widget of `view`, whose handle table is `tree`; rows for the items inserted before it.
std::unique_ptr<ControlView> makeTreeViewView(TreeView& view, TreeView::Tree& tree);

}  // namespace rt
