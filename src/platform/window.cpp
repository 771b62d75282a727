#include "platform/window.h"

#include <memory>

#include "platform/qt/frame/frame.h"
#include "platform/qt/look/look.h"
#include "platform/qt/printing/printing.h"
#include "platform/qt/windows/windows.h"

namespace rt {

Window::Window(std::string className) : Object(std::move(className)) {
  followWindowProperties(this);
  followFrameProperties(this);
}

Window::~Window() {
  host_.reset();
}

// The host of the window's kind. A window that OpenSheet opens moves to a sheet host then.
void Window::create() {
  if (windowtype == MDI || windowtype == MDIHelp)
    host_ = std::make_unique<FrameHost>(*this, windowtype == MDIHelp);
  else if (windowtype == Response)
    host_ = std::make_unique<DialogHost>(*this);
  else
    host_ = WindowHost::ofItsOwn(*this);
}

void Window::destroy() {}

bool Window::isOpen() const {
  return host_ && host_->open && !host_->closing;
}

String Window::microHelp() const {
  return String(host_ ? host_->microHelp() : std::string());
}

Ref<Window> Window::GetActiveSheet() {
  Window* sheet = host_ ? host_->activeSheet() : nullptr;
  if (!sheet || !sheet->isOpen())
    return Ref<Window>();
  return Ref<Window>(sheet);
}

Integer Window::ArrangeSheets(Integer arrangement) {
  return host_ && host_->arrangeSheets(arrangement) ? 1 : -1;
}

Integer Window::SetMicroHelp(const String& text) {
  return host_ && host_->setMicroHelp(text.str()) ? 1 : -1;
}

Integer Window::Print(Long job, Integer px, Integer py) {
  if (!host_ || !host_->client())
    return -1;
  return printWidget(job, host_->client(), title.get().str(), layout::toPixelsX(Long(px)),
                     layout::toPixelsY(Long(py)));
}

}  // namespace rt
