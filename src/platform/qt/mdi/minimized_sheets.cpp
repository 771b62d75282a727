#include "minimized_sheets.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>
#include <algorithm>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// What the icon of a minimized sheet does with the pointer: it shows the whole title as a tip, and
// it follows a drag of its title bar, which Qt's sub-window does not do once minimized.
class IconPointer : public QObject {
 public:
  explicit IconPointer(QMdiSubWindow* sub) : QObject(sub) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    if (!sub || !sub->isMinimized()) {
      armed_ = dragging_ = false;
      return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
      case QEvent::ToolTip:
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), sub->windowTitle(), sub);
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
        return workaroundOn(Workaround::MinimizedSheetDrag) && drag(sub, event);
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  // The drag of the icon's title, which Qt's sub-window leaves unanswered once minimized
  // (workaround minimized-sheet-drag): whether the event was taken.
  bool drag(QMdiSubWindow* sub, QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        armed_ = mouse->button() == Qt::LeftButton;
        dragging_ = false;
        pressedAt_ = mouse->globalPosition().toPoint();
        startPos_ = sub->pos();
        return false;  // the title bar's buttons still work
      }
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!armed_ || !(mouse->buttons() & Qt::LeftButton))
          return false;
        const QPoint delta = mouse->globalPosition().toPoint() - pressedAt_;
        if (!dragging_ && delta.manhattanLength() < QApplication::startDragDistance())
          return false;
        dragging_ = true;
        QPoint to = startPos_ + delta;
        if (QWidget* area = sub->parentWidget()) {
          // Kept inside the client area, as a sheet's own drag is.
          to.setX(std::clamp(to.x(), 0, std::max(0, area->width() - sub->width())));
          to.setY(std::clamp(to.y(), 0, std::max(0, area->height() - sub->height())));
        }
        sub->move(to);
        return true;
      }
      case QEvent::MouseButtonRelease: {
        const bool dragged = dragging_;
        armed_ = dragging_ = false;
        return dragged;  // a drag that began on a button does not press it
      }
      default:
        return false;
    }
  }

  bool armed_ = false;
  bool dragging_ = false;
  QPoint pressedAt_;
  QPoint startPos_;
};

}  // namespace

void activateShownWindow(QMdiArea* area) {
  if (!area)
    return;
  QMdiSubWindow* current = area->currentSubWindow();
  if (current && !current->isMinimized())
    return;
  // The history ends with the window activated last.
  const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = history.crbegin(); it != history.crend(); ++it) {
    if ((*it)->isVisible() && !(*it)->isMinimized()) {
      area->setActiveSubWindow(*it);
      return;
    }
  }
}

bool watchMinimizing(QMdiArea* area, QMdiSubWindow* sub) {
  // Watched once (a recycled sub-window frame comes back): the icon filter marks the watch.
  if (childOfType<IconPointer>(sub))
    return false;
  sub->installEventFilter(new IconPointer(sub));
  QPointer<QMdiArea> guarded(area);
  QObject::connect(
      sub, &QMdiSubWindow::windowStateChanged, sub,
      [guarded, sub](Qt::WindowStates before, Qt::WindowStates now) {
        // Just minimized; an icon that the user activates stays active.
        const bool minimized = (now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized);
        if (!minimized || !guarded || guarded->currentSubWindow() != sub)
          return;
        // Once Qt has finished minimizing it.
        QMetaObject::invokeMethod(
            guarded, [guarded] { activateShownWindow(guarded); }, Qt::QueuedConnection);
      });
  return true;
}

}  // namespace rt
