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

  // Puts the widget into the widget in which `window`'s controls live, once that exists.
  void placeOn(Window* window);
  // The control's enabled and visible properties, as they change.
  void setEnabled(bool enabled);
  void setVisible(bool visible);
  // Gives the widget the keyboard focus; false when there is no widget.
  bool takeFocus();
  // Hides the widget, which goes once the event that is running has finished with it.
  void release();

  QPointer<QWidget> widget;
};

// Null for null, and for a control before its create event.
ControlView* viewOf(const ControlObject* control);
// Puts the window's controls into the Tab sequence by their tab order.
void orderWindowTabs(Window* window);

}  // namespace rt
