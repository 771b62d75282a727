#pragma once
// The widget each kind of control shows itself with, its properties following onto it. A
// control's makeView calls the one of its kind. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <memory>

#include "control_view.h"
#include "platform/control.h"

namespace rt {

// Controls with a caption (caption_views.cpp).
std::unique_ptr<ControlView> makeControlView(CommandButton& button);
std::unique_ptr<ControlView> makeControlView(CheckBox& box);
std::unique_ptr<ControlView> makeControlView(RadioButton& radio);
std::unique_ptr<ControlView> makeControlView(GroupBox& box);
std::unique_ptr<ControlView> makeControlView(StaticText& label);
// The text box (text_box_view.cpp).
std::unique_ptr<ControlView> makeControlView(MultiLineEdit& edit);
// An MDI frame's client area (mdi_client_view.cpp).
std::unique_ptr<ControlView> makeControlView(MdiClient& client);

}  // namespace rt
