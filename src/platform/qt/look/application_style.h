#pragma once
// The application's style: Fusion with its pictures kept (kept_icons_style.h), and sheet titles
// shortened at the front. Private to the platform layer.
//
// Qt's sub-window cuts a title that finds no room at its end ("Untitled for Sheet …"), and the
// end is what tells this program's sheets apart ("Untitled for Sheet 1:2"): on the narrow icon
// of a minimized sheet every title then reads the same. The ellipsis goes to the front instead.

#include "platform/qt/core/qt_side.h"

#include <QString>

#include "kept_icons_style.h"

class QFontMetrics;

namespace rt {

// Makes Fusion, each of its standard pictures made once (kept_icons_style.h says why), with
// sheet titles shortened at the front, the application's style.
void useApplicationStyle();

// The title as a sheet's title bar shows it in `width` pixels.
QString shownSheetTitle(const QString& title, const QFontMetrics& metrics, int width);

class ApplicationStyle : public KeptIconsStyle {
 public:
  explicit ApplicationStyle(QStyle* base = nullptr) : KeptIconsStyle(base) {}

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
};

}  // namespace rt
