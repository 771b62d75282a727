#pragma once
// The pixmap cache held at a screen's worth (workaround pixmap-cache-limit). Private to the
// platform layer.
//
// Fusion keeps the small pictures it draws (button faces, tree arrows, scroll bar parts, menu
// frames) in QPixmapCache under keys that hold the widget's palette, and every widget given
// colours of its own has a palette of its own: each new sheet adds pictures nothing asks for
// again once it closes, and Qt drops them only when the cache is full (10 MB by default, all
// Qt 6 versions: 6.4.2, 6.8.2 and 6.11.2 seen). A screen's worth is 100 kB at most.

#include "platform/qt/core/qt_side.h"

namespace rt {

// The cache's limit in kB while the workaround is on.
inline constexpr int kPixmapCacheLimit = 1024;

// Sets the limit when the workaround is on; leaves Qt's otherwise.
void limitPixmapCache();

}  // namespace rt
