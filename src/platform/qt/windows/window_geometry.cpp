#include "window_geometry.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include "platform/window.h"
#include "window_manager.h"

namespace rt {

void centreOn(QWidget* widget, QWidget* over) {
  QRect area = over ? over->frameGeometry()
                    : (widget->screen() ? widget->screen()->availableGeometry() : QRect());
  if (area.isEmpty())
    return;
  QRect frame = widget->frameGeometry();
  frame.moveCenter(area.center());
  widget->move(frame.topLeft());
}

void showInState(QWidget* top, Integer state) {
  if (!top)
    return;
  if (state == Maximized) {
    top->showMaximized();
    // With nobody to honour the request (a bare X server, a kiosk) the window takes the screen's
    // available area itself, as a maximized window would.
    if (top->isWindow() && !windowManagerRuns()) {
      if (const QScreen* screen = top->screen())
        top->setGeometry(screen->availableGeometry());
    }
  } else if (state == Minimized) {
    top->showMinimized();
  } else {
    top->showNormal();
  }
}

}  // namespace rt
