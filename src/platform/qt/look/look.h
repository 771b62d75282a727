#pragma once
// How things look: the one place that converts the runtime's values to Qt, layout units
// (units.h), colour codes (colours.h) and fonts (fonts.h); the style with its kept pictures, the
// pixmap cache's limit, the stock toolbar pictures and the program's icon.
// The other folders and the public platform include this face, not the files behind it.

#include "platform/qt/core/qt_side.h"

#include "platform/qt/look/application_icon.h"
#include "platform/qt/look/application_style.h"
#include "platform/qt/look/colours.h"
#include "platform/qt/look/fonts.h"
#include "platform/qt/look/han_captions.h"
#include "platform/qt/look/kept_icons_style.h"
#include "platform/qt/look/pixmap_cache.h"
#include "platform/qt/look/stock_icons.h"
#include "platform/qt/look/units.h"
