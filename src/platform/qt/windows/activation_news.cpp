#include "activation_news.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "platform/qt/core/core.h"

namespace rt::a11y {

namespace {

// The native window of QApplication's active window.
bool isActiveWindow(const QWindow* window) {
  const QWidget* active = QApplication::activeWindow();
  return active && active->windowHandle() == window;
}

class PopupFocusNews {
 public:
  bool take(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || !watched->isWindowType())
      return false;
    auto* window = static_cast<QWindow*>(watched);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Tab and Backtab into a window move the focus inside it: never held back.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
      return false;
    const bool popup = window->type() == Qt::Popup;
    if (type == QEvent::FocusOut) {
      // Qt has made the popup the focus window before it tells the window the popup covers.
      const QWindow* to = QGuiApplication::focusWindow();
      if (!popup && to && to != window && to->type() == Qt::Popup && isActiveWindow(window)) {
        keptActive_ = window;
        return true;
      }
      return false;
    }
    const bool fromPopup = lastFocusWasPopup_;
    lastFocusWasPopup_ = popup;
    if (popup)
      return false;
    const bool back = fromPopup && keptActive_ == window && isActiveWindow(window);
    keptActive_ = nullptr;
    return back;
  }

 private:
  QPointer<QWindow> keptActive_;  // the window a popup took the keyboard from
  bool lastFocusWasPopup_ = false;
};

}  // namespace

void keepPopupsFromReactivating() {
  KeyPath& path = KeyPath::get();
  if (path.has(KeyStep::PopupActivation))
    return;
  // The state goes with the step: a path made again (a new application object) starts afresh.
  auto news = std::make_shared<PopupFocusNews>();
  path.set(KeyStep::PopupActivation, [news](QObject* watched, QEvent* event) {
    return workaroundOn(Workaround::PopupActivationNews) && news->take(watched, event);
  });
}

}  // namespace rt::a11y
