#include "window_host.h"

#include <QApplication>
#include <QObject>
#include <QPalette>
#include <map>

#include "close_routing.h"
#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"
#include "window_geometry.h"

namespace rt {

WindowHost::WindowHost(Window& window, QWidget* client, QWidget* top)
    : window_(window), client_(client), top_(top) {
  bindWidget(client, &window);
  client->setAutoFillBackground(true);
  QPalette palette = client->palette();
  layout::applyColor(palette, QPalette::Window, window.backcolor);
  // A colour the window shows anyway needs no palette of its own (half a kilobyte a sheet).
  if (palette != client->palette())
    client->setPalette(palette);
  if (top) {
    if (top != client)
      bindWidget(top, &window);
    top->setWindowTitle(qs(window.title.stored()));
    routeCloseThroughRuntime(top, &window);
  }
}

std::unique_ptr<WindowHost> WindowHost::ofItsOwn(Window& window) {
  return std::make_unique<WindowHost>(window, new QWidget, nullptr);
}

WindowHost::~WindowHost() {
  QWidget* widget = top_ ? top_.data() : client_.data();
  if (widget) {
    widget->hide();
    widget->deleteLater();
  }
}

void WindowHost::place() {
  // A plain window opened on its own: a top-level widget of its own.
  if (!top_) {
    setTop(client_);
    top_->setWindowTitle(qs(window_.title.stored()));
    routeCloseThroughRuntime(top_, &window_);
  }
  top_->resize(layout::toPixelsX(window_.width), layout::toPixelsY(window_.height));
  if (window_.center.isTrue())
    centreOn(top_, QApplication::activeWindow());
}

void WindowHost::show(Integer state) {
  showInState(top_, state);
}

void WindowHost::raise() {
  if (top_) {
    top_->raise();
    top_->activateWindow();
  }
}

void WindowHost::takeOff() {
  if (top_)
    top_->hide();
}

QWidget* WindowHost::releaseClient() {
  QWidget* client = client_;
  client_ = nullptr;
  top_ = nullptr;
  return client;
}

void WindowHost::setTop(QWidget* top) {
  top_ = top;
}

void WindowHost::forgetWidgets() {
  client_ = nullptr;
  top_ = nullptr;
}

WindowHost* hostOf(const Window* window) {
  return window ? window->host_.get() : nullptr;
}

void setHostOf(Window& window, std::unique_ptr<WindowHost> host) {
  window.host_ = std::move(host);
}

QWidget* clientWidgetOf(Window* window) {
  WindowHost* host = hostOf(window);
  return host ? host->client() : nullptr;
}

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

void forEachTopLevelWindow(const std::function<void(Window&)>& each) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (Window* window = windowOfWidget(widget))
      each(*window);
}

}  // namespace rt
