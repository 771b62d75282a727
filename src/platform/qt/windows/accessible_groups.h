#pragma once
// Radio buttons reported inside the group box that encloses them. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QList>
#include <functional>

class QWidget;

namespace rt::a11y {

// Reports the widgets that `members` answers (the radio buttons that `box` encloses, in their
// order; asked afresh each time) as the children of `box` and `box` as their parent, and leaves
// them out of the children of the widget that holds them all. The controls of a window are all
// children of one widget, the box only stands behind its buttons: a screen reader that counts a
// button's place among its parent's children ("Top, 5 of 10") finds it among every control of
// the window, and Qt's AT-SPI bridge knows no member-of relation to tell the group by (no
// QAccessible::Relation for it in Qt 6.4 to 6.11).
void exposeGroup(QWidget* box, std::function<QList<QWidget*>()> members);

}  // namespace rt::a11y
