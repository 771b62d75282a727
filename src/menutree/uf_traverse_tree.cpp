#include "menutree/uf_traverse_tree.h"

#include "platform/for_loop.h"

void uf_traverse_tree(rt::Ref<rt::TreeView>& tv, rt::Array<rt::Long>& tvi_handle,
                      rt::Boolean rstype, rt::Array<rt::String>& tvi_data) {
  rt::Long total_item = 0;   // items recorded so far
  rt::Long prev_total = 0;   // items recorded before the level being expanded
  rt::Long curr_total = 0;   // size of the level being expanded
  rt::Long child_total = 0;  // items of the next level recorded so far
  rt::Integer i = 0;
  rt::Long child_hd = 0;
  rt::Long sibling_hd = 0;
  rt::TreeViewItem tvi;

  auto record = [&](const rt::Long& h) {
    total_item = total_item + 1;
    tvi_handle[total_item] = h;
    tv->GetItem(h, tvi);
    if (rstype) {
      tvi_data[total_item] = tvi.data.toString();
    } else {
      tvi_data[total_item] = tvi.label;
    }
  };

  // The root items.
  child_hd = tv->FindItem(rt::RootTreeItem, 0);
  if (child_hd == -1 || child_hd.isNull())
    return;
  record(child_hd);
  while (true) {
    sibling_hd = tv->FindItem(rt::NextTreeItem, child_hd);
    if (sibling_hd == -1 || sibling_hd.isNull())
      break;
    record(sibling_hd);
    child_hd = sibling_hd;
  }

  curr_total = total_item;
  while (true) {
    // The children of each item of the level, grouped by parent.
    for (rt::For loop_i(i, 1); loop_i.to(curr_total);) {
      child_hd = tv->FindItem(rt::ChildTreeItem, tvi_handle[prev_total + i]);
      if (child_hd == -1 || child_hd.isNull())
        continue;
      child_total = child_total + 1;
      record(child_hd);
      while (true) {
        sibling_hd = tv->FindItem(rt::NextTreeItem, child_hd);
        if (sibling_hd == -1 || sibling_hd.isNull())
          break;
        child_total = child_total + 1;
        record(sibling_hd);
        child_hd = sibling_hd;
      }
    }
    if (!(child_total > 0))
      return;
    // The items just recorded are the next level to expand.
    prev_total = total_item - child_total;
    curr_total = child_total;
    child_total = 0;
  }
}
