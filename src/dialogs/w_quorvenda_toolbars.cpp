/*
 * Edits one window's toolbar and two application-wide toolbar settings live. open() takes the
 * target window from the global message object, then makes the radio buttons, the button label and
 * the check boxes match the current state. After that each click handler writes its own setting
 * straight to iw_window or to the application, so nothing is left for cb_done to apply. The
 * alignment and visibility handlers use iw_window directly, which means open() must have filled it
 * first.
 */
#include "dialogs/w_quorvenda_toolbars.h"

#include "platform/application.h"
#include "platform/codes.h"
#include "platform/standard_globals.h"

namespace w_quorvenda_toolbars_controls {

namespace {

// The radio buttons, check boxes and group box share the dialog's text and background colours
// and border. Every control here has the runtime's default face: 8-point MS Sans Serif.
void setOptionLook(rt::ControlObject& control) {
  control.textcolor = rt::colors::kWindowText;
  control.backcolor = rt::colors::kButtonFaceAsDesigned;
  control.borderstyle = 5;
}

// The arguments run x, y, width, height: 119, 420, 530, 72 places a control at (119, 420), 530
// wide and 72 high.
void setGeometry(rt::ControlObject& control, rt::Long x, rt::Long y, rt::Long width,
                 rt::Long height) {
  control.x = x;
  control.y = y;
  control.width = width;
  control.height = height;
}

}  // namespace

rb_floating::rb_floating() : rt::RadioButton("rb_floating") {
  // The five radio buttons form one column, 76 units apart: y is 116, 192, 268, 344 and 420 from
  // Left down to Floating. With a height of 72, that leaves a gap of 4 between neighbours.
  setGeometry(*this, 119, 420, 530, 72);
  taborder = 0;
  text = "&Floating";
  setOptionLook(*this);
}

void rb_floating::clicked() {
  // The parent is requested as w_quorvenda_toolbars because iw_window is declared there. The other
  // radio handlers differ only in the alignment they assign.
  Parent<w_quorvenda_toolbars>()->iw_window->toolbaralignment = rt::Floating;
}

rb_bottom::rb_bottom() : rt::RadioButton("rb_bottom") {
  setGeometry(*this, 119, 344, 530, 72);
  taborder = 0;
  text = "&Bottom";
  setOptionLook(*this);
}

void rb_bottom::clicked() {
  Parent<w_quorvenda_toolbars>()->iw_window->toolbaralignment = rt::AlignAtBottom;
}

rb_right::rb_right() : rt::RadioButton("rb_right") {
  setGeometry(*this, 119, 268, 530, 72);
  taborder = 0;
  text = "&Right";
  setOptionLook(*this);
}

void rb_right::clicked() {
  Parent<w_quorvenda_toolbars>()->iw_window->toolbaralignment = rt::AlignAtRight;
}

rb_top::rb_top() : rt::RadioButton("rb_top") {
  setGeometry(*this, 119, 192, 530, 72);
  taborder = 0;
  text = "&Top";
  setOptionLook(*this);
}

void rb_top::clicked() {
  Parent<w_quorvenda_toolbars>()->iw_window->toolbaralignment = rt::AlignAtTop;
}

rb_left::rb_left() : rt::RadioButton("rb_left") {
  setGeometry(*this, 119, 116, 530, 72);
  taborder = 0;
  text = "&Left";
  setOptionLook(*this);
}

void rb_left::clicked() {
  Parent<w_quorvenda_toolbars>()->iw_window->toolbaralignment = rt::AlignAtLeft;
}

cb_done::cb_done() : rt::CommandButton("cb_done") {
  setGeometry(*this, 750, 148, 334, 88);
  taborder = 30;
  text = "&Done";
}

void cb_done::clicked() {
  rt::Close(Parent());
}

cb_visible::cb_visible() : rt::CommandButton("cb_visible") {
  setGeometry(*this, 750, 48, 334, 88);
  taborder = 20;
  // Only a starting label: open() sets it again from the target window's toolbarvisible.
  text = "&Hide";
  default_ = true;
}

// The label, not the window's current visibility, decides: it always names what this click does.
void cb_visible::clicked() {
  // The comparison includes the ampersand, so the labels here, in the constructor and in open()
  // have to stay identical. Any text other than "&Hide" takes the second branch and shows the
  // toolbar.
  if (text == rt::String("&Hide")) {
    Parent<w_quorvenda_toolbars>()->iw_window->toolbarvisible = false;
    text = "&Show";
  } else {
    Parent<w_quorvenda_toolbars>()->iw_window->toolbarvisible = true;
    text = "&Hide";
  }
}

cbx_showtips::cbx_showtips() : rt::CheckBox("cbx_showtips") {
  setGeometry(*this, 119, 656, 462, 72);
  taborder = 0;
  text = "Show &PowerTips";
  setOptionLook(*this);
}

void cbx_showtips::clicked() {
  // Copies the box's state instead of flipping the setting, so it relies on checked already
  // holding the new value when the click arrives.
  rt::GetApplication()->toolbartips = checked;
}

cbx_showtext::cbx_showtext() : rt::CheckBox("cbx_showtext") {
  setGeometry(*this, 119, 568, 457, 72);
  taborder = 0;
  text = "Show Te&xt";
  setOptionLook(*this);
}

void cbx_showtext::clicked() {
  rt::GetApplication()->toolbartext = checked;
}

gb_options::gb_options() : rt::GroupBox("gb_options") {
  // The box spans y 24 to 536 (24 + 512). It encloses the lowest radio button, which ends at 492,
  // and stops above the check boxes at 568 and 656.
  setGeometry(*this, 46, 24, 658, 512);
  taborder = 10;
  text = "Move";
  setOptionLook(*this);
}

}  // namespace w_quorvenda_toolbars_controls

w_quorvenda_toolbars::w_quorvenda_toolbars() : rt::Window("w_quorvenda_toolbars") {
  title = "Toolbars";
  x = 850;
  y = 468;
  width = 1157;
  height = 856;
  windowtype = rt::Response;
  titlebar = true;
  controlmenu = true;
  center = true;
  backcolor = rt::colors::kButtonFaceAsDesigned;
}

void w_quorvenda_toolbars::create() {
  rt::Window::create();
  rt::CreateControls(this, controls());
}

void w_quorvenda_toolbars::destroy() {
  rt::Window::destroy();
  rt::DestroyControls(controls());
}

void w_quorvenda_toolbars::open() {
  // The message object is global, so its parameter is kept in iw_window before anything else is
  // done. It must be a window, since the reads below and the click handlers use it directly.
  iw_window = rt::ref_cast<rt::Window>(global::message->ObjectParm);

  // One read of the alignment, tested in this order; null or out of range checks none.
  rt::Integer alignment = iw_window->toolbaralignment;
  if (alignment == rt::Integer(rt::AlignAtBottom)) {
    rb_bottom->checked = true;
  } else if (alignment == rt::Integer(rt::AlignAtLeft)) {
    rb_left->checked = true;
  } else if (alignment == rt::Integer(rt::AlignAtRight)) {
    rb_right->checked = true;
  } else if (alignment == rt::Integer(rt::AlignAtTop)) {
    rb_top->checked = true;
  } else if (alignment == rt::Integer(rt::Floating)) {
    rb_floating->checked = true;
  }

  // The label names the opposite of the present state: a visible toolbar offers "&Hide".
  if (iw_window->toolbarvisible.get()) {
    cb_visible->text = "&Hide";
  } else {
    cb_visible->text = "&Show";
  }

  // These two settings belong to the application, so they come from its object and not from
  // iw_window.
  cbx_showtext->checked = rt::GetApplication()->toolbartext;
  cbx_showtips->checked = rt::GetApplication()->toolbartips;
}
