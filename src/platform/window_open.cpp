// Opening windows: a window of its own, a sheet in a frame, or one already open brought to the
// front.

#include "platform/window.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include "platform/qt/controls/control_view.h"
#include "platform/qt/core/lifetime.h"
#include "platform/qt/core/modal_hooks.h"
#include "platform/qt/core/qt_text.h"
#include "platform/qt/frame/frame_chrome.h"
#include "platform/qt/look/units.h"
#include "platform/qt/mdi/mdi_layout.h"
#include "platform/qt/mdi/minimized_sheets.h"
#include "platform/qt/mdi/sheet_keys.h"
#include "platform/qt/mdi/sub_window_pool.h"
#include "platform/qt/windows/close_routing.h"
#include "platform/qt/windows/widget_windows.h"
#include "platform/qt/windows/window_geometry.h"
#include "platform/qt/windows/window_host.h"
#include "platform/standard_globals.h"

namespace rt {

namespace detail {

Ref<Window> reopenExisting(const Ref<Window>& existing) {
  WindowHost* host = hostOf(existing.peek());
  if (host && host->subWindow && host->frame.isValid()) {
    if (WindowHost* frameHost = hostOf(host->frame.peek()); frameHost && frameHost->mdiArea)
      frameHost->mdiArea->setActiveSubWindow(host->subWindow);
  } else if (host && host->top) {
    host->top->raise();
    host->top->activateWindow();
  }
  return existing;
}

Integer openWindow(Window* window, const Ref<Object>& parm, bool withParm) {
  DispatchGuard guard;
  runCreate(window);
  WindowHost* host = hostOf(window);
  if (!host)
    return -1;
  if (!host->top) {
    // A plain window opened on its own: a top-level widget of its own.
    host->top = host->client;
    host->top->setWindowTitle(qs(window->title.stored()));
    routeCloseThroughRuntime(host->top, window);
  }
  applyGeometry(*window, *host);
  if (window->center.isTrue())
    centreOn(host->top, QApplication::activeWindow());
  if (withParm && global::message.isValid())
    global::message->ObjectParm = parm;
  orderWindowTabs(window);
  host->open = true;
  runScript(window->className(), "open", [window] { window->open(); });
  if (!window->isOpen())
    return 1;  // the open script closed it again
  if (host->dialog) {
    if (host->chrome)
      host->chrome->refresh();
    runModal(window, host->dialog);
    return 1;
  }
  showInState(*host, window->windowstate.stored());
  if (host->chrome)
    host->chrome->refresh();
  return 1;
}

Integer openSheet(Window* sheet, const Ref<Window>& frame, Integer position, Integer arrangeopen) {
  DispatchGuard guard;
  WindowHost* frameHost = hostOf(frame.peek());
  if (!frameHost || !frameHost->mdiArea) {
    delete sheet;
    return -1;
  }
  runCreate(sheet);
  WindowHost* host = hostOf(sheet);
  if (!host)
    return -1;
  QMdiSubWindow* sub = takeSpareSubWindow(*frameHost);
  if (!sub)
    sub = new QMdiSubWindow;
  sub->setWidget(host->client);
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  bindWidget(sub, sheet);
  sub->setWindowTitle(qs(sheet->title.stored()));
  // Every sheet shows the application's icon ("AppIcon!" asks for it by name), one shared
  // picture rather than a fresh one of the style's per sub-window. Without one the sub-window
  // already shows the style's, and setting none would only make that picture again.
  if (!QApplication::windowIcon().isNull())
    sub->setWindowIcon(QApplication::windowIcon());
  prepareControlMenu(sub);
  host->subWindow = sub;
  host->top = sub;
  host->frame = frame;
  host->menuPosition = position;
  routeCloseThroughRuntime(sub, sheet);
  frameHost->mdiArea->addSubWindow(sub);
  watchMinimizing(frameHost->mdiArea, sub);
  sub->resize(
      layout::toPixelsX(sheet->width),
      layout::toPixelsY(sheet->height) + sub->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  placeNewSheet(frameHost->mdiArea, sub, sheet->center.isTrue(), arrangeopen);
  orderWindowTabs(sheet);
  host->open = true;
  runScript(sheet->className(), "open", [sheet] { sheet->open(); });
  if (!sheet->isOpen())
    return 1;
  showInState(*host, sheet->windowstate.stored());
  frameHost->mdiArea->setActiveSubWindow(sub);
  if (frameHost->chrome)
    frameHost->chrome->refresh();
  return 1;
}

}  // namespace detail

}  // namespace rt
