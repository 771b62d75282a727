/*
 * Sets the captions, shortcut keys and toolbar texts of the File items and carries out their
 * commands. The sheet items, Open, Close and Print trigger an event on the frame window and leave
 * the work to it, while printer setup, toolbars and exit call the runtime directly. Two items have
 * children, m_file and m_new: each builds them in create() and hands the same items() tuple to
 * DestroyItems in destroy().
 */
#include "menus/frame_file_items.h"

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "dialogs/w_quorvenda_toolbars.h"
#include "platform/codes.h"
#include "platform/events.h"
#include "platform/modal.h"
#include "platform/printing.h"
#include "platform/window.h"

namespace m_quorvenda_frame_items {

// The tag, not the caption, travels to ue_new as its argument, so relabelling an item does not
// change what it opens. An item left as created sends its placeholder, for example "<sheet3>" from
// m_sheet<3>.
template <int N>
void m_sheet<N>::clicked() {
  rt::String ls_sheet = tag;
  rt::TriggerEvent(global::w_quorvenda_frame, w_quorvenda_frame::events::ue_new, {ls_sheet});
}
// clicked() is defined only in this source file, so these instantiations supply the code that
// other files link to. They must match the extern list in the header.
template class m_sheet<1>;
template class m_sheet<2>;
template class m_sheet<3>;
template class m_sheet<4>;
template class m_sheet<5>;
template class m_sheet<6>;
template class m_sheet<7>;
template class m_sheet<8>;
template class m_sheet<9>;
template class m_sheet<10>;

void m_file::create() {
  rt::Menu::create();
  text = "&File";
  // A false answer ends the creation before anything is appended; the caption set above stays.
  if (!CreateItems(items()))
    return;
  AppendItems(items());
}

void m_file::destroy() {
  rt::Menu::destroy();
  DestroyItems(items());
}

void m_new::create() {
  rt::Menu::create();
  text = "&New";
  microhelp = "Open a new sheet";
  toolbaritemtext = "New,Open New Sheet";
  if (!CreateItems(items()))
    return;
  AppendItems(items());
}

void m_new::destroy() {
  rt::Menu::destroy();
  DestroyItems(items());
}

void m_open::create() {
  rt::Menu::create();
  // The part after the tab only displays the key. The assignment to shortcut binds it, so the two
  // must be changed together.
  text = "&Open...\tCtrl+O";
  shortcut = rt::keys::ctrl('O');
  microhelp = "Open...";
  toolbaritemname = "Open!";
  toolbaritemtext = "Open,Open";
}

void m_open::clicked() {
  // An answer of 1 or null ends the command quietly. Any other number, such as 0, brings up the
  // message below.
  rt::Integer li_rc =
      rt::TriggerEvent(global::w_quorvenda_frame, w_quorvenda_frame::events::ue_open).toInteger();
  if (li_rc.isNull() || li_rc == 1)
    return;
  rt::MessageBox("Menu Error",
                 "No 'Open' logic defined.  Add logic to the ue_open event in w_quorvenda_frame");
}

void m_close::create() {
  rt::Menu::create();
  text = "&Close\tCtrl+W";
  // Holds for the frame's own menu; the sheet menu's descendant runs this create() first and then
  // sets enabled to true.
  enabled = false;
  shortcut = rt::keys::ctrl('W');
  microhelp = "Close active sheet";
}

void m_close::clicked() {
  rt::TriggerEvent(global::w_quorvenda_frame, w_quorvenda_frame::events::ue_close);
}

void m_dash1::create() {
  rt::Menu::create();
  text = "-";
}

void m_print::create() {
  rt::Menu::create();
  text = "&Print\tCtrl+P";
  enabled = false;
  shortcut = rt::keys::ctrl('P');
  microhelp = "Print active sheet";
  toolbaritemtext = "Print";
  toolbaritemspace = 1;
}

void m_print::clicked() {
  rt::TriggerEvent(global::w_quorvenda_frame, w_quorvenda_frame::events::ue_print);
}

void m_printersetup::create() {
  rt::Menu::create();
  text = "Print Set&up...";
  microhelp = "Setup printer";
}

void m_printersetup::clicked() {
  rt::PrintSetup();
}

void m_dash2::create() {
  rt::Menu::create();
  text = "-";
}

void m_toolbars::create() {
  rt::Menu::create();
  text = "&Toolbars...";
  microhelp = "Configure toolbars";
}

void m_toolbars::clicked() {
  // The frame is passed as a plain rt::Object, so the receiver has to convert it back before using
  // it as a window.
  rt::OpenWithParm(global::w_quorvenda_toolbars, rt::Ref<rt::Object>(global::w_quorvenda_frame));
}

void m_dash3::create() {
  rt::Menu::create();
  text = "-";
}

void m_exit::create() {
  rt::Menu::create();
  text = "E&xit";
  microhelp = "Exit program";
  toolbaritemname = "Exit!";
  toolbaritemtext = "Exit,Exit Application";
  toolbaritemspace = 1;
  menuitemtype = rt::MenuItemTypeExit;
}

void m_exit::clicked() {
  // No quit call is needed here, because the runtime ends the run once the frame has gone.
  rt::Close(rt::Ref<rt::Window>(global::w_quorvenda_frame));
}

}  // namespace m_quorvenda_frame_items
