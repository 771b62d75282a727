#include "sheet_host.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include "inactive_sheets.h"
#include "mdi_layout.h"
#include "minimized_sheets.h"
#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"
#include "platform/qt/windows/windows.h"
#include "sheet_keys.h"
#include "sheet_menu_position.h"
#include "sheet_state_news.h"
#include "sub_window_pool.h"

namespace rt {

namespace {

QMdiSubWindow* subWindowFor(QMdiArea* area) {
  QMdiSubWindow* sub = area ? takeSpareSubWindow(area) : nullptr;
  return sub ? sub : new QMdiSubWindow;
}

}  // namespace

SheetHost::SheetHost(Window& sheet, QWidget* client, const Ref<Window>& frame, Integer position,
                     Integer arrangeopen)
    : WindowHost(sheet, client, nullptr),
      frame_(frame),
      menuPosition_(position),
      arrangeopen_(arrangeopen) {
  WindowHost* frameHost = hostOf(frame.peek());
  QMdiSubWindow* sub = subWindowFor(frameHost ? frameHost->clientArea() : nullptr);
  sub->setWidget(client);
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  bindWidget(sub, &sheet);
  sub->setWindowTitle(qs(sheet.title.stored()));
  // Every sheet shows the application's icon ("AppIcon!" asks for it by name), one shared
  // picture rather than a fresh one of the style's per sub-window. Without one the sub-window
  // already shows the style's, and setting none would only make that picture again.
  if (!QApplication::windowIcon().isNull())
    sub->setWindowIcon(QApplication::windowIcon());
  prepareControlMenu(sub);
  sub_ = sub;
  setTop(sub);
  routeCloseThroughRuntime(sub, &sheet);
}

SheetHost::~SheetHost() {
  // The sub-window frame stays with the frame for its next sheet, unless the frame is closing.
  WindowHost* frameHost = hostOf(frame_.peek());
  if (frameHost && !frameHost->closing && recycleSubWindow(frameHost->clientArea(), sub_))
    forgetWidgets();
}

QMdiArea* SheetHost::frameArea() const {
  WindowHost* frameHost = hostOf(frame_.peek());
  return frameHost ? frameHost->clientArea() : nullptr;
}

void SheetHost::place() {
  QMdiArea* area = frameArea();
  if (!area || !sub_)
    return;
  Window& sheet = window();
  addToArea(area, sub_);
  if (watchMinimizing(area, sub_))
    tellSheetStates(area, sub_);
  sub_->resize(
      layout::toPixelsX(sheet.width),
      layout::toPixelsY(sheet.height) + sub_->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  placeNewSheet(area, sub_, sheet.center.isTrue(), arrangeopen_);
}

void SheetHost::show(Integer state) {
  WindowHost::show(state);
  if (QMdiArea* area = frameArea())
    area->setActiveSubWindow(sub_);
  if (WindowHost* frameHost = hostOf(frame_.peek()))
    frameHost->refreshMenu();
}

void SheetHost::raise() {
  if (QMdiArea* area = frameArea())
    area->setActiveSubWindow(sub_);
}

void SheetHost::takeOff() {
  WindowHost::takeOff();
  if (QMdiArea* area = frameArea(); area && sub_)
    area->removeSubWindow(sub_);
}

void SheetHost::closed() {
  if (WindowHost* frameHost = hostOf(frame_.peek()))
    frameHost->refreshMenu();
}

Integer sheetMenuPosition(Window* sheet) {
  auto* host = dynamic_cast<SheetHost*>(hostOf(sheet));
  return host ? host->menuPosition() : Integer(0);
}

}  // namespace rt
