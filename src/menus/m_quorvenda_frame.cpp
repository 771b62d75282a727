#include "menus/m_quorvenda_frame.h"

#include "app/globals.h"

void m_quorvenda_frame::create() {
  // Each sheet's menu descends from this one and runs this too: the global names the menu
  // created last, not the frame's own (the menu tree mirrors that one).
  global::m_quorvenda_frame = this;
  rt::Menu::create();
  if (!CreateItems(items()))
    return;
  AppendItems(items());
}

void m_quorvenda_frame::destroy() {
  rt::Menu::destroy();
  DestroyItems(items());
}
