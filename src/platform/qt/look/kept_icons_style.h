#pragma once
// A style that makes each of its standard pictures once (per layout direction and icon theme)
// and hands out that one icon every time. The application's style is one, over Fusion; the
// styles of menus and the menu bar are too. Private to the platform layer.
//
// Without it every paint of the buttons a maximized sheet shows in the menu bar, every sub-window
// frame and every message box asks Fusion for a picture, and Fusion makes a new icon from its
// built-in images each time. Drawing a new icon puts its pixmap in QPixmapCache under a key made
// from that pixmap's own cache key (QPixmapIconEngine in Qt 6.4), which nothing asks for again:
// the cache fills, paint after paint, with pictures drawn once, until it reaches its limit
// (10 MB by default; its timer drops only one entry each half minute while entries keep coming).
// With one icon per picture the key stays the same and the cache keeps one entry for it.

#include "platform/qt/core/qt_side.h"

#include <QIcon>
#include <QProxyStyle>
#include <map>
#include <utility>

namespace rt {

class KeptIconsStyle : public QProxyStyle {
 public:
  // base: the style drawn with (owned from here on); null for the desktop's.
  explicit KeptIconsStyle(QStyle* base = nullptr) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override;

 private:
  mutable QString theme_;  // the icon theme the kept icons were made under
  mutable std::map<std::pair<int, int>, QIcon> kept_;  // (picture, layout direction)
};

}  // namespace rt
