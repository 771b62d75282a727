#include "keys_ahead_of_modal.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>
#include <utility>

// Qt's window-system event queue: the one place that sees a key before Qt drops it for a
// window that a modal window blocks (QGuiApplicationPrivate::processKeyEvent).
#include <private/qguiapplication_p.h>
#include <private/qwindow_p.h>
#include <qpa/qwindowsysteminterface_p.h>

#include "late_activation.h"
#include "workarounds.h"

namespace rt {

namespace {

int longestWaitMs = 3000;  // long enough for any window manager to give a dialog the keyboard

using WindowSystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using KeyEvent = QWindowSystemInterfacePrivate::KeyEvent;
// The news that a window took the keyboard (renamed in Qt 6.7).
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
using FocusNews = QWindowSystemInterfacePrivate::FocusWindowEvent;
constexpr auto kFocusNews = QWindowSystemInterfacePrivate::FocusWindow;
QWindow* focusedBy(const FocusNews& news) {
  return news.focused.data();
}
#else
using FocusNews = QWindowSystemInterfacePrivate::ActivatedWindowEvent;
constexpr auto kFocusNews = QWindowSystemInterfacePrivate::ActivatedWindow;
QWindow* focusedBy(const FocusNews& news) {
  return news.activated.data();
}
#endif

// A desktop's input queue hands a program one key at a time, each to the window that has the
// keyboard when the program takes it: keys typed while the program is busy or stopped go to the
// dialog that one of them opened, and those after the one that closes it go back to the frame.
// Qt (6.4 to 6.11 here) takes every key the window system has queued at once, each for the
// window that had the keyboard when it was queued, and hands them on after; when one of them
// opens a modal window, the keys after it are for a window that the modal one blocks, and Qt
// drops them there (QGuiApplicationPrivate::processKeyEvent) before the application's notify()
// or any event filter sees them: Alt+H, A, Escape, Alt+F, N, Enter typed ahead left the About
// box open and opened no sheet.
//
// So every window-system event passes here first. A key for a window that a modal window
// blocks waits, and every key after it waits behind it; they go on one at a time, each to the
// window that has the keyboard by then (the dialog once the window manager has given it the
// keyboard, the frame again once the dialog has closed), put back at the head of Qt's queue so
// that it goes on as a key just read would, in whatever event loop is running then, and the next
// one only once it has gone. Keys that find no window that takes keys within longestWaitMs go
// to the window they came for if it takes keys by then, else they are dropped, as Qt drops them.
class KeysAheadOfModal final : public QObject, public QWindowSystemEventHandler {
 public:
  explicit KeysAheadOfModal(QObject* parent) : QObject(parent) {
    poll_.setInterval(10);
    connect(&poll_, &QTimer::timeout, this, &KeysAheadOfModal::handOn);
    next_.setSingleShot(true);
    next_.setInterval(0);
    connect(&next_, &QTimer::timeout, this, &KeysAheadOfModal::handOn);
    // Not while Qt is still settling the new focus window: once it has.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeysAheadOfModal::handOn,
            Qt::QueuedConnection);
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
  }
  ~KeysAheadOfModal() override {
    QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this);
  }

  KeysAheadOfModal(const KeysAheadOfModal&) = delete;
  KeysAheadOfModal& operator=(const KeysAheadOfModal&) = delete;

  bool sendEvent(WindowSystemEvent* event) override {
    if (event->type == QWindowSystemInterfacePrivate::Key && take(static_cast<KeyEvent*>(event))) {
      event->eventAccepted = true;
      return true;
    }
    // Qt's one handler of its window-system queue is this one: the other rule that reads it.
    if (event->type == kFocusNews &&
        activationCameTooLate(focusedBy(*static_cast<FocusNews*>(event))))
      return true;
    return QWindowSystemEventHandler::sendEvent(event);
  }

  // A key the program hands on itself to `window`: answers true when it waits.
  bool take(QWindow* window, std::shared_ptr<QKeyEvent> key) {
    if (!workaroundOn(Workaround::KeysAheadOfModal) ||
        (held_.empty() && !handingOn_ && !dropsKeys(window) && !keyboardInFlux()))
      return false;
    if (held_.empty() && !handingOn_) {
      waiting_.start();
      poll_.start();
    }
    HeldKey held{};
    held.window = window;
    held.sent = std::move(key);
    held_.push_back(std::move(held));
    return true;
  }

 private:
  struct HeldKey {
    QPointer<QWindow> window;  // the window Qt would have given it to
    // A key the program hands on itself (the screen reader's round trip), sent as it is; else
    // one from the window system, put back in Qt's queue as the fields below have it.
    std::shared_ptr<QKeyEvent> sent;
    ulong timestamp;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode;
    quint32 nativeVirtualKey;
    quint32 nativeModifiers;
    QString text;
    bool autoRepeat;
    ushort repeatCount;
    QPointer<QInputDevice> device;
  };

  // Whether Qt drops a key for `window`: a modal window blocks it, and no popup takes the key.
  static bool dropsKeys(QWindow* window) {
    return window && QWindowPrivate::get(window)->blockedByModalWindow &&
           !QApplication::activePopupWidget();
  }

  static bool takesKeys(QWindow* window) {
    return window && window->isVisible() && !dropsKeys(window);
  }

  // `window`, or the first of the windows it belongs to (a closed dialog's owner), that takes
  // keys.
  static QWindow* ownerTakingKeys(QWindow* window) {
    for (QWindow* candidate = window; candidate; candidate = candidate->transientParent()) {
      if (takesKeys(candidate))
        return candidate;
    }
    return nullptr;
  }

  // Whether the keyboard is on its way to another window: the one that has it went (a dialog
  // just closed) or a modal window blocks it (one just opened). Qt's shortcuts, the access keys
  // of the menu bar among them, act only once a window is active.
  static bool keyboardInFlux() {
    QWindow* focus = QGuiApplication::focusWindow();
    return focus && !takesKeys(focus);
  }

  // Answers true when the key waits (or is the one handed on and goes nowhere yet).
  bool take(KeyEvent* event) {
    if (event == handingOn_) {
      handingOn_ = nullptr;
      next_.start();  // the next one, once this one has gone on
      if (takesKeys(event->window.data()))
        return false;
      held_.push_front(heldKey(*event, event->window.data()));  // the keyboard moved on meanwhile
      return true;
    }
    if ((event->keyType != QEvent::KeyPress && event->keyType != QEvent::KeyRelease) ||
        !workaroundOn(Workaround::KeysAheadOfModal))
      return false;
    QWindow* window = event->nullWindow() ? QGuiApplication::focusWindow() : event->window.data();
    // Qt gives a key for a window that went to that window all the same: it goes nowhere.
    if (held_.empty() && !handingOn_ && !dropsKeys(window) && (!window || window->isVisible()))
      return false;
    if (held_.empty() && !handingOn_) {
      waiting_.start();
      poll_.start();
    }
    held_.push_back(heldKey(*event, window));
    return true;
  }

  static HeldKey heldKey(const KeyEvent& event, QWindow* window) {
    return {window,
            nullptr,
            event.timestamp,
            event.keyType,
            event.key,
            event.modifiers,
            event.nativeScanCode,
            event.nativeVirtualKey,
            event.nativeModifiers,
            event.unicode,
            event.repeat,
            event.repeatCount,
            const_cast<QInputDevice*>(event.device)};
  }

  void handOn() {
    if (handingOn_) {
      // The key before waits in Qt's queue (an event loop that takes no input may run): the
      // next one goes only after it. One that left the queue some other way is gone.
      if (QWindowSystemInterfacePrivate::windowSystemEventQueue.peekAtFirstOfType(
              QWindowSystemInterfacePrivate::Key) == handingOn_)
        return;
      handingOn_ = nullptr;
    }
    while (!held_.empty()) {
      QWindow* receiver = QGuiApplication::focusWindow();
      if (takesKeys(receiver)) {
        waiting_.restart();
        askedForKeyboard_ = false;
      } else {
        // A dialog closed and left the keyboard with no window: a window manager may lose it
        // when the dialog goes before it was fully shown (the keys that closed it were typed
        // ahead). The window the key is for, or the one it belongs to, asks for it, once.
        if (!askedForKeyboard_ && !QGuiApplication::modalWindow()) {
          if (QWindow* owner = ownerTakingKeys(held_.front().window.data())) {
            owner->requestActivate();
            askedForKeyboard_ = true;
          }
        }
        if (waiting_.elapsed() < longestWaitMs)
          return;
        // No window that takes keys has had the keyboard for that long: each key that waits
        // goes to the window it came for (or the one that window belongs to) if that one takes
        // keys by now, else nowhere.
        receiver = ownerTakingKeys(held_.front().window.data());
        if (!receiver) {
          held_.pop_front();
          continue;
        }
      }
      const HeldKey key = std::move(held_.front());
      held_.pop_front();
      if (key.sent) {
        // Sent at once, not spontaneous: neither the screen reader's step nor Qt's bridge asks
        // about it again. It may open a dialog, whose event loop hands on the keys after it.
        QCoreApplication::sendEvent(receiver, key.sent.get());
        continue;
      }
      auto* event = new KeyEvent(receiver, key.timestamp, key.type, key.key, key.modifiers,
                                 key.nativeScanCode, key.nativeVirtualKey, key.nativeModifiers,
                                 key.text, key.autoRepeat, key.repeatCount,
                                 key.device ? key.device.data() : QInputDevice::primaryKeyboard());
      handingOn_ = event;
      // At the head of the queue: it was read before anything that waits there now.
      QWindowSystemInterfacePrivate::windowSystemEventQueue.prepend(event);
      if (QAbstractEventDispatcher* dispatcher = QGuiApplicationPrivate::qt_qpa_core_dispatcher())
        dispatcher->wakeUp();
      return;
    }
    poll_.stop();
    askedForKeyboard_ = false;
  }

  std::deque<HeldKey> held_;
  const WindowSystemEvent* handingOn_ = nullptr;  // the key put back in Qt's queue, not read yet
  QTimer poll_;
  QTimer next_;
  QElapsedTimer waiting_;
  bool askedForKeyboard_ = false;
};

QPointer<KeysAheadOfModal>& theKeys() {
  static QPointer<KeysAheadOfModal> keys;
  return keys;
}

}  // namespace

QObject* holdKeysAheadOfModalWindows() {
  QPointer<KeysAheadOfModal>& keys = theKeys();
  // Qt's private classes are those of the Qt built with: with another one, the fault stays.
  if (!keys && qApp && qstrcmp(qVersion(), QT_VERSION_STR) == 0)
    keys = new KeysAheadOfModal(qApp);
  return keys.data();
}

bool holdKeyAheadOfModalWindow(QWindow* window, std::shared_ptr<QKeyEvent> key) {
  KeysAheadOfModal* keys = theKeys().data();
  return keys && keys->take(window, std::move(key));
}

namespace testing {
int setKeysAheadOfModalLongestWait(int ms) {
  return std::exchange(longestWaitMs, ms);
}
}  // namespace testing

}  // namespace rt
