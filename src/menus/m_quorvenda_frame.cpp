#include "menus/m_quorvenda_frame.h"

#include "app/globals.h"

void m_quorvenda_frame::create() {
  global::m_quorvenda_frame = this;
  rt::Menu::create();
  if (!CreateItems(m_file, m_主演, m_edit, m_window, m_help))
    return;
  AppendItems(m_file, m_主演, m_edit, m_window, m_help);
}

void m_quorvenda_frame::destroy() {
  rt::Menu::destroy();
  DestroyItems(m_file, m_主演, m_edit, m_window, m_help);
}
