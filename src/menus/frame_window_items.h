/*
 * Declares the Window title with five arrangement commands and a separator. Having a class for
 * each command lets the sheet menu swap in an enabled descendant by type while clicked() is
 * inherited unchanged. m_window holds the references that creation fills and destruction goes
 * through.
 */
#pragma once
// The Window menu of the frame menu: the arrangements of the sheets.

#include <tuple>
#include "platform/menu.h"

namespace m_quorvenda_frame_items {

class m_tilevertical : public rt::Menu {
 public:
  m_tilevertical() : rt::Menu("m_tilevertical") {}
  void create() override;
  void clicked() override;
};

class m_tilehorizontal : public rt::Menu {
 public:
  m_tilehorizontal() : rt::Menu("m_tilehorizontal") {}
  void create() override;
  void clicked() override;
};

class m_layer : public rt::Menu {
 public:
  m_layer() : rt::Menu("m_layer") {}
  void create() override;
  void clicked() override;
};

class m_cascade : public rt::Menu {
 public:
  m_cascade() : rt::Menu("m_cascade") {}
  void create() override;
  void clicked() override;
};

class m_dash6 : public rt::Menu {
 public:
  m_dash6() : rt::Menu("m_dash6") {}
  void create() override;
};

class m_arrangeicons : public rt::Menu {
 public:
  m_arrangeicons() : rt::Menu("m_arrangeicons") {}
  void create() override;
  void clicked() override;
};

class m_window : public rt::Menu {
 public:
  m_window() : rt::Menu("m_window") {}
  // The namespace is required: inside this class the bare name means the member, not the type.
  rt::Ref<m_quorvenda_frame_items::m_tilevertical> m_tilevertical;
  rt::Ref<m_quorvenda_frame_items::m_tilehorizontal> m_tilehorizontal;
  rt::Ref<m_quorvenda_frame_items::m_layer> m_layer;
  rt::Ref<m_quorvenda_frame_items::m_cascade> m_cascade;
  rt::Ref<m_quorvenda_frame_items::m_dash6> m_dash6;
  rt::Ref<m_quorvenda_frame_items::m_arrangeicons> m_arrangeicons;
  // Its sub-items, in order.
  auto items() {
    // The tuple refers to the members, not to copies, so CreateItems can fill them through it. An
    // item declared above but left out here is not built.
    return std::tie(m_tilevertical, m_tilehorizontal, m_layer, m_cascade, m_dash6, m_arrangeicons);
  }
  void create() override;
  void destroy() override;
};

}  // namespace m_quorvenda_frame_items
