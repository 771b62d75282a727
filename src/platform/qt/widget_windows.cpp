#include "widget_windows.h"

#include <QObject>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/window.h"

namespace rt {

namespace {

// Which window a widget shows. The entry keeps the window's anchor alive, so a widget that
// outlives its window reads as showing none.
std::map<const QWidget*, std::shared_ptr<detail::Anchor>>& widgetWindows() {
  static std::map<const QWidget*, std::shared_ptr<detail::Anchor>> windows;
  return windows;
}

}  // namespace

void bindWidget(QWidget* widget, Window* window) {
  widgetWindows()[widget] = window->anchor();
  // A recycled sub-window frame is bound again and again; it needs forgetting only once.
  if (widget->property("qvBound").toBool())
    return;
  widget->setProperty("qvBound", true);
  QObject::connect(widget, &QObject::destroyed, [widget] { widgetWindows().erase(widget); });
}

void unbindWidget(const QWidget* widget) {
  widgetWindows().erase(widget);
}

Window* windowOfWidget(QWidget* widget) {
  auto found = widgetWindows().find(widget);
  if (found == widgetWindows().end())
    return nullptr;
  return dynamic_cast<Window*>(found->second->object);
}

}  // namespace rt
