#pragma once
// The tree view control. Items live in the control's own handle table: every item knows its
// parent, first and last child and both siblings, so finding, reading, appending and deleting an
// item never search the tree, however wide or deep it is. The widget mirrors the table and reads
// labels, check states and fonts from it on demand.
//
// Handles are 32-bit and given out from 1 in insertion order; 0 stands for the whole tree (or its
// root level) and -1 for "no such item". Handles of deleted items are not handed out again until
// the tree has been emptied. A null argument makes a function answer null.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/property.h"
#include "platform/value.h"
#include "platform/values.h"

namespace rt {

// Navigation codes of FindItem.
enum TreeNavigation : int {
  RootTreeItem = 0,
  NextTreeItem = 1,
  PreviousTreeItem = 2,
  ParentTreeItem = 3,
  ChildTreeItem = 4,
  FirstVisibleTreeItem = 5,
  NextVisibleTreeItem = 6,
  PreviousVisibleTreeItem = 7,
  CurrentTreeItem = 8,
  DropHighlightTreeItem = 9,
};

// The properties of one item, as GetItem reads them and SetItem writes them.
struct TreeViewItem {
  Long itemhandle{0};
  String label{""};
  Any data;
  Integer level{0};  // 1 for a root item
  Integer pictureindex{0};
  Integer selectedpictureindex{0};
  Integer overlaypictureindex{0};
  Integer statepictureindex{0};  // with check boxes: 1 unchecked, 2 checked
  Boolean children{false};       // has child items
  Boolean expanded{false};
  Boolean expandedonce{false};
  Boolean selected{false};
  Boolean hasfocus{false};
  Boolean bold{false};
};

namespace detail {
// An item's place in the tree: what navigation follows.
struct TreeLink {
  std::int32_t parent = 0;
  std::int32_t first = 0;  // first child
  std::int32_t last = 0;   // last child
  std::int32_t next = 0;   // next sibling
  std::int32_t prev = 0;   // previous sibling
  std::int32_t level = 0;
  bool alive = true;
  bool expanded = false;
  bool expandedonce = false;
};
}  // namespace detail

class TreeView : public ControlObject {
 public:
  explicit TreeView(std::string className = "treeview");
  ~TreeView() override;

  void destroy() override;

  // Every item shows a check box, unchecked until the user (or SetItem) ticks it.
  Property<Boolean> checkboxes{false};
  // Root items get expand buttons and the lines to them.
  Property<Boolean> linesatroot{false};
  // Mask colours of the picture lists; without a picture list they have nothing to mask.
  Long picturemaskcolor{12632256};
  Long statepicturemaskcolor{12632256};
  Integer picturewidth{0};
  Integer pictureheight{0};

  // The handle found from `handle` by `navigation`, or -1 when there is none. ChildTreeItem and
  // NextTreeItem see the children of collapsed items as well.
  Long FindItem(Integer navigation, Long handle) {
    ++counters_.findItem;
    if (navigation.isNull() || handle.isNull())
      return Long();
    // The codes that a walk uses, two calls per item, are answered here inline.
    const std::int32_t h = handle.value();
    switch (navigation.value()) {
      case RootTreeItem:
        return found(links_[0].first);
      case NextTreeItem:
        return isItem(links_, h) ? found(links_[h].next) : Long(-1);
      case ChildTreeItem:
        // Handle 0 is the root level, whose children are the root items.
        return isLive(links_, h) ? found(links_[h].first) : Long(-1);
      default:
        return findOther(navigation.value(), h);
    }
  }
  Long FindItem(TreeNavigation navigation, Long handle) {
    return FindItem(Integer(static_cast<int>(navigation)), handle);
  }
  // Fills `item` with the item's properties: 1, or -1 (item untouched) for no such item.
  Integer GetItem(Long handle, TreeViewItem& item);
  // Writes label, data, pictures, state picture, bold, expanded and selected of the item.
  Integer SetItem(Long handle, const TreeViewItem& item);
  // Appends an item as the last child of `parent` (0: as the last root item) and answers its
  // handle, or -1 when `parent` names no item.
  Long InsertItemLast(Long parent, String label, Integer pictureindex);
  Long InsertItemLast(Long parent, const TreeViewItem& item);
  // Deletes the item with all its descendants; 0 deletes the whole tree. 1, or -1.
  Integer DeleteItem(Long handle);
  Integer ExpandItem(Long handle);
  Integer CollapseItem(Long handle);
  Integer SelectItem(Long handle);

  // Number of live items.
  Long itemCount() const;

  struct Tree;  // the handle table; defined with the widget side

 protected:
  std::unique_ptr<ControlView> makeView() override;

 private:
  // How often each function has been called; read through the Qt side's call counters.
  struct Counters {
    std::uint64_t findItem = 0;
    std::uint64_t getItem = 0;
    std::uint64_t setItem = 0;
    std::uint64_t insertItemLast = 0;
    std::uint64_t deleteItem = 0;
  };
  friend const Counters& callCounters(const TreeView& view);
  friend void resetCallCounters(TreeView& view);

  // A handle names a live entry of the table: an item, or 0 for the root level.
  static bool isLive(const std::vector<detail::TreeLink>& links, std::int32_t h) {
    return h >= 0 && static_cast<std::size_t>(h) < links.size() && links[h].alive;
  }
  // A live item (not the root level).
  static bool isItem(const std::vector<detail::TreeLink>& links, std::int32_t h) {
    return h > 0 && isLive(links, h);
  }
  static Long found(std::int32_t h) { return Long(h > 0 ? h : -1); }
  Long findOther(int navigation, std::int32_t h);
  Integer setExpanded(Long handle, bool expanded);

  // Indexed by handle; index 0 is the root level, whose first and last child are the first and
  // last root items. The rest of each item's properties lives with the widget side.
  std::vector<detail::TreeLink> links_;
  std::unique_ptr<Tree> tree_;
  Counters counters_;
};

}  // namespace rt
