/*
 * Lays out the menu tree window and ties its three controls together. open() picks a menu and has
 * tv_1 filled from it; a press of cb_1 walks that tree and adds the labels to mle_1. The tree is a
 * copy taken at opening, so later changes to the menu do not show in it.
 */
#include "menutree/w_menutree.h"

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "menus/m_quorvenda_frame.h"
#include "menutree/fill_tree_with_menu.h"
#include "menutree/uf_traverse_tree.h"
#include "platform/array.h"
#include "platform/codes.h"
#include "platform/for_loop.h"

namespace w_menutree_controls {

mle_1::mle_1() : rt::MultiLineEdit("mle_1") {
  accessiblename = "Labels";
  x = 2071;
  y = 84;
  width = 960;
  height = 1260;
  taborder = 20;
  facename = "Arial";
  textsize = -12;
  weight = 400;
  fontcharset = 0;
  fontpitch = 2;
  fontfamily = 2;
  textcolor = rt::colors::kWindowText;
  hscrollbar = true;
  vscrollbar = true;
  borderstyle = 5;
}

cb_1::cb_1() : rt::CommandButton("cb_1") {
  x = 2158;
  y = 1464;
  width = 457;
  height = 128;
  taborder = 20;
  text = "none";
  facename = "Arial";
  textsize = -12;
  weight = 400;
  fontcharset = 0;
  fontpitch = 2;
  fontfamily = 2;
}

void cb_1::clicked() {
  // Both lists are new at each press, so no label of an earlier walk remains in them; only the
  // text box keeps its content.
  rt::Array<rt::Long> hd;
  rt::Array<rt::String> rs;
  rt::Integer i = 0;

  // Passing false asks for labels instead of item data. The order is breadth first: with File and
  // Edit as root items, both come before the first child of File.
  uf_traverse_tree(Parent<w_menutree>()->tv_1, hd, false, rs);
  for (rt::For loop_i(i, 1); loop_i.to(rt::UpperBound(rs));) {
    // Characters 13 and 10, carriage return and line feed, close each label's line, the last one
    // included, so the next press starts on a fresh line.
    Parent<w_menutree>()->mle_1->text =
        Parent<w_menutree>()->mle_1->text + rs[i] + rt::Char(13) + rt::Char(10);
  }
}

tv_1::tv_1() : rt::TreeView("tv_1") {
  accessiblename = "Menu items";
  x = 507;
  y = 84;
  width = 1266;
  height = 1240;
  taborder = 10;
  checkboxes = true;
  linesatroot = true;
  facename = "宋体";
  textsize = -12;
  weight = 400;
  fontcharset = 134;
  fontpitch = 2;
  textcolor = rt::colors::kWindowText;
  borderstyle = 5;
  picturemaskcolor = rt::colors::kTransparent;
  statepicturemaskcolor = rt::colors::kTransparent;
}

}  // namespace w_menutree_controls

w_menutree::w_menutree() : rt::Window("w_menutree") {
  width = 3168;
  height = 1876;
  title = "Untitled";
  titlebar = true;
  controlmenu = true;
  minbox = true;
  maxbox = true;
  resizable = true;
  center = true;
  backcolor = rt::colors::kButtonFace;
  icon = "AppIcon!";
}

void w_menutree::create() {
  rt::Window::create();
  // The controls have to exist before open() runs, since it fills tv_1.
  rt::CreateControls(this, controls());
}

void w_menutree::destroy() {
  rt::Window::destroy();
  rt::DestroyControls(controls());
}

void w_menutree::open() {
  // The global reference names the menu whose creation ran last: once the sheet that made it has
  // closed, that menu is gone, and the tree mirrors the frame's own menu instead. A null
  // reference is left to the fill, which reports it.
  rt::Ref<rt::Menu> lm_menu = global::m_quorvenda_frame;
  if (!lm_menu.isNull() && !rt::IsValid(lm_menu))
    lm_menu = global::w_quorvenda_frame->menuid;
  // tv_1 has this window's own control class, so the template overload is chosen; it passes base
  // class references to the actual fill. That fill empties the tree first, so a repeated call
  // would rebuild it, not double it.
  fill_tree_with_menu(lm_menu, tv_1);
}
