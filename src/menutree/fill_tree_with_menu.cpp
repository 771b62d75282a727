#include "menutree/fill_tree_with_menu.h"

#include "platform/array.h"
#include "platform/for_loop.h"

rt::Integer fill_tree_with_menu(rt::Ref<rt::Menu>& mu, rt::Ref<rt::TreeView>& tv) {
  rt::Array<rt::Ref<rt::Menu>> curr_item;  // the level being expanded
  rt::Array<rt::Ref<rt::Menu>> rs;         // every item found so far, breadth first
  rt::Array<rt::Long> tvi_handle;          // tvi_handle[n]: the tree item made for rs[n]
  rt::Integer total_item = 0;
  rt::Integer curr_total = 0;
  rt::Integer currsub_total = 0;
  rt::Long prev_total = 0;
  rt::Integer i = 0, j = 0, k = 0;

  // Empty the tree; a null answer ends the loop as -1 does.
  while (tv->FindItem(rt::RootTreeItem, 0) != -1) {
    tv->DeleteItem(0);
  }

  // The first level is the menu itself: its items become the root items.
  curr_item[1] = mu;
  total_item = 0;
  curr_total = 1;
  currsub_total = 0;
  prev_total = 0;

  while (true) {
    for (rt::For loop_i(i, 1); loop_i.to(curr_total);) {
      // The bound is read again before every step: an item without children is skipped.
      // j never runs ahead of total_item: past 32,767 items total_item turns negative and
      // rs[total_item] raises the array-bounds error, for a menu of any shape. Where all the
      // items hang from the menu itself both wrap at the same step, which is let run so that
      // the same error ends the fill.
      for (rt::For loop_j(j, 1, rt::WrappedStepRuns);
           loop_j.to(rt::UpperBound(curr_item[i]->item));) {
        total_item = total_item + 1;
        rs[total_item] = curr_item[i]->item[j];
        currsub_total = currsub_total + 1;
        if (prev_total > 0) {
          // The level being expanded ends at prev_total, in curr_item's order.
          tvi_handle[total_item] =
              tv->InsertItemLast(tvi_handle[prev_total - curr_total + i], rs[total_item]->text, 1);
        } else {
          tvi_handle[total_item] = tv->InsertItemLast(0, rs[total_item]->text, 1);
        }
      }
    }

    if (!(currsub_total > 0))
      return 1;

    // The items just found are the next level, in the order found.
    for (rt::For loop_k(k, 1); loop_k.to(currsub_total);) {
      curr_item[k] = rs[total_item - currsub_total + k];
    }
    curr_total = currsub_total;
    prev_total = total_item;
    currsub_total = 0;
  }
}
