#pragma once
// The one conversion from the runtime's layout units, colour codes and font values to Qt.
// Private to the platform layer.
//
// Layout units: the runtime measures windows and controls in units of a quarter of the average
// character width of the 8-point dialog font horizontally and an eighth of its height vertically.
// With that font 7 pixels wide and 16 high at 96 dpi, one pixel is 32/7 ≈ 4.57 units across and
// 4 units down. Qt applies the device pixel ratio on top, so the sizes follow the screen's scale;
// a font dpi above 96 that Qt leaves unscaled (its scaling switched off) makes the font, and so
// the units, larger in the same proportion.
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
// Fonts: `textsize` below 0 is the size in points (-8: 8 point); above 0 it is in pixels.
// `weight` is 100-900 (400 normal, 700 bold). The faces the forms name are mapped to faces a
// Linux desktop has through Qt's font substitution, set up once at start-up (prepareFonts), so
// the program needs no font configuration of its own on the machine:
//   "MS Sans Serif", "Arial" -> Liberation Sans (metric twin of Arial), else DejaVu Sans;
//   "宋体", "SimSun", "新宋体" -> AR PL UMing CN (a Song/Ming face), or Noto Serif CJK SC;
// and every one of them, like the desktop's own font of menus and titles, draws Chinese
// characters with the Song face rather than a Japanese-form fallback.
// `fontcharset` 134 (GB2312) asks for a simplified-Chinese face as the fallback for any face.
// `fontpitch` 1 asks for a fixed pitch; `fontfamily` is a hint (1 roman, 2 swiss, 3 modern).

#include "platform/qt/core/qt_side.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <optional>

#include "platform/values.h"

namespace rt::layout {

int toPixelsX(Long units);
int toPixelsY(Long units);
Long toUnitsX(int pixels);
Long toUnitsY(int pixels);

// The colour for a code, or nothing for the transparent code.
std::optional<QColor> toColor(Long code, const QPalette& palette);
// Sets `role` of `palette` from a colour code (the transparent code leaves it alone).
void applyColor(QPalette& palette, QPalette::ColorRole role, Long code);

// Registers the face mapping above with Qt and gives the application's font the Song face for
// Chinese characters. Runs before the first window is made; running it again changes nothing.
void prepareFonts();

QFont toFont(const String& face, Integer textsize, Integer weight, Integer charset, Integer pitch,
             Integer family);

}  // namespace rt::layout
