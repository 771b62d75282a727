#include "sub_window_pool.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <cstddef>

#include "platform/qt/windows/close_routing.h"
#include "platform/qt/windows/widget_windows.h"
#include "platform/qt/windows/window_host.h"

namespace rt {

namespace {
constexpr std::size_t kSpareSubWindows = 8;
}  // namespace

bool recycleSubWindow(WindowHost& sheet) {
  QMdiSubWindow* sub = sheet.subWindow;
  WindowHost* frame = hostOf(sheet.frame.peek());
  if (!sub || !frame || !frame->mdiArea || frame->closing ||
      frame->spareSubWindows.size() >= kSpareSubWindows)
    return false;
  sub->hide();
  if (frame->mdiArea->subWindowList().contains(sub))
    frame->mdiArea->removeSubWindow(sub);
  stopRoutingClose(sub);
  unbindWidget(sub);
  sub->setWindowState(Qt::WindowNoState);
  if (QWidget* contents = sub->widget()) {
    sub->setWidget(nullptr);
    contents->hide();
    contents->deleteLater();
  }
  frame->spareSubWindows.push_back(sub);
  return true;
}

QMdiSubWindow* takeSpareSubWindow(WindowHost& frame) {
  while (!frame.spareSubWindows.empty()) {
    QPointer<QMdiSubWindow> sub = frame.spareSubWindows.back();
    frame.spareSubWindows.pop_back();
    if (sub)
      return sub;
  }
  return nullptr;
}

}  // namespace rt
