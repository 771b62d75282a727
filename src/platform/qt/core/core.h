#pragma once
// The core of the Qt side, under every other folder: the program's QApplication
// (qt_application), when objects are freed and scripts run (lifetime), the runtime error
// report, the seams that answer what would block (modal windows, message boxes, quitting), the
// one key path, the anchors of references, UTF-8 and QString.
// The other folders and the public platform include this face, not the files behind it.

#include "platform/qt/core/qt_side.h"

#include "platform/qt/core/address_space.h"
#include "platform/qt/core/anchor_pool.h"
#include "platform/qt/core/application_hooks.h"
#include "platform/qt/core/child_of_type.h"
#include "platform/qt/core/error_report.h"
#include "platform/qt/core/event_loop.h"
#include "platform/qt/core/key_path.h"
#include "platform/qt/core/keys_ahead_of_modal.h"
#include "platform/qt/core/lifetime.h"
#include "platform/qt/core/message_box.h"
#include "platform/qt/core/modal_hooks.h"
#include "platform/qt/core/painting_threads.h"
#include "platform/qt/core/posted_before_input.h"
#include "platform/qt/core/qt_application.h"
#include "platform/qt/core/qt_text.h"
#include "platform/qt/core/stall_watch.h"
#include "platform/qt/core/standard_error.h"
#include "platform/qt/core/standard_error_relay.h"
#include "platform/qt/core/view_of.h"
#include "platform/qt/core/window_drawing.h"
#include "platform/qt/core/workarounds.h"
