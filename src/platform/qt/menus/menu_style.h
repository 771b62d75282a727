#pragma once
// How the drop-down menus behave and look beyond the application's style: a disabled item can be
// highlighted, by the mouse and the arrow keys, so that its help line shows in the status line;
// choosing it still does nothing. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include "platform/qt/look/look.h"

namespace rt {

class MenuStyle : public KeptIconsStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override;
  // A highlighted disabled item: a softer highlight under its greyed text (some styles draw
  // no highlight at all for a disabled item).
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  // Items show the shortcut text of their caption (shortcut_text.h).
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
};

}  // namespace rt
