#pragma once
// The Qt side of controls: what widget each kind of control shows itself with (ControlView,
// control_views.h), the window's Tab sequence, the multi-line edit's own widget, and the tree
// view's handle table with the widget that mirrors it (tree_table.h).
// The other folders and the public platform include this face, not the files behind it.

#include "platform/qt/core/qt_side.h"

#include "platform/qt/controls/control_view.h"
#include "platform/qt/controls/control_views.h"
#include "platform/qt/controls/text_edit.h"
#include "platform/qt/controls/tree_table.h"
#include "platform/qt/controls/treeview_counters.h"
