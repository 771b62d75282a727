#include "platform/window.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <memory>

#include "platform/qt/core/qt_text.h"
#include "platform/qt/frame/frame_chrome.h"
#include "platform/qt/look/units.h"
#include "platform/qt/mdi/mdi_layout.h"
#include "platform/qt/printing/print_hooks.h"
#include "platform/qt/windows/close_routing.h"
#include "platform/qt/windows/widget_windows.h"
#include "platform/qt/windows/window_host.h"
#include "platform/qt/windows/window_properties.h"

namespace rt {

Window::Window(std::string className) : Object(std::move(className)) {
  followWindowProperties(this);
}

Window::~Window() {
  host_.reset();
}

void Window::create() {
  host_ = std::make_unique<WindowHost>(*this);
  WindowHost& host = *host_;
  if (windowtype == MDI || windowtype == MDIHelp) {
    auto* main = new QMainWindow;
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    host.mainWindow = main;
    host.top = main;
    host.client = main;
    host.chrome = std::make_unique<FrameChrome>(*this, main, windowtype == MDIHelp);
  } else if (windowtype == Response) {
    QDialog* dialog = newResponseDialog(this);
    dialog->setModal(true);
    // A title bar with the control menu and the close box; no minimize or maximize box.
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    host.dialog = dialog;
    host.top = dialog;
    host.client = dialog;
  } else {
    host.client = new QWidget;
  }
  bindWidget(host.client, this);
  host.client->setAutoFillBackground(true);
  QPalette palette = host.client->palette();
  layout::applyColor(palette, QPalette::Window, backcolor);
  host.client->setPalette(palette);
  if (host.top) {
    if (host.top != host.client)
      bindWidget(host.top, this);
    host.top->setWindowTitle(qs(title.stored()));
    routeCloseThroughRuntime(host.top, this);
  }
}

void Window::destroy() {}

bool Window::isOpen() const {
  return host_ && host_->open && !host_->closing;
}

String Window::microHelp() const {
  if (host_ && host_->chrome)
    return String(host_->chrome->microHelp());
  return String("");
}

Ref<Window> Window::GetActiveSheet() {
  if (!host_ || !host_->mdiArea)
    return Ref<Window>();
  QMdiSubWindow* current = host_->mdiArea->currentSubWindow();
  Window* sheet = current ? windowOfWidget(current) : nullptr;
  if (!sheet || !sheet->isOpen())
    return Ref<Window>();
  return Ref<Window>(sheet);
}

Integer Window::ArrangeSheets(Integer arrangement) {
  if (!host_ || !host_->mdiArea)
    return -1;
  return arrangeSheets(host_->mdiArea, arrangement) ? 1 : -1;
}

Integer Window::SetMicroHelp(const String& text) {
  if (!host_ || !host_->chrome)
    return -1;
  host_->chrome->setMicroHelp(text.str());
  return 1;
}

Integer Window::Print(Long job, Integer px, Integer py) {
  if (!host_ || !host_->client)
    return -1;
  return printWidget(job, host_->client, title.get().str(), layout::toPixelsX(Long(px)),
                     layout::toPixelsY(Long(py)));
}

}  // namespace rt
