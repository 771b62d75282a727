/*
 * Builds the 主演 menu from the top down: a menu with sub-items creates them and then appends them,
 * and its destroy() releases them after the base call. Only m_歌曲 handles a click.
 */
#include "menus/frame_cast_items.h"

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "menutree/w_menutree.h"
#include "platform/window.h"

namespace m_quorvenda_frame_items {

void m_主演::create() {
  rt::Menu::create();
  text = "主演";
  // A failed creation returns here, so AppendItems never runs on that set.
  if (!CreateItems(items()))
    return;
  AppendItems(items());
}

void m_主演::destroy() {
  rt::Menu::destroy();
  DestroyItems(items());
}

void m_主演0::create() {
  rt::Menu::create();
  text = "主演0";
}

void m_主演1::create() {
  rt::Menu::create();
  text = "主演1";
  if (!CreateItems(items()))
    return;
  AppendItems(items());
}

void m_主演1::destroy() {
  rt::Menu::destroy();
  DestroyItems(items());
}

void m_歌曲::create() {
  rt::Menu::create();
  text = "歌曲";
}

void m_歌曲::clicked() {
  // The menu tree opens as a sheet of the global frame.
  rt::OpenSheet(global::w_menutree, rt::Ref<rt::Window>(global::w_quorvenda_frame), 1);
}

void m_音乐::create() {
  rt::Menu::create();
  text = "音乐";
}

void m_主演2::create() {
  rt::Menu::create();
  text = "主演2";
}

}  // namespace m_quorvenda_frame_items
