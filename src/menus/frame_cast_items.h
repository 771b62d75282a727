#pragma once
// The 主演 menu of the frame menu. 主演 > 主演1 > 歌曲 opens the menu tree window.

#include <tuple>
#include "platform/menu.h"

namespace m_quorvenda_frame_items {

class m_主演0 : public rt::Menu {
 public:
  m_主演0() : rt::Menu("m_主演0") {}
  void create() override;
};

class m_歌曲 : public rt::Menu {
 public:
  m_歌曲() : rt::Menu("m_歌曲") {}
  void create() override;
  void clicked() override;
};

class m_音乐 : public rt::Menu {
 public:
  m_音乐() : rt::Menu("m_音乐") {}
  void create() override;
};

class m_主演1 : public rt::Menu {
 public:
  m_主演1() : rt::Menu("m_主演1") {}
  rt::Ref<m_quorvenda_frame_items::m_歌曲> m_歌曲;
  rt::Ref<m_quorvenda_frame_items::m_音乐> m_音乐;
  // Its sub-items, in order.
  auto items() { return std::tie(m_歌曲, m_音乐); }
  void create() override;
  void destroy() override;
};

class m_主演2 : public rt::Menu {
 public:
  m_主演2() : rt::Menu("m_主演2") {}
  void create() override;
};

class m_主演 : public rt::Menu {
 public:
  m_主演() : rt::Menu("m_主演") {}
  rt::Ref<m_quorvenda_frame_items::m_主演0> m_主演0;
  rt::Ref<m_quorvenda_frame_items::m_主演1> m_主演1;
  rt::Ref<m_quorvenda_frame_items::m_主演2> m_主演2;
  // Its sub-items, in order.
  auto items() { return std::tie(m_主演0, m_主演1, m_主演2); }
  void create() override;
  void destroy() override;
};

}  // namespace m_quorvenda_frame_items
