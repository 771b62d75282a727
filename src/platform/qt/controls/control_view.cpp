#include "control_view.h"

#include <QAbstractButton>
#include <algorithm>

#include "platform/control.h"
#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"
#include "platform/qt/windows/windows.h"

namespace rt {

QList<QWidget*> ControlView::tabSlot() {
  return {widget.data()};
}

void ControlView::apply(ControlObject& control) {
  QWidget* w = widget;
  if (!w)
    return;
  w->setFont(layout::toFont(control.facename, control.textsize, control.weight, control.fontcharset,
                            control.fontpitch, control.fontfamily));
  // The faces here are not the ones the sizes were made for: a button whose caption would not
  // fit grows to the right rather than clipping it.
  int width = layout::toPixelsX(control.width);
  if (auto* button = qobject_cast<QAbstractButton*>(w))
    width = std::max(width, button->sizeHint().width());
  w->setGeometry(layout::toPixelsX(control.x), layout::toPixelsY(control.y), width,
                 layout::toPixelsY(control.height));
  if (!control.accessiblename.str().empty())
    w->setAccessibleName(qs(control.accessiblename));
  w->setEnabled(control.enabled.stored().isTrue());
  w->setVisible(control.visible.stored().isTrue());
}

void ControlView::placeOn(Window* window) {
  if (QWidget* client = clientWidgetOf(window); client && widget)
    widget->setParent(client);
}

void ControlView::setEnabled(bool enabled) {
  if (widget)
    widget->setEnabled(enabled);
}

void ControlView::setVisible(bool visible) {
  if (widget)
    widget->setVisible(visible);
}

bool ControlView::takeFocus() {
  if (!widget)
    return false;
  widget->setFocus(Qt::OtherFocusReason);
  return true;
}

void ControlView::release() {
  if (!widget)
    return;
  widget->hide();
  widget->deleteLater();
  widget = nullptr;
}

}  // namespace rt
