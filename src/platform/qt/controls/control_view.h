#pragma once
// The Qt side of a control. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QPointer>
#include <QWidget>

#include "platform/qt/core/core.h"
#include "platform/window.h"

namespace rt {

class ControlObject;

struct ControlView {
  // The widget may be in the middle of its own event (a button that closed its window): it goes
  // once the event loop is back.
  virtual ~ControlView() {
    if (widget)
      widget->deleteLater();
  }
  // Puts the control's properties on the widget once it exists (fonts, colours, geometry).
  virtual void apply(ControlObject& control);
  // The widgets that stand for the control in the window's Tab sequence, in order.
  virtual QList<QWidget*> tabSlot();
  QPointer<QWidget> widget;
};

// Null for null, and for a control before its create event.
ControlView* viewOf(const ControlObject* control);
// The widget in which a window's controls live (null before the window's create ran).
QWidget* clientWidgetOf(Window* window);
// Puts the window's controls into the Tab sequence by their tab order.
void orderWindowTabs(Window* window);

}  // namespace rt
