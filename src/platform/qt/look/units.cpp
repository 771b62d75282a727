#include "units.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace rt::layout {

namespace {
constexpr double kUnitsPerPixelX = 32.0 / 7.0;
constexpr double kUnitsPerPixelY = 4.0;

// The dialog font is 7 by 16 pixels at 96 dpi; where the desktop sets a larger font dpi that Qt
// does not turn into a scale of its own, the font and so the units grow with it.
double fontDpiScaleX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() / 96.0 : 1.0;
}
double fontDpiScaleY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() / 96.0 : 1.0;
}

}  // namespace

int toPixelsX(Long units) {
  return static_cast<int>(std::lround(units.value() * fontDpiScaleX() / kUnitsPerPixelX));
}
int toPixelsY(Long units) {
  return static_cast<int>(std::lround(units.value() * fontDpiScaleY() / kUnitsPerPixelY));
}
Long toUnitsX(int pixels) {
  return Long(std::lround(pixels * kUnitsPerPixelX / fontDpiScaleX()));
}
Long toUnitsY(int pixels) {
  return Long(std::lround(pixels * kUnitsPerPixelY / fontDpiScaleY()));
}

}  // namespace rt::layout
