// Closing windows: a frame's sheets first, then the window's close and destroy events; the
// last main window closed ends the program.

#include "platform/window.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/qt/core/application_hooks.h"
#include "platform/qt/core/lifetime.h"
#include "platform/qt/frame/frame_chrome.h"
#include "platform/qt/windows/widget_windows.h"
#include "platform/qt/windows/window_host.h"

namespace rt {

namespace {

bool lastMainWindowClosed() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    Window* window = windowOfWidget(widget);
    if (window && hostOf(window) && hostOf(window)->open && !hostOf(window)->closing &&
        !hostOf(window)->dialog)
      return false;
  }
  return true;
}

}  // namespace

Integer Close(const Ref<Window>& target) {
  Window* window = target.peek();
  WindowHost* host = hostOf(window);
  if (!window || !host || !host->open)
    return -1;
  if (host->closing)
    return 1;
  DispatchGuard guard;
  // A frame's sheets close first, each running its own close event.
  if (host->mdiArea) {
    for (QMdiSubWindow* sub : host->mdiArea->subWindowList(QMdiArea::StackingOrder)) {
      if (Window* sheet = windowOfWidget(sub))
        Close(Ref<Window>(sheet));
    }
  }
  host->closing = true;
  runScript(window->className(), "close", [window] { window->close(); });
  const bool wasMain = host->mainWindow != nullptr;
  Ref<Window> frame = host->frame;
  if (host->top)
    host->top->hide();
  if (host->dialog)
    host->dialog->done(0);
  if (host->subWindow) {
    if (WindowHost* frameHost = hostOf(frame.peek()); frameHost && frameHost->mdiArea) {
      frameHost->mdiArea->removeSubWindow(host->subWindow);
    }
  }
  Destroy(static_cast<Object*>(window));
  if (WindowHost* frameHost = hostOf(frame.peek()); frameHost && frameHost->chrome)
    frameHost->chrome->refresh();
  if (wasMain && lastMainWindowClosed())
    requestQuit();
  return 1;
}

}  // namespace rt
