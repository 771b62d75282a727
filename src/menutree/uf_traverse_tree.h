#pragma once
// Walks every item of a tree view level by level (breadth first) and reports, in the caller's
// lists, the handle of the n-th item found in tvi_handle[n] and its label (rstype false or null)
// or its data converted to a string (rstype true) in tvi_data[n]. Elements past the number of
// items keep what the caller put there; an empty tree leaves both lists untouched.

#include <type_traits>

#include "platform/array.h"
#include "platform/object.h"
#include "platform/treeview.h"
#include "platform/values.h"

void uf_traverse_tree(rt::Ref<rt::TreeView>& tv, rt::Array<rt::Long>& tvi_handle,
                      rt::Boolean rstype, rt::Array<rt::String>& tvi_data);

// For a tree view held through a reference of its own control class.
template <class T>
requires std::is_base_of_v<rt::TreeView, T>
void uf_traverse_tree(rt::Ref<T>& tv, rt::Array<rt::Long>& tvi_handle, rt::Boolean rstype,
                      rt::Array<rt::String>& tvi_data) {
  rt::Ref<rt::TreeView> tree = tv;
  uf_traverse_tree(tree, tvi_handle, rstype, tvi_data);
}
