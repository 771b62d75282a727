#include "close_routing.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <memory>

#include "platform/qt/core/core.h"
#include "platform/window.h"
#include "window_host.h"

namespace rt {

namespace {

// The widgets hold the window's anchor, not the window: a widget that outlives its window (it
// is deleted later) then finds no window and lets the event be.
Window* liveWindow(const std::shared_ptr<detail::Anchor>& anchor) {
  return anchor ? dynamic_cast<Window*>(anchor->object) : nullptr;
}

void closeThroughRuntime(Window* window) {
  runScript(window->className(), "close", [window] { Close(Ref<Window>(window)); });
}

class CloseInterceptor : public QObject {
 public:
  CloseInterceptor(QWidget* top, Window* window) : QObject(top), anchor_(window->anchor()) {}
  // A recycled sub-window frame serves the next sheet; in between it serves none.
  void serve(Window* window) { anchor_ = window ? window->anchor() : nullptr; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    Window* window = liveWindow(anchor_);
    WindowHost* host = hostOf(window);
    if (event->type() == QEvent::Close && host && watched == host->top() && !host->closing) {
      event->ignore();
      closeThroughRuntime(window);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
};

// The close filter of a widget.
CloseInterceptor* closeFilterOf(QWidget* widget) {
  return childOfType<CloseInterceptor>(widget);
}

// A response window: Escape goes through Close like the close box.
class ResponseDialog : public QDialog {
 public:
  explicit ResponseDialog(Window* window) : anchor_(window->anchor()) {}
  void reject() override {
    Window* window = liveWindow(anchor_);
    WindowHost* host = hostOf(window);
    if (!host || host->closing)
      return QDialog::reject();
    closeThroughRuntime(window);
  }

 protected:
  // A modal window that a window manager minimized would block the frame out of sight.
  void changeEvent(QEvent* event) override {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
      QMetaObject::invokeMethod(
          this, [this] { showNormal(); }, Qt::QueuedConnection);
  }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace

void routeCloseThroughRuntime(QWidget* top, Window* window) {
  if (CloseInterceptor* filter = closeFilterOf(top))
    filter->serve(window);
  else
    top->installEventFilter(new CloseInterceptor(top, window));
}

void stopRoutingClose(QWidget* top) {
  // Its close filter may be running right now (the close box closed the sheet): disarm it.
  if (CloseInterceptor* filter = closeFilterOf(top))
    filter->serve(nullptr);
}

QDialog* newResponseDialog(Window* window) {
  return new ResponseDialog(window);
}

}  // namespace rt
