#pragma once
// Layout units to pixels and back: one of the three conversions of the runtime's values to Qt,
// with colours (colours.h) and fonts (fonts.h). Private to the platform layer.
//
// Layout units: the runtime measures windows and controls in units of a quarter of the average
// character width of the 8-point dialog font horizontally and an eighth of its height vertically.
// With that font 7 pixels wide and 16 high at 96 dpi, one pixel is 32/7 ≈ 4.57 units across and
// 4 units down. Qt applies the device pixel ratio on top, so the sizes follow the screen's scale;
// a font dpi above 96 that Qt leaves unscaled (its scaling switched off) makes the font, and so
// the units, larger in the same proportion.
//

#include "platform/qt/core/qt_side.h"

#include "platform/values.h"

namespace rt::layout {

int toPixelsX(Long units);
int toPixelsY(Long units);
Long toUnitsX(int pixels);
Long toUnitsY(int pixels);

}  // namespace rt::layout
