#pragma once
// Named forms of the runtime's stored codes, with the very values the properties store.
//
// A shortcut code is a key code plus modifier bits: 256 Ctrl, 512 Shift, 1024 Alt. Letters and
// digits are their upper-case character codes, F1 to F24 are 112 to 135 (menu.cpp maps the rest).
//
// A colour code whose high byte is 0 is an RGB colour stored as 0x00BBGGRR; any other high byte
// names a colour of the desktop's palette, and the low bytes keep the colour the designer saw
// (units.h says how each is shown).

#include <cstdint>

namespace rt {

namespace keys {
inline constexpr int kCtrl = 256;
inline constexpr int kShift = 512;
inline constexpr int kAlt = 1024;
inline constexpr int kF1 = 112;

// Ctrl with a letter or digit: ctrl('O') is 335.
constexpr int ctrl(char key) {
  return kCtrl + key;
}
}  // namespace keys

namespace colors {
inline constexpr std::int32_t kWindowText = 0x02000000;            // 33554432
inline constexpr std::int32_t kButtonFace = 0x04000000;            // 67108864
inline constexpr std::int32_t kButtonFaceAsDesigned = 0x04BBCCD5;  // 79416533
inline constexpr std::int32_t kAppWorkspace = 0x10688DA2;          // 275287458
inline constexpr std::int32_t kTransparent = 0x20000000;           // 536870912
inline constexpr std::int32_t kBlue = 0x00FF0000;                  // 16711680

// The palette role a code names, or 0 for an RGB colour of the code's own.
constexpr std::uint32_t paletteRole(std::int32_t code) {
  return static_cast<std::uint32_t>(code) >> 24;
}
}  // namespace colors

}  // namespace rt
