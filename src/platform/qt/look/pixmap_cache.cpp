#include "pixmap_cache.h"

#include <QPixmapCache>

#include "platform/qt/core/core.h"

namespace rt {

void limitPixmapCache() {
  if (workaroundOn(Workaround::PixmapCacheLimit))
    QPixmapCache::setCacheLimit(kPixmapCacheLimit);
}

}  // namespace rt
