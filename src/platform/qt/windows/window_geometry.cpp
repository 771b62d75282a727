#include "window_geometry.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include "platform/qt/look/units.h"
#include "platform/window.h"
#include "window_host.h"

namespace rt {

void applyGeometry(Window& window, WindowHost& host) {
  const QSize size(layout::toPixelsX(window.width), layout::toPixelsY(window.height));
  if (host.mainWindow) {
    host.mainWindow->resize(size);
    host.mainWindow->move(layout::toPixelsX(window.x), layout::toPixelsY(window.y));
  } else if (host.dialog) {
    host.dialog->setFixedSize(size);
    host.dialog->move(layout::toPixelsX(window.x), layout::toPixelsY(window.y));
  } else if (host.top) {
    host.top->resize(size);
  }
}

void centreOn(QWidget* widget, QWidget* over) {
  QRect area = over ? over->frameGeometry()
                    : (widget->screen() ? widget->screen()->availableGeometry() : QRect());
  if (area.isEmpty())
    return;
  QRect frame = widget->frameGeometry();
  frame.moveCenter(area.center());
  widget->move(frame.topLeft());
}

void showInState(WindowHost& host, Integer state) {
  QWidget* top = host.top;
  if (!top)
    return;
  if (state == Maximized) {
    top->showMaximized();
  } else if (state == Minimized) {
    top->showMinimized();
  } else {
    top->showNormal();
  }
}

}  // namespace rt
