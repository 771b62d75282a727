#pragma once
// Font values to Qt fonts, and the faces the forms name. Private to the platform layer.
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

#include <QFont>

#include "platform/values.h"

namespace rt::layout {

// Registers the face mapping above with Qt and gives the application's font the Song face for
// Chinese characters. Runs before the first window is made; running it again changes nothing.
void prepareFonts();

QFont toFont(const String& face, Integer textsize, Integer weight, Integer charset, Integer pitch,
             Integer family);

}  // namespace rt::layout
