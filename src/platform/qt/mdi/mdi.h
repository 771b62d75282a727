#pragma once
// The client area of a frame: sheets in it (their host), their placing and arranging, the keys
// for its windows and the Window list.
// The other folders and the public platform include this face, not the files behind it.

#include "platform/qt/core/qt_side.h"

#include "platform/qt/mdi/mdi_layout.h"
#include "platform/qt/mdi/sheet_host.h"
#include "platform/qt/mdi/sheet_keys.h"
#include "platform/qt/mdi/window_list_menu.h"
