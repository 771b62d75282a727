#include "platform/control.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/qt/controls/controls.h"
#include "platform/qt/core/core.h"
#include "platform/qt/frame/frame.h"

namespace rt {

ControlObject::ControlObject(std::string className) : Object(std::move(className)) {
  declareEvent(events::clicked, [this](const std::vector<Any>&) {
    clicked();
    return Any();
  });
  enabled.follow([this](const Boolean& v) {
    if (view_)
      view_->setEnabled(v.isTrue());
  });
  visible.follow([this](const Boolean& v) {
    if (view_)
      view_->setVisible(v.isTrue());
  });
}

ControlObject::~ControlObject() = default;

ControlView* viewOf(const ControlObject* control) {
  return control ? control->view_.get() : nullptr;
}

void ControlObject::create() {
  view_ = makeView();
  view_->placeOn(dynamic_cast<Window*>(owner()));
  view_->apply(*this);
}

void ControlObject::destroy() {
  // The widget goes once the event that is running has finished with it.
  if (view_)
    view_->release();
}

Ref<Window> ControlObject::parentWindow() const {
  return Ref<Window>(dynamic_cast<Window*>(owner()));
}

Integer ControlObject::SetFocus() {
  if (!view_ || !view_->takeFocus())
    return -1;
  return 1;
}

void clickControl(ControlObject* control) {
  runScript(control->className(), "clicked", [control] { control->triggerEvent(events::clicked); });
}

// Each kind of control shows itself with a widget of its own (platform/qt/controls/).

CommandButton::CommandButton(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> CommandButton::makeView() {
  return makeControlView(*this);
}

CheckBox::CheckBox(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> CheckBox::makeView() {
  return makeControlView(*this);
}

RadioButton::RadioButton(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> RadioButton::makeView() {
  return makeControlView(*this);
}

GroupBox::GroupBox(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> GroupBox::makeView() {
  return makeControlView(*this);
}

StaticText::StaticText(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> StaticText::makeView() {
  return makeControlView(*this);
}

MultiLineEdit::MultiLineEdit(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> MultiLineEdit::makeView() {
  return makeControlView(*this);
}

MdiClient::MdiClient(std::string className) : ControlObject(std::move(className)) {
  backcolor = Long(colors::kAppWorkspace);
}

std::unique_ptr<ControlView> MdiClient::makeView() {
  return makeControlView(*this);
}

void MdiClient::create() {
  ControlObject::create();
  if (Window* frame = dynamic_cast<Window*>(owner()))
    attachMdiClient(frame, *this);
}

}  // namespace rt
