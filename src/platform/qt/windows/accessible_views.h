#pragma once
// What a screen reader finds where Qt's own accessibility falls short: a window that Qt would
// report as a plain filler, and a tree view whose check boxes an assistive technology could read
// but not toggle. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

class QString;
class QTreeWidget;
class QWidget;

namespace rt::a11y {

// Reports `widget` with `role` (a QAccessible::Role) instead of the role Qt gives its class.
void setRole(QWidget* widget, int role);

// Reports the tree's rows as its children, one per row in the order in which they show, each with
// its label, its check state and whether it is expanded; the action "Toggle" checks or unchecks a
// row as a click on its check box does.
void exposeTree(QTreeWidget* tree);

// Tells assistive technologies `text` as news from the window of `widget` (a notification that
// a screen reader speaks at once), for a change that the focus does not reveal: a row of the
// tree expanded or checked, a text box filled by a button.
void announce(QWidget* widget, const QString& text);

}  // namespace rt::a11y
