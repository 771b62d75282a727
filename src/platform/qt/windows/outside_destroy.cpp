#include "outside_destroy.h"

#include <xcb/xcb.h>

#include <cstdlib>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// Any X client may destroy any window (XDestroyWindow); the X server only tells the owner
// afterwards (DestroyNotify). Qt (6.4 here) takes no notice: the widget stays "visible" with
// no window on screen (workaround outside-destroy). For a modal dialog that is a program that can
// no longer be used: the dialog's modal loop runs on, the frame refuses every key and click, and
// the window manager's close of the frame is refused too.
//
// So a window of the user's whose X window goes while Qt still shows it there is closed as the
// close box closes it (through the runtime's Close for the runtime's windows), once the event
// that told of it has been handled. Should the window refuse to close, it gets a new X window
// and is on screen again.
class OutsideDestroyWatch final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !workaroundOn(Workaround::OutsideDestroy))
      return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
      return false;
    const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (holds(top, gone))
        QTimer::singleShot(0, top, [top, gone] { closeOrShowAgain(top, gone); });
    }
    return false;
  }

 private:
  // Whether `top` is a window of the user's (not a tip or a menu) that Qt shows in `id`.
  static bool holds(const QWidget* top, xcb_window_t id) {
    const Qt::WindowType type = top->windowType();
    const QWindow* window = top->windowHandle();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && top->isVisible() &&
           window && window->handle() && top->internalWinId() == id;
  }

  // Qt destroys an X window of its own now and then and gives the widget another: only a
  // window that Qt still shows in an X window that is no more was destroyed by someone else.
  static bool goneFromDisplay(xcb_window_t id) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
      return false;
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id), &error);
    const bool gone = !reply && error && error->error_code == XCB_WINDOW;
    std::free(reply);
    std::free(error);
    return gone;
  }

  static void closeOrShowAgain(QWidget* top, xcb_window_t gone) {
    const QPointer<QWidget> guard(top);
    if (!holds(top, gone) || !goneFromDisplay(gone))
      return;
    const QPointer<QWindow> owner = top->windowHandle()->transientParent();
    top->close();
    if (!guard)
      return;
    // A closed window may be shown again later (the runtime keeps some for reuse): it gets a
    // new X window then. One that refused to close is hidden and shown again at once, past
    // QDialog's own visibility (which would end a modal loop).
    const bool refused = top->isVisible();
    if (refused)
      top->QWidget::setVisible(false);
    if (QWindow* window = top->windowHandle())
      window->destroy();
    if (refused)
      top->QWidget::setVisible(true);
    // While the dialog was still modal, Qt passed the focus the window manager gave its owner
    // on to the dialog, which is gone: no window has the focus, and shortcuts and access keys
    // do nothing. The window manager sees the owner active already and does not tell again.
    if (owner && owner->isVisible() && !QGuiApplication::focusWindow())
      owner->requestActivate();
  }
};

}  // namespace

void closeWindowsDestroyedFromOutside() {
  static OutsideDestroyWatch* watch = nullptr;
  if (watch || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  watch = new OutsideDestroyWatch;
  qApp->installNativeEventFilter(watch);
}

}  // namespace rt
