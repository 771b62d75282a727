#pragma once
// What the desktop session can do to the program, and what the program does about it (each
// header says which fault it meets): buses that do not answer, a display that cannot draw,
// signals asking it to quit, a screen reader's round trip of the keys, keys typed ahead of a
// menu under Wayland, keys handed back late, Qt's own texts in the desktop's language.
// The other folders and the public platform include this face, not the files behind it.

#include "platform/qt/core/qt_side.h"

#include "platform/qt/desktop/display_check.h"
#include "platform/qt/desktop/floating_keyboard.h"
#include "platform/qt/desktop/late_key_events.h"
#include "platform/qt/desktop/palette_hints.h"
#include "platform/qt/desktop/qt_translations.h"
#include "platform/qt/desktop/quit_signals.h"
#include "platform/qt/desktop/screen_reader_keys.h"
#include "platform/qt/desktop/session_buses.h"
#include "platform/qt/desktop/typed_ahead_menu_keys.h"
