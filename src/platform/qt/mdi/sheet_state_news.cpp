#include "sheet_state_news.h"

#include <QPointer>

#include "platform/qt/windows/windows.h"

namespace rt {

namespace {

constexpr char kWatched[] = "qvStateNews";

// After Qt's own news of the change (the focus it moves): the state is said of what the screen
// reader has just named.
void tellLater(QMdiSubWindow* sub, const char* state) {
  QPointer<QMdiSubWindow> guarded(sub);
  const QString word = QString::fromLatin1(state);
  QMetaObject::invokeMethod(
      sub,
      [guarded, word] {
        if (guarded)
          a11y::announce(guarded, QStringLiteral("%1 %2").arg(guarded->windowTitle(), word));
      },
      Qt::QueuedConnection);
}

}  // namespace

void tellSheetStates(QMdiArea* area, QMdiSubWindow* sub) {
  // One watch of the area for all its sheets (not one more for every sheet opened).
  if (!area->property(kWatched).toBool()) {
    area->setProperty(kWatched, true);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* active) {
      if (active && active->isMinimized())
        tellLater(active, "minimized");
    });
  }
  QPointer<QMdiArea> guarded(area);
  QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                   [guarded, sub](Qt::WindowStates before, Qt::WindowStates now) {
                     // The sheet the user works on: not another one that Qt restores as it
                     // maximizes the next.
                     if (!guarded || guarded->currentSubWindow() != sub)
                       return;
                     const Qt::WindowStates sized = Qt::WindowMinimized | Qt::WindowMaximized;
                     if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
                       tellLater(sub, "minimized");
                     else if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized))
                       tellLater(sub, "maximized");
                     else if ((before & sized) && !(now & sized))
                       tellLater(sub, "restored");
                   });
}

}  // namespace rt
