#pragma once
// The Help menu of the frame menu, at the right edge of the menu bar.

#include <tuple>
#include "platform/menu.h"

namespace m_quorvenda_frame_items {

class m_helpindex : public rt::Menu {
 public:
  m_helpindex() : rt::Menu("m_helpindex") {}
  void create() override;
  void clicked() override {}  // no help yet
};

class m_search : public rt::Menu {
 public:
  m_search() : rt::Menu("m_search") {}
  void create() override;
  void clicked() override {}  // no help yet
};

class m_dash4 : public rt::Menu {
 public:
  m_dash4() : rt::Menu("m_dash4") {}
  void create() override;
};

class m_aboutquickapp : public rt::Menu {
 public:
  m_aboutquickapp() : rt::Menu("m_aboutquickapp") {}
  void create() override;
  void clicked() override;
};

class m_help : public rt::Menu {
 public:
  m_help() : rt::Menu("m_help") {}
  rt::Ref<m_quorvenda_frame_items::m_helpindex> m_helpindex;
  rt::Ref<m_quorvenda_frame_items::m_search> m_search;
  rt::Ref<m_quorvenda_frame_items::m_dash4> m_dash4;
  rt::Ref<m_quorvenda_frame_items::m_aboutquickapp> m_aboutquickapp;
  // Its sub-items, in order.
  auto items() { return std::tie(m_helpindex, m_search, m_dash4, m_aboutquickapp); }
  void create() override;
  void destroy() override;
};

}  // namespace m_quorvenda_frame_items
