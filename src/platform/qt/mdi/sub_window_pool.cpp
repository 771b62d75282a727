#include "sub_window_pool.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <cstddef>
#include <vector>

#include "platform/qt/core/core.h"
#include "platform/qt/windows/windows.h"

namespace rt {

namespace {

constexpr std::size_t kSpareSubWindows = 8;

// The kept frames of a client area, a child of the area.
class SparePool : public QObject {
 public:
  explicit SparePool(QMdiArea* area) : QObject(area) {}
  ~SparePool() override {
    for (const QPointer<QMdiSubWindow>& spare : spares)
      if (spare)
        spare->deleteLater();
  }
  std::vector<QPointer<QMdiSubWindow>> spares;
};

SparePool& poolOf(QMdiArea* area) {
  SparePool* pool = childOfType<SparePool>(area);
  return pool ? *pool : *new SparePool(area);
}

}  // namespace

bool recycleSubWindow(QMdiArea* area, QMdiSubWindow* sub) {
  if (!sub || !area || poolOf(area).spares.size() >= kSpareSubWindows)
    return false;
  sub->hide();
  if (area->subWindowList().contains(sub))
    area->removeSubWindow(sub);
  stopRoutingClose(sub);
  unbindWidget(sub);
  sub->setWindowState(Qt::WindowNoState);
  if (QWidget* contents = sub->widget()) {
    sub->setWidget(nullptr);
    contents->hide();
    contents->deleteLater();
  }
  poolOf(area).spares.push_back(sub);
  return true;
}

QMdiSubWindow* takeSpareSubWindow(QMdiArea* area) {
  std::vector<QPointer<QMdiSubWindow>>& spares = poolOf(area).spares;
  while (!spares.empty()) {
    QPointer<QMdiSubWindow> sub = spares.back();
    spares.pop_back();
    if (sub)
      return sub;
  }
  return nullptr;
}

}  // namespace rt
