#include "frame_host.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "frame_chrome.h"
#include "platform/control.h"
#include "platform/qt/controls/controls.h"
#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"
#include "platform/qt/mdi/mdi.h"
#include "platform/qt/windows/windows.h"

namespace rt {

namespace {

QMainWindow* newMainWindow() {
  auto* main = new QMainWindow;
  main->setAttribute(Qt::WA_DeleteOnClose, false);
  return main;
}

// No window of the program's own is open any longer (a response window does not count).
bool lastMainWindowClosed() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    WindowHost* host = hostOf(windowOfWidget(widget));
    if (host && host->open && !host->closing && !host->runsModally())
      return false;
  }
  return true;
}

}  // namespace

FrameHost::FrameHost(Window& frame, bool withMicroHelp)
    : FrameHost(frame, newMainWindow(), withMicroHelp) {}

FrameHost::FrameHost(Window& frame, QMainWindow* main, bool withMicroHelp)
    : WindowHost(frame, main, main),
      main_(main),
      chrome_(std::make_unique<FrameChrome>(frame, main, withMicroHelp)) {}

FrameHost::~FrameHost() {
  chrome_.reset();
}

void FrameHost::place() {
  Window& frame = window();
  main_->resize(layout::toPixelsX(frame.width), layout::toPixelsY(frame.height));
  main_->move(layout::toPixelsX(frame.x), layout::toPixelsY(frame.y));
  if (frame.center.isTrue())
    centreOn(main_, QApplication::activeWindow());
}

void FrameHost::show(Integer state) {
  WindowHost::show(state);
  refreshMenu();
}

void FrameHost::closeChildren() {
  // Each sheet runs its own close event.
  if (!area_)
    return;
  for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder)) {
    if (Window* sheet = windowOfWidget(sub))
      Close(Ref<Window>(sheet));
  }
}

void FrameHost::closed() {
  if (lastMainWindowClosed())
    requestQuit();
}

void FrameHost::refreshMenu() {
  if (chrome_)
    chrome_->refresh();
}

Window* FrameHost::activeSheet() const {
  QMdiSubWindow* current = area_ ? area_->currentSubWindow() : nullptr;
  return current ? windowOfWidget(current) : nullptr;
}

bool FrameHost::arrangeSheets(Integer arrangement) {
  return area_ && rt::arrangeSheets(area_, arrangement);
}

bool FrameHost::setMicroHelp(const std::string& text) {
  if (!chrome_)
    return false;
  chrome_->setMicroHelp(text);
  return true;
}

std::string FrameHost::microHelp() const {
  return chrome_ ? chrome_->microHelp() : std::string();
}

void FrameHost::attachClientArea(QMdiArea* area) {
  area_ = area;
  main_->setCentralWidget(area);
  if (chrome_)
    chrome_->attachMdiArea(area);
}

FrameHost* frameHostOf(const Window* window) {
  return dynamic_cast<FrameHost*>(hostOf(window));
}

void attachMdiClient(Window* frame, MdiClient& client) {
  if (FrameHost* host = frameHostOf(frame); host && host->mainWindow())
    host->attachClientArea(static_cast<QMdiArea*>(viewOf(&client)->widget.data()));
}

void followFrameProperties(Window* window) {
  window->toolbaralignment.follow(
      [window](const Integer& value) {
        FrameHost* host = frameHostOf(window);
        if (host && host->chrome())
          host->chrome()->setAlignment(value);
      },
      [window]() -> Integer {
        FrameHost* host = frameHostOf(window);
        if (host && host->chrome())
          return host->chrome()->alignment();
        return window->toolbaralignment.stored();
      });
  window->toolbarvisible.follow(
      [window](const Boolean& value) {
        FrameHost* host = frameHostOf(window);
        if (host && host->chrome())
          host->chrome()->setToolbarVisible(value.isTrue());
      },
      [window]() -> Boolean {
        FrameHost* host = frameHostOf(window);
        // The user can hide a floating toolbar with its close box.
        if (host && host->chrome())
          return Boolean(host->chrome()->toolbarVisible());
        return window->toolbarvisible.stored();
      });
}

}  // namespace rt
