/*
 * Lays out the About box and closes it from its button. The constructors only set properties;
 * create() and destroy() build and release the controls listed by controls().
 */
#include "dialogs/w_quorvenda_about.h"

#include "platform/codes.h"

namespace w_quorvenda_about_controls {

cb_ok::cb_ok() : rt::CommandButton("cb_ok") {
  x = 407;
  y = 348;
  width = 334;
  height = 88;
  taborder = 10;
  text = "OK";
  default_ = true;
}

void cb_ok::clicked() {
  // Parent() supplies the window holding the button, so the handler needs no global reference to
  // the dialog.
  rt::Close(Parent());
}

st_copyright::st_copyright() : rt::StaticText("st_copyright") {
  x = 27;
  y = 20;
  width = 1097;
  height = 276;
  taborder = 0;
  text = "<Your text here>";
  enabled = false;
  alignment = 1;
  focusrectangle = false;
  textcolor = rt::colors::kBlue;
  backcolor = rt::colors::kButtonFaceAsDesigned;
}

}  // namespace w_quorvenda_about_controls

w_quorvenda_about::w_quorvenda_about() : rt::Window("w_quorvenda_about") {
  title = "About";
  x = 873;
  y = 428;
  width = 1166;
  height = 568;
  windowtype = rt::Response;
  titlebar = true;
  controlmenu = true;
  center = true;
  backcolor = rt::colors::kButtonFaceAsDesigned;
}

void w_quorvenda_about::create() {
  rt::Window::create();
  rt::CreateControls(this, controls());
}

void w_quorvenda_about::destroy() {
  rt::Window::destroy();
  // Follows the base class call, as in create(); the frame releases its controls before that call.
  rt::DestroyControls(controls());
}
