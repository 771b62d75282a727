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
  // A recycled sub-window frame is bound again and again; it needs forgetting only once.
  auto [entry, first] = widgetWindows().try_emplace(widget);
  entry->second = window->anchor();
  if (first)
    QObject::connect(widget, &QObject::destroyed, [widget] { widgetWindows().erase(widget); });
}

void unbindWidget(const QWidget* widget) {
  // The entry stays (showing none) until the widget goes, so that binding it again does not
  // watch it twice.
  if (auto found = widgetWindows().find(widget); found != widgetWindows().end())
    found->second.reset();
}

Window* windowOfWidget(QWidget* widget) {
  auto found = widgetWindows().find(widget);
  if (found == widgetWindows().end() || !found->second)
    return nullptr;
  return dynamic_cast<Window*>(found->second->object);
}

}  // namespace rt
