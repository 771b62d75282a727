#include "window_host.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/qt/controls/control_view.h"
#include "platform/qt/frame/frame_chrome.h"
#include "platform/qt/mdi/sheet_menu_position.h"
#include "platform/qt/mdi/sub_window_pool.h"

namespace rt {

WindowHost::WindowHost(Window& owner) : window(owner) {}

WindowHost::~WindowHost() {
  chrome.reset();
  for (const QPointer<QMdiSubWindow>& spare : spareSubWindows)
    if (spare)
      spare->deleteLater();
  if (recycleSubWindow(*this))
    return;
  QWidget* widget = top ? top.data() : client.data();
  if (widget) {
    widget->hide();
    widget->deleteLater();
  }
}

WindowHost* hostOf(const Window* window) {
  return window ? window->host_.get() : nullptr;
}

void attachMdiClient(Window* frame, QMdiArea* area) {
  WindowHost* host = hostOf(frame);
  if (!host || !host->mainWindow)
    return;
  host->mdiArea = area;
  host->mainWindow->setCentralWidget(area);
  if (host->chrome)
    host->chrome->attachMdiArea(area);
}

Integer sheetMenuPosition(Window* sheet) {
  WindowHost* host = hostOf(sheet);
  return host ? host->menuPosition : Integer(0);
}

QWidget* clientWidgetOf(Window* window) {
  WindowHost* host = hostOf(window);
  return host ? host->client.data() : nullptr;
}

}  // namespace rt
