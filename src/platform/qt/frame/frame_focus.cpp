#include "frame_focus.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "platform/qt/core/core.h"
#include "platform/qt/windows/windows.h"

namespace rt {

namespace {

class FrameFocus : public QObject {
 public:
  explicit FrameFocus(QMainWindow* frame) : QObject(frame), frame_(frame), bar_(frame->menuBar()) {
    again_.setSingleShot(true);
    again_.setInterval(kSettledAfterMs);
    connect(&again_, &QTimer::timeout, this, [this] { settle(false, true); });
    frame->installEventFilter(this);
    frame->menuBar()->installEventFilter(this);
    // Menus are windows of their own, made elsewhere: the key path sees them close. A menu
    // closed on a command: the screen reader hears the frame's window activated again, and
    // then nothing of the sheet or control that kept the focus.
    connect(&KeyPath::get(), &KeyPath::menuClosed, this,
            [this] { later([this] { settle(false); }); });
  }

  // Switching sheets (Ctrl+Tab, the Window list) moves the focus without any window of the
  // desktop changing: a screen reader hears of it only when it is told.
  void watch(QMdiArea* area) {
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sheet) {
      if (sheet)
        later([this] { settle(false); });
    });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Compared as plain objects: the filter also sees the frame and its menu bar while they
    // are being destroyed, when they are no longer of their own classes.
    if (watched == frame_.data() && event->type() == QEvent::WindowActivate) {
      // A screen reader takes a window's activation for the place of the focus and names the
      // window last ("Frame frame." after the new sheet). Telling it the focus again once the
      // activation is through puts its attention back where the keys go.
      later([this] { settle(false); });
    } else if (bar_ && watched == bar_.data() && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      later([this] { settle(true); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // The window system's news of a change can come after the change is through: the frame
  // activated again once a menu has let go of the keyboard, late on a busy machine. A screen
  // reader that hears of the activation after the focus names the frame and stays there. So
  // the focus is told once at once and once more when things have been quiet a while; telling
  // a screen reader the place it already has says nothing. Unless the place moved inside the
  // widget meanwhile (Down in a tree: the tree told the screen reader of its new row itself):
  // telling it the widget again would take its attention off the row, to the tree.
  static constexpr int kSettledAfterMs = 400;

  template <class F>
  void later(F work) {
    QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
    again_.start();
  }

  // While the filter's work runs (queued), the frame and its menu bar are whole or gone.
  QMainWindow* frame() const { return static_cast<QMainWindow*>(frame_.data()); }
  QMenuBar* bar() const { return static_cast<QMenuBar*>(bar_.data()); }

  QMdiSubWindow* activeSheet() const {
    auto* area = qobject_cast<QMdiArea*>(frame()->centralWidget());
    return area ? area->activeSubWindow() : nullptr;
  }

  // Puts the focus on the active sheet (or the frame) when it is nowhere useful, and tells
  // assistive technologies where it is. `leftMenuBar`: Escape was pressed in the menu bar;
  // `again`: the second time, once things have been quiet.
  void settle(bool leftMenuBar, bool again = false) {
    if (!frame_ || !bar_ || QApplication::activeWindow() != frame() ||
        QApplication::activePopupWidget())
      return;
    QMenuBar* bar = this->bar();
    QWidget* focus = QApplication::focusWidget();
    // Still in the menu bar with a title highlighted: Escape only closed a menu.
    if (focus == bar && bar->activeAction())
      return;
    if (leftMenuBar) {
      if (!workaroundOn(Workaround::MenuBarFocus))
        return;
      if (focus != bar)
        return;
      // Qt leaves the focus in the menu bar when it had none to give back when the menu bar
      // was entered (Qt's QMenuBar does so without a screen reader too): no key reaches
      // anything until a click.
      focus = nullptr;
    }
    if (!focus || focus == bar || focus->window() != frame()) {
      if (QMdiSubWindow* sheet = activeSheet()) {
        sheet->setFocus(Qt::OtherFocusReason);
        focus = QApplication::focusWidget();
      } else {
        bar->clearFocus();
        focus = nullptr;
      }
    }
    QObject* told = focus ? static_cast<QObject*>(focus) : frame();
    const QAccessible::Id child = focusChild(told);
    if (again && told == told_ && child != toldChild_)
      return;
    told_ = told;
    toldChild_ = child;
    QAccessibleEvent announce(told, QAccessible::Focus);
    QAccessible::updateAccessibility(&announce);
  }

  // Where inside `object` the focus is, for assistive technologies (a tree's current row), or
  // 0; asked only while one listens, since asking makes the interfaces.
  static QAccessible::Id focusChild(QObject* object) {
    if (!QAccessible::isActive())
      return 0;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    QAccessibleInterface* child = iface ? iface->focusChild() : nullptr;
    return child ? QAccessible::uniqueId(child) : 0;
  }

  QPointer<QObject> frame_;
  QPointer<QObject> bar_;  // the frame's one menu bar (asking the frame for it could make one)
  QTimer again_;
  QPointer<QObject> told_;         // what the screen reader was last told has the focus
  QAccessible::Id toldChild_ = 0;  // and where inside it the focus was then
};

}  // namespace

void keepFrameFocus(QMainWindow* frame) {
  a11y::keepPopupsFromReactivating();
  new FrameFocus(frame);
}

void keepSheetFocus(QMainWindow* frame, QMdiArea* area) {
  if (FrameFocus* focus = childOfType<FrameFocus>(frame))
    focus->watch(area);
}

}  // namespace rt
