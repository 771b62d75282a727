// An MDI frame's client area, in which the sheets open.

#include <QMdiArea>
#include <memory>

#include "control_views.h"
#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"

namespace rt {

std::unique_ptr<ControlView> makeControlView(MdiClient& control) {
  auto view = std::make_unique<ControlView>();
  auto* area = new QMdiArea;
  // Named as the class that owns it names the control.
  area->setObjectName(QString::fromStdString(control.className()));
  if (auto colour = layout::toColor(control.backcolor, area->palette()))
    area->setBackground(*colour);
  area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  // Sheets that lie partly outside the client area stay reachable.
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  view->widget = area;
  return view;
}

}  // namespace rt
