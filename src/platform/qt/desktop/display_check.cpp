#include "display_check.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/core/core.h"

namespace rt {

namespace {
constexpr int kLeastDepth = 16;
}

bool displayCanDraw() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return true;  // no screen yet (Wayland): Qt reports its own trouble
  const int depth = screen->depth();
  if (depth >= kLeastDepth)
    return true;
  sayOnStandardError(
      "quorvenda: the display shows %d bits a pixel; the program needs at least %d to draw its "
      "windows. Start it on a display of 16 or 24 bits.",
      depth, kLeastDepth);
  return false;
}

}  // namespace rt
