#include "floating_keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// Makes `window` Qt's active window while the window system keeps the keyboard elsewhere:
// shortcuts and access keys then follow it (workaround qt-active-window). Qt 6.5 deprecated
// QApplication::setActiveWindow in favour of QWidget::activateWindow(), which only asks the
// window system (QWindow::requestActivate()), the very thing that does not help here: the
// compositor has given the keyboard to the floating window and keeps it there, and Qt's Wayland
// platform can ask for it only through an activation protocol weston does not offer. With
// requestActivate() in its place the dialog's access keys did nothing on 6.4.2, 6.8.2 and
// 6.11.2, and Qt has no other public call that sets its own active window; so from 6.5 on the
// same call is made with its deprecation warning silenced here, and only here.
void makeActiveForQt(QWidget* window) {
  if (!workaroundOn(Workaround::QtActiveWindow)) {
    if (window->windowHandle())
      window->windowHandle()->requestActivate();
    return;
  }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(window);
  QT_WARNING_POP
#else
  QApplication::setActiveWindow(window);
#endif
}

class KeyboardHandoff : public QObject {
 public:
  KeyboardHandoff(QWidget* floating, std::function<void()> releaseNativeWindow)
      : QObject(floating), floating_(floating), release_(std::move(releaseNativeWindow)) {
    floating->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == modal_ && event->type() == QEvent::Hide) {
      release();
      return false;
    }
    if (watched != floating_)
      return false;
    switch (event->type()) {
      case QEvent::WindowActivate:
        handBack();
        return false;
      case QEvent::Hide:
        if (release_ && hiddenWindowKeepsTheKeyboardAway())
          releaseOnceHidden();
        return false;
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return forward(static_cast<QKeyEvent*>(event));
      default:
        return false;
    }
  }

 private:
  // The modal dialog open beside the floating window, if any.
  QWidget* openModal() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->window() != floating_ ? modal->window() : nullptr;
  }
  // Where the keyboard belongs: the open modal dialog, else the window the floating one is for.
  QWidget* owner() const {
    if (QWidget* modal = openModal())
      return modal;
    QWidget* parent = floating_ ? floating_->parentWidget() : nullptr;
    return parent ? parent->window() : nullptr;
  }

  // The floating window got the keyboard: the owner is the active window again for Qt (access
  // keys and shortcuts follow the active window), and the window system is asked to activate
  // it. While a modal dialog is open the floating window is made the dialog's dependant, so
  // that Qt hands on the keys the compositor sends there instead of dropping them as input to a
  // window the dialog blocks.
  void handBack() {
    QWidget* modal = openModal();
    if (modal && modal_ != modal) {
      release();
      modal_ = modal;
      modal->installEventFilter(this);
    }
    // Also when the floating window was shown again in a native window of its own (see
    // releaseOnceHidden()): that one depends on the frame until it is told otherwise.
    QWindow* own = floating_->windowHandle();
    if (modal && own && own->transientParent() != modal->windowHandle())
      own->setTransientParent(modal->windowHandle());
    QMetaObject::invokeMethod(
        this,
        [this] {
          QWidget* target = owner();
          if (target && target->isVisible() && QApplication::activeWindow() == floating_) {
            makeActiveForQt(target);
            target->activateWindow();
          }
        },
        Qt::QueuedConnection);
  }

  // The dialog has gone: the floating window depends on its own parent again.
  void release() {
    if (modal_)
      modal_->removeEventFilter(this);
    modal_ = nullptr;
    QWindow* own = floating_ ? floating_->windowHandle() : nullptr;
    QWidget* parent = floating_ ? floating_->parentWidget() : nullptr;
    if (own)
      own->setTransientParent(parent ? parent->window()->windowHandle() : nullptr);
  }

  // Qt 6.11's Wayland platform hides a window by unmapping its surface and keeps the surface for
  // the next show (Qt 6.8 and earlier destroy it). Weston 16 takes the keyboard from an unmapped
  // surface and gives it to the window below only when the surface goes: with the floating
  // toolbar docked or hidden from the open dialog, no window had the keyboard and the dialog's
  // keys went nowhere. So the hidden floating window gives its native window up; showing it
  // again makes a new one. After the hide, not during it: Qt is still hiding the window then.
  void releaseOnceHidden() {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (floating_ && floating_->isHidden() && floating_->windowHandle())
            release_();
        },
        Qt::QueuedConnection);
  }

  bool forward(QKeyEvent* event) {
    QWidget* target = owner();
    if (!target)
      return false;
    if (target->focusWidget())
      target = target->focusWidget();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                   event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QCoreApplication::sendEvent(target, &copy);
    event->setAccepted(copy.isAccepted());
    return true;
  }

  QPointer<QWidget> floating_;
  QPointer<QWidget> modal_;
  std::function<void()> release_;
};

}  // namespace

bool hiddenWindowKeepsTheKeyboardAway() {
  static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  return wayland && workaroundOn(Workaround::HiddenFloatingSurface);
}

void leaveKeyboardToOwner(QWidget* floating, std::function<void()> releaseNativeWindow) {
  if (workaroundOn(Workaround::FloatingKeyboard))
    new KeyboardHandoff(floating, std::move(releaseNativeWindow));
}

}  // namespace rt
