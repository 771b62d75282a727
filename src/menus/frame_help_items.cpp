/*
 * Builds the Help title and its four entries, of which only About has a command: it opens the
 * about window. Index and search are created disabled, and the sheet menu has no replacements that
 * would enable them.
 */
#include "menus/frame_help_items.h"

#include "app/globals.h"
#include "dialogs/w_quorvenda_about.h"
#include "platform/codes.h"
#include "platform/window.h"

namespace m_quorvenda_frame_items {

void m_help::create() {
  rt::Menu::create();
  text = "&Help";
  shifttoright = true;
  if (!CreateItems(items()))
    return;
  AppendItems(items());
}

void m_help::destroy() {
  rt::Menu::destroy();
  DestroyItems(items());
}

void m_helpindex::create() {
  rt::Menu::create();
  text = "Help &Index\tF1";
  // Matches the empty clicked() in the header: enabling the item calls for a command there first.
  enabled = false;
  shortcut = rt::keys::kF1;
  microhelp = "Display Help index";
}

void m_search::create() {
  rt::Menu::create();
  text = "&Search for Help on...";
  enabled = false;
  microhelp = "Search for Help topic";
}

void m_dash4::create() {
  rt::Menu::create();
  text = "-";
}

void m_aboutquickapp::create() {
  rt::Menu::create();
  text = "&About...";
  microhelp = "Display \"About\" window";
  menuitemtype = rt::MenuItemTypeAbout;
}

void m_aboutquickapp::clicked() {
  rt::Open(global::w_quorvenda_about);
}

}  // namespace m_quorvenda_frame_items
