#pragma once
// How often each function of a tree view has been called since the last reset: what tests and
// benchmarks count a walk of the tree by.

#include "platform/qt/core/qt_side.h"

#include "platform/treeview.h"

namespace rt {

const TreeView::Counters& callCounters(const TreeView& view);
void resetCallCounters(TreeView& view);

}  // namespace rt
