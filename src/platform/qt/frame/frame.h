#pragma once
// A frame: its host, and what it shows around its client area (menu bar, toolbar docked or
// floating, micro-help line) with the keyboard focus that stays in it.
// The other folders and the public platform include this face, not the files behind it.

#include "platform/qt/core/qt_side.h"

#include "platform/qt/frame/frame_chrome.h"
#include "platform/qt/frame/frame_host.h"
