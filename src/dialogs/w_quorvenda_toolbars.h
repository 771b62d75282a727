#pragma once
// The toolbar settings dialog: moves, hides or shows the toolbar of the window handed to it as
// the open parameter and switches the application's toolbar text and tips. Every click takes
// effect at once; "Done" only closes the dialog.

#include <tuple>

#include "platform/control.h"
#include "platform/window.h"

namespace w_quorvenda_toolbars_controls {

class rb_floating : public rt::RadioButton {
 public:
  rb_floating();
  void clicked() override;
};

class rb_bottom : public rt::RadioButton {
 public:
  rb_bottom();
  void clicked() override;
};

class rb_right : public rt::RadioButton {
 public:
  rb_right();
  void clicked() override;
};

class rb_top : public rt::RadioButton {
 public:
  rb_top();
  void clicked() override;
};

class rb_left : public rt::RadioButton {
 public:
  rb_left();
  void clicked() override;
};

class cb_done : public rt::CommandButton {
 public:
  cb_done();
  void clicked() override;
};

class cb_visible : public rt::CommandButton {
 public:
  cb_visible();
  void clicked() override;
};

class cbx_showtips : public rt::CheckBox {
 public:
  cbx_showtips();
  void clicked() override;
};

class cbx_showtext : public rt::CheckBox {
 public:
  cbx_showtext();
  void clicked() override;
};

class gb_options : public rt::GroupBox {
 public:
  gb_options();
};

}  // namespace w_quorvenda_toolbars_controls

class w_quorvenda_toolbars : public rt::Window {
 public:
  w_quorvenda_toolbars();

  rt::Ref<w_quorvenda_toolbars_controls::rb_floating> rb_floating;
  rt::Ref<w_quorvenda_toolbars_controls::rb_bottom> rb_bottom;
  rt::Ref<w_quorvenda_toolbars_controls::rb_right> rb_right;
  rt::Ref<w_quorvenda_toolbars_controls::rb_top> rb_top;
  rt::Ref<w_quorvenda_toolbars_controls::rb_left> rb_left;
  rt::Ref<w_quorvenda_toolbars_controls::cb_done> cb_done;
  rt::Ref<w_quorvenda_toolbars_controls::cb_visible> cb_visible;
  rt::Ref<w_quorvenda_toolbars_controls::cbx_showtips> cbx_showtips;
  rt::Ref<w_quorvenda_toolbars_controls::cbx_showtext> cbx_showtext;
  rt::Ref<w_quorvenda_toolbars_controls::gb_options> gb_options;

  // The window whose toolbar the dialog changes; never created or destroyed here.
  rt::Ref<rt::Window> iw_window;

  // Its controls, in tab order.
  auto controls() {
    return std::tie(rb_floating, rb_bottom, rb_right, rb_top, rb_left, cb_done, cb_visible,
                    cbx_showtips, cbx_showtext, gb_options);
  }
  void create() override;
  void destroy() override;
  void open() override;
};
