#include "typed_ahead_menu_keys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <memory>
#include <utility>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// A Wayland compositor lets a menu take the keyboard and pointer (an xdg_popup grab) only for
// the latest key press or click: when another key went down after the one that opened the
// menu, it refuses the grab and closes the menu again. The toolkit then still takes the keys
// that follow for that menu, and a letter that opens one of its submenus asks for a popup on a
// menu the compositor has already closed. That is a protocol error, and the compositor ends
// the program on the spot. It happens whenever keys come faster than the program shows its
// menus: Alt+F, N, Enter typed while a long script runs.
//
// So a key that reaches a window while the active popup is a menu not yet on screen waits,
// with every key after it, until that menu is on screen; then the keys go on in order, each as
// it would have gone at first (the window passes it to the active popup, or to the focus
// widget once the menus have closed). A key waits again when one handed on before it opened a
// submenu that is not on screen yet. Keys meant for a menu that closed before it ever was on
// screen were typed into a menu the user never saw, and are dropped, as are keys that wait
// longer than the compositor could take to show a menu.
class TypedAheadMenuKeys final : public QObject {
 public:
  TypedAheadMenuKeys(std::function<bool(const QWidget*)> onScreen, QObject* parent)
      : QObject(parent), onScreen_(std::move(onScreen)) {
    poll_.setInterval(10);
    connect(&poll_, &QTimer::timeout, this, &TypedAheadMenuKeys::handOn);
    replaced_ = KeyPath::get().set(
        KeyStep::TypedAheadOfMenu,
        [this](QObject* watched, QEvent* event) { return take(watched, event); });
  }
  ~TypedAheadMenuKeys() override {
    if (KeyPath* path = KeyPath::existing())
      path->set(KeyStep::TypedAheadOfMenu, std::move(replaced_));
  }

  TypedAheadMenuKeys(const TypedAheadMenuKeys&) = delete;
  TypedAheadMenuKeys& operator=(const TypedAheadMenuKeys&) = delete;

  // The key path's step: answers true when it holds the key.
  bool take(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!workaroundOn(Workaround::TypedAheadMenuKeys) || event == handingOn_ ||
        (type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
      return false;
    QMenu* menu = activeMenu();
    if (held_.empty() && (!menu || onScreen_(menu)))
      return false;
    if (held_.empty()) {
      waiting_.start();
      poll_.start();
    }
    held_.push_back({static_cast<QWindow*>(watched), std::unique_ptr<QEvent>(event->clone()), menu,
                     menu != nullptr});
    return true;
  }

 private:
  struct HeldKey {
    QPointer<QWindow> window;
    std::unique_ptr<QEvent> event;
    QPointer<QMenu> menu;  // the active popup when it came, if a menu
    bool forMenu;          // whether it came while a menu was the active popup
    bool menuSeen = false;
  };

  // Long enough for any compositor that answers at all to show a menu.
  static constexpr int kLongestWaitMs = 3000;

  static QMenu* activeMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

  bool waitingForScreen(const QMenu* menu) const {
    return menu && menu->isVisible() && !onScreen_(menu);
  }

  // The window a key handed on goes to: the one it came to, which passes it to the active popup
  // if there is one. Since Qt 6.8 the toolkit gives a key that comes while a menu is open to the
  // menu's own window before any filter sees it (Qt 6.4 gave it to the window with the keyboard,
  // which passed it on); once that menu has closed, its window would drop the key, so it goes to
  // the window that has the keyboard now, as the window system would give it.
  static QWindow* receiverFor(QWindow* window) {
    if (!window || window->isVisible() || window->type() != Qt::Popup)
      return window;
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->isVisible() && focus->type() != Qt::Popup)
      return focus;
    for (QWindow* parent = window->transientParent(); parent; parent = parent->transientParent()) {
      if (parent->type() != Qt::Popup)
        return parent;
    }
    return nullptr;
  }

  void handOn() {
    while (!held_.empty()) {
      HeldKey& key = held_.front();
      if (waitingForScreen(key.menu) || waitingForScreen(activeMenu())) {
        if (waiting_.elapsed() < kLongestWaitMs)
          return;
        held_.clear();  // the compositor does not answer: these keys are stale by now
        break;
      }
      if (key.forMenu && !key.menuSeen && (!key.menu || !key.menu->isVisible())) {
        held_.pop_front();  // its menu closed before it was ever on screen
        continue;
      }
      for (HeldKey& later : held_) {
        if (later.menu == key.menu)
          later.menuSeen = true;
      }
      HeldKey next = std::move(key);
      held_.pop_front();
      if (QWindow* receiver = receiverFor(next.window)) {
        // A key handed on may open a dialog, whose event loop hands on the keys after it.
        QEvent* const outer = std::exchange(handingOn_, next.event.get());
        QCoreApplication::sendEvent(receiver, next.event.get());
        handingOn_ = outer;
      }
      waiting_.restart();
    }
    poll_.stop();
  }

  std::function<bool(const QWidget*)> onScreen_;
  std::deque<HeldKey> held_;
  QTimer poll_;
  QElapsedTimer waiting_;
  QEvent* handingOn_ = nullptr;  // the key being handed on, which passes
  KeyPath::Step replaced_;       // the step's work before this one, back when this one goes
};

}  // namespace

QObject* holdKeysTypedAheadOfMenus(std::function<bool(const QWidget*)> onScreen) {
  return new TypedAheadMenuKeys(std::move(onScreen), qApp);
}

void holdKeysTypedAheadOfMenus() {
  if (!qApp || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    return;
  holdKeysTypedAheadOfMenus([](const QWidget* menu) {
    const QWindow* window = menu->windowHandle();
    return window && window->isExposed();
  });
}

}  // namespace rt
