/*
 * Keeps a usable sheet active when the active one is minimized, and shows a minimized sheet's
 * title as a tooltip. Each sheet is registered once; its state changes then queue a search through
 * the area's activation history for a sheet that is still shown.
 */
#include "platform/minimized_sheets.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>

namespace rt {

namespace {

// Owned by the sheet it filters, so it goes with it. Returning true for a tooltip keeps the sheet
// from handling that event as well.
class MinimizedTitleTip : public QObject {
 public:
  explicit MinimizedTitleTip(QMdiSubWindow* sub) : QObject(sub) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    if (event->type() == QEvent::ToolTip && sub && sub->isMinimized()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), sub->windowTitle(), sub);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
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
  // Read from the back: with history A, B, C and C just minimized, B is activated if it is shown,
  // otherwise A. If none is shown, nothing changes.
  for (auto it = history.crbegin(); it != history.crend(); ++it) {
    if ((*it)->isVisible() && !(*it)->isMinimized()) {
      area->setActiveSubWindow(*it);
      return;
    }
  }
}

void watchMinimizing(QMdiArea* area, QMdiSubWindow* sub) {
  // A second call for the same sheet would add another filter and another connection.
  if (sub->property("qvMinimizeWatched").toBool())
    return;
  sub->setProperty("qvMinimizeWatched", true);
  sub->installEventFilter(new MinimizedTitleTip(sub));
  // The connection ends with the sheet, but the area may go first, hence the guarded pointer.
  QPointer<QMdiArea> guarded(area);
  QObject::connect(
      sub, &QMdiSubWindow::windowStateChanged, sub,
      [guarded, sub](Qt::WindowStates before, Qt::WindowStates now) {
        // Just minimized; an icon that the user activates stays active.
        const bool minimized = (now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized);
        // Minimizing a sheet in the background must not move the activation.
        if (!minimized || !guarded || guarded->currentSubWindow() != sub)
          return;
        // Once Qt has finished minimizing it.
        QMetaObject::invokeMethod(
            guarded, [guarded] { activateShownWindow(guarded); }, Qt::QueuedConnection);
      });
}

}  // namespace rt
