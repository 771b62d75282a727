/*
 * Builds the Edit menu and routes its commands. Each command's clicked() picks one event of the
 * base sheet class and passes it to send_to_active_sheet, which finds the sheet through the global
 * frame and triggers the event there; the editing itself is left to the sheet. The commands start
 * disabled.
 */
#include "menus/frame_edit_items.h"

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "platform/codes.h"
#include "platform/events.h"
#include "sheets/w_quorvenda_basesheet.h"

namespace m_quorvenda_frame_items {

namespace {
// The Edit commands differ only in the event they send to the active sheet.
void send_to_active_sheet(rt::EventName event) {
  // Looked up afresh on each click, because another sheet may have become active since the last
  // command.
  rt::Ref<w_quorvenda_basesheet> lw_sheet =
      rt::ref_cast<w_quorvenda_basesheet>(global::w_quorvenda_frame->GetActiveSheet());
  // Without a valid base sheet the command ends silently.
  if (!rt::IsValid(lw_sheet))
    return;
  rt::TriggerEvent(lw_sheet, event);
}
}  // namespace

void m_edit::create() {
  rt::Menu::create();
  text = "&Edit";
  if (!CreateItems(items()))
    return;
  AppendItems(items());
}

void m_edit::destroy() {
  rt::Menu::destroy();
  DestroyItems(items());
}

void m_undo::create() {
  rt::Menu::create();
  // The part after the tab only displays the key; shortcut below sets it, so the two must be
  // changed together.
  text = "&Undo\tCtrl+Z";
  enabled = false;
  shortcut = rt::keys::ctrl('Z');
  microhelp = "Undo last operation";
}

void m_undo::clicked() {
  send_to_active_sheet(w_quorvenda_basesheet::events::ue_undo);
}

void m_dash5::create() {
  rt::Menu::create();
  // A lone dash makes this entry a separator, which is why it has no clicked().
  text = "-";
}

void m_cut::create() {
  rt::Menu::create();
  text = "Cu&t\tCtrl+X";
  enabled = false;
  shortcut = rt::keys::ctrl('X');
  microhelp = "Cut text to clipboard";
}

void m_cut::clicked() {
  send_to_active_sheet(w_quorvenda_basesheet::events::ue_cut);
}

void m_copy::create() {
  rt::Menu::create();
  text = "&Copy\tCtrl+C";
  enabled = false;
  shortcut = rt::keys::ctrl('C');
  microhelp = "Copy text to clipboard";
}

void m_copy::clicked() {
  send_to_active_sheet(w_quorvenda_basesheet::events::ue_copy);
}

void m_paste::create() {
  rt::Menu::create();
  text = "&Paste\tCtrl+V";
  enabled = false;
  shortcut = rt::keys::ctrl('V');
  microhelp = "Paste text from clipboard";
}

void m_paste::clicked() {
  send_to_active_sheet(w_quorvenda_basesheet::events::ue_paste);
}

void m_clear::create() {
  rt::Menu::create();
  // No shortcut is set here, so the text carries no key after a tab.
  text = "Clear";
  enabled = false;
  microhelp = "Clear text";
}

void m_clear::clicked() {
  send_to_active_sheet(w_quorvenda_basesheet::events::ue_clear);
}

}  // namespace m_quorvenda_frame_items
