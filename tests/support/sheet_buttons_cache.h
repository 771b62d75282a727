#pragma once
// Whether painting a maximized sheet's menu-bar buttons again and again leaves the pixmap cache
// room for what others keep there: a small cache (in kB; every entry costs at least 1) with an
// entry of someone else's, put there after the first paint, then 200 more paints.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionComplex>

namespace qvtest {

inline bool anotherCacheEntrySurvivesSheetButtonPaints() {
  QStyleOptionComplex option;
  option.rect = QRect(0, 0, 60, 20);
  option.subControls =
      QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
  QImage canvas(60, 20, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&canvas);
  auto paint = [&] {
    QApplication::style()->drawComplexControl(QStyle::CC_MdiControls, &option, &painter);
  };
  const int limit = QPixmapCache::cacheLimit();
  QPixmapCache::clear();
  QPixmapCache::setCacheLimit(64);
  paint();
  QPixmap kept(16, 16);
  kept.fill(Qt::red);
  QPixmapCache::insert(QStringLiteral("kept by another"), kept);
  for (int i = 0; i < 200; ++i)
    paint();
  QPixmap found;
  const bool stillThere = QPixmapCache::find(QStringLiteral("kept by another"), &found);
  QPixmapCache::setCacheLimit(limit);
  QPixmapCache::clear();
  return stillThere;
}

}  // namespace qvtest
