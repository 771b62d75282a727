#pragma once
// Colour codes to Qt colours. Private to the platform layer.
//
// Colour codes: a value whose high byte is 0 is an RGB colour stored as 0x00BBGGRR. A non-zero
// high byte names a colour of the desktop's palette:
//   0x02 (33554432)  window text                -> QPalette::WindowText
//   0x04 (67108864 and 0x04xxxxxx) button face  -> QPalette::Button
//   0x10 (0x10xxxxxx) application workspace     -> QPalette::Dark (the MDI client's grey)
//   0x20 (536870912)  transparent               -> no colour
//   0x40 (0x40xxxxxx) window background         -> QPalette::Base
// The low bytes of a palette code are the colour the designer saw; the palette decides.
//

#include "platform/qt/core/qt_side.h"

#include <QColor>
#include <QPalette>
#include <optional>

#include "platform/values.h"

namespace rt::layout {

// The colour for a code, or nothing for the transparent code.
std::optional<QColor> toColor(Long code, const QPalette& palette);
// Sets `role` of `palette` from a colour code (the transparent code leaves it alone).
void applyColor(QPalette& palette, QPalette::ColorRole role, Long code);

}  // namespace rt::layout
