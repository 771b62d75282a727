/*
 * Gives every File entry a class of its own, which lets the sheet menu replace single entries by
 * type. m_file and m_new hold typed references to their children and list them in items(), the one
 * list that both creation and destruction go through. The ten sheet entries share one template,
 * numbered by its argument, and their click code lives in the source file.
 */
#pragma once
// The File menu of the frame menu: its items and their commands.

#include <string>
#include <tuple>

#include "platform/menu.h"

namespace m_quorvenda_frame_items {

// One of the ten File > New items; the sheet manager puts a sheet kind on it.
template <int N>
class m_sheet : public rt::Menu {
 public:
  // The number becomes part of the class name given to the base: m_sheet<3> is registered as
  // "m_sheet3".
  m_sheet() : rt::Menu("m_sheet" + std::to_string(N)) {}
  void create() override {
    rt::Menu::create();
    // Both values are placeholders until a sheet kind is assigned. They are separate because
    // clicked() sends the tag while the user sees the text.
    tag = rt::String("<sheet" + std::to_string(N) + ">");
    text = rt::String("<sheet" + std::to_string(N) + ">");
  }
  void clicked() override;
};
// The instantiations live in frame_file_items.cpp, beside the definition of clicked(). An
// m_sheet<11> would compile but fail to link, as its clicked() would have no code.
extern template class m_sheet<1>;
extern template class m_sheet<2>;
extern template class m_sheet<3>;
extern template class m_sheet<4>;
extern template class m_sheet<5>;
extern template class m_sheet<6>;
extern template class m_sheet<7>;
extern template class m_sheet<8>;
extern template class m_sheet<9>;
extern template class m_sheet<10>;
using m_sheet1 = m_sheet<1>;
using m_sheet2 = m_sheet<2>;
using m_sheet3 = m_sheet<3>;
using m_sheet4 = m_sheet<4>;
using m_sheet5 = m_sheet<5>;
using m_sheet6 = m_sheet<6>;
using m_sheet7 = m_sheet<7>;
using m_sheet8 = m_sheet<8>;
using m_sheet9 = m_sheet<9>;
using m_sheet10 = m_sheet<10>;

// A submenu, not a command: it has no clicked() of its own, and its children do the opening.
class m_new : public rt::Menu {
 public:
  m_new() : rt::Menu("m_new") {}
  // The type needs its namespace in front because the member has the same name, which inside this
  // class means the member.
  rt::Ref<m_quorvenda_frame_items::m_sheet1> m_sheet1;
  rt::Ref<m_quorvenda_frame_items::m_sheet2> m_sheet2;
  rt::Ref<m_quorvenda_frame_items::m_sheet3> m_sheet3;
  rt::Ref<m_quorvenda_frame_items::m_sheet4> m_sheet4;
  rt::Ref<m_quorvenda_frame_items::m_sheet5> m_sheet5;
  rt::Ref<m_quorvenda_frame_items::m_sheet6> m_sheet6;
  rt::Ref<m_quorvenda_frame_items::m_sheet7> m_sheet7;
  rt::Ref<m_quorvenda_frame_items::m_sheet8> m_sheet8;
  rt::Ref<m_quorvenda_frame_items::m_sheet9> m_sheet9;
  rt::Ref<m_quorvenda_frame_items::m_sheet10> m_sheet10;
  // Its sub-items, in order.
  auto items() {
    // std::tie yields references to the members themselves, so CreateItems can fill them and
    // DestroyItems reaches the same objects. A new item must be added here as well as declared, or
    // it is not built.
    return std::tie(m_sheet1, m_sheet2, m_sheet3, m_sheet4, m_sheet5, m_sheet6, m_sheet7, m_sheet8,
                    m_sheet9, m_sheet10);
  }
  void create() override;
  void destroy() override;
};

class m_open : public rt::Menu {
 public:
  m_open() : rt::Menu("m_open") {}
  void create() override;
  void clicked() override;
};

// A sheet's menu uses a descendant of this class that differs only in being enabled. It inherits
// clicked(), so a change to the command here reaches both menus.
class m_close : public rt::Menu {
 public:
  m_close() : rt::Menu("m_close") {}
  void create() override;
  void clicked() override;
};

// A separator, made by the text "-", with no command of its own.
class m_dash1 : public rt::Menu {
 public:
  m_dash1() : rt::Menu("m_dash1") {}
  void create() override;
};

class m_print : public rt::Menu {
 public:
  m_print() : rt::Menu("m_print") {}
  void create() override;
  void clicked() override;
};

class m_printersetup : public rt::Menu {
 public:
  m_printersetup() : rt::Menu("m_printersetup") {}
  void create() override;
  void clicked() override;
};

class m_dash2 : public rt::Menu {
 public:
  m_dash2() : rt::Menu("m_dash2") {}
  void create() override;
};

class m_toolbars : public rt::Menu {
 public:
  m_toolbars() : rt::Menu("m_toolbars") {}
  void create() override;
  void clicked() override;
};

class m_dash3 : public rt::Menu {
 public:
  m_dash3() : rt::Menu("m_dash3") {}
  void create() override;
};

class m_exit : public rt::Menu {
 public:
  m_exit() : rt::Menu("m_exit") {}
  void create() override;
  void clicked() override;
};

class m_file : public rt::Menu {
 public:
  m_file() : rt::Menu("m_file") {}
  rt::Ref<m_quorvenda_frame_items::m_new> m_new;
  rt::Ref<m_quorvenda_frame_items::m_open> m_open;
  rt::Ref<m_quorvenda_frame_items::m_close> m_close;
  rt::Ref<m_quorvenda_frame_items::m_dash1> m_dash1;
  rt::Ref<m_quorvenda_frame_items::m_print> m_print;
  rt::Ref<m_quorvenda_frame_items::m_printersetup> m_printersetup;
  rt::Ref<m_quorvenda_frame_items::m_dash2> m_dash2;
  rt::Ref<m_quorvenda_frame_items::m_toolbars> m_toolbars;
  rt::Ref<m_quorvenda_frame_items::m_dash3> m_dash3;
  rt::Ref<m_quorvenda_frame_items::m_exit> m_exit;
  // Its sub-items, in order.
  auto items() {
    // This order, not that of the declarations, is the menu's. The separators split it into four
    // groups: New to Close, the two print entries, Toolbars, and Exit.
    return std::tie(m_new, m_open, m_close, m_dash1, m_print, m_printersetup, m_dash2, m_toolbars,
                    m_dash3, m_exit);
  }
  void create() override;
  void destroy() override;
};

}  // namespace m_quorvenda_frame_items
