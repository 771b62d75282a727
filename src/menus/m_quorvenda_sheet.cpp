/*
 * Turns the frame menu into a sheet's menu by naming replacements for seven item classes and then
 * running the frame menu's own creation. The replacements are registered in the constructor
 * because create() builds the items and must already know them.
 */
#include "menus/m_quorvenda_sheet.h"

#include "app/globals.h"

m_quorvenda_sheet::m_quorvenda_sheet() : m_quorvenda_frame("m_quorvenda_sheet") {
  useDescendantItem<m_quorvenda_frame_items::m_close, m_quorvenda_sheet_items::m_close>();
  useDescendantItem<m_quorvenda_frame_items::m_print, m_quorvenda_sheet_items::m_print>();
  useDescendantItem<m_quorvenda_frame_items::m_tilevertical,
                    m_quorvenda_sheet_items::m_tilevertical>();
  useDescendantItem<m_quorvenda_frame_items::m_tilehorizontal,
                    m_quorvenda_sheet_items::m_tilehorizontal>();
  useDescendantItem<m_quorvenda_frame_items::m_layer, m_quorvenda_sheet_items::m_layer>();
  useDescendantItem<m_quorvenda_frame_items::m_cascade, m_quorvenda_sheet_items::m_cascade>();
  useDescendantItem<m_quorvenda_frame_items::m_arrangeicons,
                    m_quorvenda_sheet_items::m_arrangeicons>();
}

void m_quorvenda_sheet::create() {
  // The inherited create() then points global::m_quorvenda_frame at this same object, so both
  // globals name the newest sheet menu.
  global::m_quorvenda_sheet = this;
  m_quorvenda_frame::create();
}
