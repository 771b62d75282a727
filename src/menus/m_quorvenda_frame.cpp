#include "menus/m_quorvenda_frame.h"

#include "app/globals.h"

void m_quorvenda_frame::create() {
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
