#include "colours.h"

#include <cstdint>

namespace rt::layout {

std::optional<QColor> toColor(Long code, const QPalette& palette) {
  if (code.isNull())
    return std::nullopt;
  const auto value = static_cast<std::uint32_t>(code.value());
  switch (value >> 24) {
    case 0x00:
      return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    case 0x02:
      return palette.color(QPalette::WindowText);
    case 0x04:
      return palette.color(QPalette::Button);
    case 0x10:
      return palette.color(QPalette::Dark);
    case 0x20:
      return std::nullopt;
    case 0x40:
      return palette.color(QPalette::Base);
    default:
      return palette.color(QPalette::Window);
  }
}

void applyColor(QPalette& palette, QPalette::ColorRole role, Long code) {
  if (auto colour = toColor(code, palette))
    palette.setColor(role, *colour);
}

}  // namespace rt::layout
