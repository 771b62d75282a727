/*
 * Declares a class for each Edit entry and m_edit, which holds a reference to each of them. The
 * tuple from items() drives creation, appending and release in m_edit, so an entry missing from it
 * would not be built.
 */
#pragma once
// The Edit menu of the frame menu: each command sends its event to the active sheet.

#include <tuple>
#include "platform/menu.h"

namespace m_quorvenda_frame_items {

// The constructor passes on only the name; text, shortcut and enabled state are set in create().
// The other commands follow this pattern.
class m_undo : public rt::Menu {
 public:
  m_undo() : rt::Menu("m_undo") {}
  void create() override;
  void clicked() override;
};

class m_dash5 : public rt::Menu {
 public:
  m_dash5() : rt::Menu("m_dash5") {}
  void create() override;
};

class m_cut : public rt::Menu {
 public:
  m_cut() : rt::Menu("m_cut") {}
  void create() override;
  void clicked() override;
};

class m_copy : public rt::Menu {
 public:
  m_copy() : rt::Menu("m_copy") {}
  void create() override;
  void clicked() override;
};

class m_paste : public rt::Menu {
 public:
  m_paste() : rt::Menu("m_paste") {}
  void create() override;
  void clicked() override;
};

class m_clear : public rt::Menu {
 public:
  m_clear() : rt::Menu("m_clear") {}
  void create() override;
  void clicked() override;
};

class m_edit : public rt::Menu {
 public:
  m_edit() : rt::Menu("m_edit") {}
  // The qualified type is needed because each member has the same name as its class and hides it
  // inside m_edit.
  rt::Ref<m_quorvenda_frame_items::m_undo> m_undo;
  rt::Ref<m_quorvenda_frame_items::m_dash5> m_dash5;
  rt::Ref<m_quorvenda_frame_items::m_cut> m_cut;
  rt::Ref<m_quorvenda_frame_items::m_copy> m_copy;
  rt::Ref<m_quorvenda_frame_items::m_paste> m_paste;
  rt::Ref<m_quorvenda_frame_items::m_clear> m_clear;
  // Its sub-items, in order.
  auto items() { return std::tie(m_undo, m_dash5, m_cut, m_copy, m_paste, m_clear); }
  void create() override;
  void destroy() override;
};

}  // namespace m_quorvenda_frame_items
