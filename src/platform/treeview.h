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

class TreeView : public Control {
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
  Long FindItem(Integer navigation, Long handle);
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

  // How often each function has been called since the last reset (for tests).
  struct Counters {
    std::uint64_t findItem = 0;
    std::uint64_t getItem = 0;
    std::uint64_t setItem = 0;
    std::uint64_t insertItemLast = 0;
    std::uint64_t deleteItem = 0;
  };
  const Counters& counters() const { return counters_; }
  void resetCounters() { counters_ = {}; }

  struct Tree;  // the handle table; defined with the widget side

 protected:
  std::unique_ptr<ControlView> makeView() override;

 private:
  std::unique_ptr<Tree> tree_;
  Counters counters_;
};

}  // namespace rt
