#include "palette_popup.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>

#include "platform/qt/core/core.h"

namespace rt {

bool floatAsPopup(QWidget* palette) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
      !workaroundOn(Workaround::PaletteAsPopup))
    return false;
  // Qt's Wayland platform maps a tool tip that has a transient parent (the frame) as an
  // xdg_popup without a grab; a tool window, or one that does not accept focus, as an
  // xdg_toplevel, which the compositor activates.
  palette->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  return true;
}

bool movePopup(QWidget* palette, const QPoint& corner) {
  // Qt 6.8 asks the compositor to reposition the popup (xdg_popup.reposition); earlier versions
  // keep it where it was first shown until it is shown again.
  if (!palette->isVisible() || !workaroundOn(Workaround::PopupShownAgain))
    return false;
  palette->hide();
  palette->move(corner);
  palette->show();
  return true;
}

}  // namespace rt
