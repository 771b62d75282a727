/*
 * Turns each arrangement entry into one call of ArrangeSheets on the frame window, so the commands
 * differ only in the constant they pass. All five start disabled, and the sheet menu puts enabled
 * descendants in their place.
 */
#include "menus/frame_window_items.h"

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"

namespace m_quorvenda_frame_items {

void m_window::create() {
  rt::Menu::create();
  text = "&Window";
  if (!CreateItems(items()))
    return;
  AppendItems(items());
}

void m_window::destroy() {
  rt::Menu::destroy();
  DestroyItems(items());
}

void m_tilevertical::create() {
  rt::Menu::create();
  text = "Tile &Vertical";
  // The sheet menu's descendant calls this create() and assigns enabled afterwards, so its true
  // overrides this false.
  enabled = false;
  microhelp = "Arrange all as vertically tiled";
}

void m_tilevertical::clicked() {
  // Plain rt::Tile is the vertical arrangement; the horizontal one has a constant of its own.
  global::w_quorvenda_frame->ArrangeSheets(rt::Tile);
}

void m_tilehorizontal::create() {
  rt::Menu::create();
  text = "Tile &Horizontal";
  enabled = false;
  microhelp = "Arrange all as horizontally tiled";
}

void m_tilehorizontal::clicked() {
  global::w_quorvenda_frame->ArrangeSheets(rt::TileHorizontal);
}

void m_layer::create() {
  rt::Menu::create();
  text = "&Layer";
  enabled = false;
  microhelp = "Arrange all as layered";
}

void m_layer::clicked() {
  global::w_quorvenda_frame->ArrangeSheets(rt::Layer);
}

void m_cascade::create() {
  rt::Menu::create();
  text = "&Cascade";
  enabled = false;
  microhelp = "Arrange all as cascaded";
}

void m_cascade::clicked() {
  global::w_quorvenda_frame->ArrangeSheets(rt::Cascade);
}

void m_dash6::create() {
  rt::Menu::create();
  text = "-";
}

void m_arrangeicons::create() {
  rt::Menu::create();
  text = "Arrange &Icons";
  enabled = false;
  microhelp = "Arrange all icons";
}

void m_arrangeicons::clicked() {
  global::w_quorvenda_frame->ArrangeSheets(rt::Icons);
}

}  // namespace m_quorvenda_frame_items
