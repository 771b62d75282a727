#pragma once
// The About box: one block of static text and an "OK" button that closes it.

#include <tuple>

#include "platform/control.h"
#include "platform/window.h"

namespace w_quorvenda_about_controls {

class cb_ok : public rt::CommandButton {
 public:
  cb_ok();
  void clicked() override;
};

class st_copyright : public rt::StaticText {
 public:
  st_copyright();
};

}  // namespace w_quorvenda_about_controls

class w_quorvenda_about : public rt::Window {
 public:
  w_quorvenda_about();

  rt::Ref<w_quorvenda_about_controls::cb_ok> cb_ok;
  rt::Ref<w_quorvenda_about_controls::st_copyright> st_copyright;

  // Its controls, in tab order.
  auto controls() { return std::tie(cb_ok, st_copyright); }
  void create() override;
  void destroy() override;
};
