#include "modal_owner.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>
#include <QWindow>

#include "platform/qt/core/core.h"

namespace rt {

QWidget* modalOwner() {
  // The floating toolbar may be active (it takes the keyboard where the compositor gives it
  // the focus), but it comes and goes with docking: a dialog belongs to the frame then.
  if (QWidget* active = QApplication::activeWindow(); active && active->windowType() != Qt::Tool)
    return active;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && qobject_cast<QMainWindow*>(top))
      return top;
  }
  return nullptr;
}

namespace {
// A window of `owner`'s own, showing, that never takes the keyboard.
bool showsWindowWithoutKeyboard(const QWidget* owner) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top != owner && top->isVisible() && top->parentWidget() &&
        top->parentWidget()->window() == owner &&
        top->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
      return true;
  }
  return false;
}
}  // namespace

// IceWM 3.3, when the dialog goes, gives the keyboard to the most recent window of the owner
// that is left, the floating toolbar; the toolbar takes no input (its hints say so), and IceWM
// leaves the keyboard with no window at all: _NET_ACTIVE_WINDOW 0, no shortcut or access key
// works until a click. Openbox and xfwm4 go on to the owner. Asking for the owner's activation
// as the dialog closes (Qt sends _NET_ACTIVE_WINDOW with the time of the user's last input) is
// what a pager does, and harmless where the window manager activates the owner anyway.
void takeKeyboardBackAfterDialog(QWidget* owner) {
  if (!owner || !owner->isVisible() || !workaroundOn(Workaround::KeyboardAfterDialog) ||
      !showsWindowWithoutKeyboard(owner))
    return;
  owner->activateWindow();
}

// A dialog without a parent widget is, for the window system, a window of its own: nothing
// tells a Wayland compositor that it belongs to the frame, so a click on the frame raises the
// frame over the modal dialog for good (weston), and no key reaches the dialog any more. On
// X11 Qt makes it a transient of the whole application, which the window manager keeps above
// the frame. As the transient of its owner it stays above the owner everywhere, and comes back
// with it. The owner is found when the dialog opens; a dialog whose owner has gone is a window
// of its own again (QWindow holds its transient parent by a guarded pointer).
void keepAboveOwner(QWidget* dialog) {
  if (dialog->parentWidget())
    return;
  QWidget* owner = modalOwner();
  if (!owner || owner == dialog)
    return;
  dialog->winId();  // the window handle exists from here on
  QWindow* ownerWindow = owner->windowHandle();
  if (dialog->windowHandle() && ownerWindow)
    dialog->windowHandle()->setTransientParent(ownerWindow);
}

}  // namespace rt
