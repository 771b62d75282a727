#include "keys_for_gone_windows.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// While a menu is open it holds the keyboard (an X grab): the X server reports every key on the
// menu's window, whatever window Qt gives the key to. Qt (6.4 to 6.11 here) gives a key to the
// window that has the keyboard when it reads the key, but drops it when the window the X server
// named is not one of its own any more (QXcbKeyboard::handleKeyEvent). A command chosen in a
// menu can take the menu down before Qt has read the keys typed after it: File > New opens a
// sheet, whose menus replace the frame's, and Qt destroys the X window of the menu just closed.
// Keys typed while the command ran were then lost, the more the longer it ran: of Alt+F, N,
// Enter typed fifty at a time, up to one in five opened nothing once 1,800 sheets were open.
//
// So a key reported on a window that Qt no longer has is reported on the window that has the
// keyboard now, before Qt reads it; Qt then gives it on as it gives any other key. Qt can read
// the news that the menu took the keyboard only after keys ahead of that news closed the menu
// and the menu's X window went: the window with the keyboard, and the active one, is then the
// menu's, with no X window. Such a key goes to the first window the menu belongs to that has
// one, the frame, which the X server gives the keys to once the grab has gone (3 to 8 of 1,850
// commands were still lost so: their Alt, F, N or Enter went nowhere).
class KeysForGoneWindows final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !workaroundOn(Workaround::KeysForGoneWindows))
      return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
      return false;
    // Key press and release events have the same layout.
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (isQtWindow(key->event))
      return false;
    if (const QWindow* to = keyboardWindow()) {
      key->event = static_cast<xcb_window_t>(to->winId());
      key->child = XCB_NONE;
    }
    return false;
  }

 private:
  static bool isQtWindow(xcb_window_t id) {
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->handle() && focus->winId() == id)
      return true;
    for (const QWindow* window : QGuiApplication::allWindows()) {
      if (window->handle() && window->winId() == id)
        return true;
    }
    return false;
  }

  static bool onScreen(const QWindow* window) {
    return window && window->handle() && window->isVisible();
  }

  // The window that has the keyboard, if it has an X window; else the active window's; else
  // the first window that one belongs to (a menu's owner) that has one.
  static const QWindow* keyboardWindow() {
    const QWindow* focus = QGuiApplication::focusWindow();
    const QWidget* active = QApplication::activeWindow();
    const QWindow* activeWindow = active ? active->windowHandle() : nullptr;
    for (const QWindow* window : {focus, activeWindow}) {
      if (onScreen(window))
        return window;
    }
    for (const QWindow* window : {focus, activeWindow}) {
      for (const QWindow* owner = window; owner; owner = owner->transientParent()) {
        if (onScreen(owner))
          return owner;
      }
    }
    return nullptr;
  }
};

}  // namespace

void keepKeysForGoneWindows() {
  static KeysForGoneWindows* filter = nullptr;
  if (filter || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  filter = new KeysForGoneWindows;
  qApp->installNativeEventFilter(filter);
}

}  // namespace rt
