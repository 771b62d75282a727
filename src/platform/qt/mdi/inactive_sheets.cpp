#include "inactive_sheets.h"

#include <QtWidgets/private/qmdisubwindow_p.h>
#include <QPointer>
#include <vector>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// The sheets taken out of the area's round, between the two steps of one activation: one list
// for all (an activation within another puts back the outer one's sheets early, which only
// leaves them in its round).
using TakenOut = std::vector<QPointer<QMdiSubWindow>>;
TakenOut& takenOut() {
  static TakenOut taken;
  return taken;
}

// Qt's library does not export the private class's type information, which the undefined
// behaviour sanitizer's check of casts and member accesses on polymorphic types needs: the
// functions that reach it go unchecked by it.
#define QV_PRIVATE_ACCESS __attribute__((no_sanitize("vptr")))

QV_PRIVATE_ACCESS QMdiSubWindowPrivate* privateOf(QMdiSubWindow* sub) {
  return static_cast<QMdiSubWindowPrivate*>(QObjectPrivate::get(sub));
}

// Qt's private fields are read and written only with the very Qt they were compiled against.
bool sameQtAsBuilt() {
  static const bool same = qstrcmp(qVersion(), QT_VERSION_STR) == 0;
  return same;
}

// Each sub-window of the area that is not active, not `becoming` and takes part in
// activation: such a sub-window's deactivation only repaints it as it is.
QV_PRIVATE_ACCESS void takeOut(QMdiArea* area, QMdiSubWindow* becoming, TakenOut& taken) {
  for (QMdiSubWindow* other : area->subWindowList()) {
    QMdiSubWindowPrivate* d = privateOf(other);
    if (other == becoming || d->isActive || !d->activationEnabled)
      continue;
    d->activationEnabled = false;
    taken.emplace_back(other);
  }
}

QV_PRIVATE_ACCESS void putBack(TakenOut& taken) {
  for (const QPointer<QMdiSubWindow>& other : taken) {
    if (other)
      privateOf(other)->activationEnabled = true;
  }
  taken.clear();
}

}  // namespace

// The area deactivates the others in its slot for the sub-window's aboutToActivate, connected
// by addSubWindow (and disconnected by removeSubWindow, with every connection of the sub-window
// to the area, these two as well): the one made before it runs first, the one made after last.
void addToArea(QMdiArea* area, QMdiSubWindow* sub) {
  if (!area || !sub)
    return;
  if (!sameQtAsBuilt() || !workaroundOn(Workaround::InactiveSheetsUntouched)) {
    area->addSubWindow(sub);
    return;
  }
  QObject::connect(sub, &QMdiSubWindow::aboutToActivate, area,
                   [area, sub] { takeOut(area, sub, takenOut()); });
  area->addSubWindow(sub);
  QObject::connect(sub, &QMdiSubWindow::aboutToActivate, area, [] { putBack(takenOut()); });
}

}  // namespace rt
