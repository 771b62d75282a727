#pragma once
// Windows: one host per kind of window answering the same calls (window_host.h says which),
// which window a widget shows, closing through the runtime, geometry and the properties that
// follow the widgets, and what a screen reader finds in them.
// The other folders and the public platform include this face, not the files behind it.

#include "platform/qt/core/qt_side.h"

#include "platform/qt/windows/accessible_groups.h"
#include "platform/qt/windows/accessible_views.h"
#include "platform/qt/windows/activation_news.h"
#include "platform/qt/windows/close_routing.h"
#include "platform/qt/windows/dialog_host.h"
#include "platform/qt/windows/modal_owner.h"
#include "platform/qt/windows/outside_destroy.h"
#include "platform/qt/windows/window_geometry.h"
#include "platform/qt/windows/window_host.h"
#include "platform/qt/windows/window_properties.h"
