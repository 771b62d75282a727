#pragma once
// The frame menu: five titles (File, 主演, Edit, Window, Help) and the 41 items under them. It is
// also the ancestor of every sheet's menu.

#include <tuple>
#include "menus/frame_cast_items.h"
#include "menus/frame_edit_items.h"
#include "menus/frame_file_items.h"
#include "menus/frame_help_items.h"
#include "menus/frame_window_items.h"
#include "platform/menu.h"

class m_quorvenda_frame : public rt::Menu {
 public:
  m_quorvenda_frame() : m_quorvenda_frame("m_quorvenda_frame") {}

  rt::Ref<m_quorvenda_frame_items::m_file> m_file;
  rt::Ref<m_quorvenda_frame_items::m_主演> m_主演;
  rt::Ref<m_quorvenda_frame_items::m_edit> m_edit;
  rt::Ref<m_quorvenda_frame_items::m_window> m_window;
  rt::Ref<m_quorvenda_frame_items::m_help> m_help;

  // Its sub-items, in order.
  auto items() { return std::tie(m_file, m_主演, m_edit, m_window, m_help); }
  void create() override;
  void destroy() override;

 protected:
  explicit m_quorvenda_frame(std::string className) : rt::Menu(std::move(className)) {}
};
