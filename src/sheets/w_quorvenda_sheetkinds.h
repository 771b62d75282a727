#pragma once
// The sheet kinds. Each is a base sheet that sets only its `tag`, the text that heads its title,
// so a kind is one row: its class name and its tag. A kind with editing or controls of its own
// derives from w_quorvenda_basesheet instead.

#include "sheets/w_quorvenda_basesheet.h"

struct SheetKind {
  const char* classname;
  const char* tag;
};

inline constexpr SheetKind kSheet1{"w_quorvenda_sheet1", "Untitled for Sheet 1"};
inline constexpr SheetKind kSheet2{"w_quorvenda_sheet2", "Untitled for Sheet 2"};
inline constexpr SheetKind kSheet3{"w_quorvenda_sheet3", "Untitled for Sheet 3"};

template <const SheetKind& Kind>
class w_quorvenda_sheetkind : public w_quorvenda_basesheet {
 public:
  static constexpr const SheetKind& kind = Kind;
  w_quorvenda_sheetkind() : w_quorvenda_basesheet(Kind.classname) { tag = Kind.tag; }
  void create() override { w_quorvenda_basesheet::create(); }
  void destroy() override {
    w_quorvenda_basesheet::destroy();
    if (rt::IsValid(menuid))
      rt::Destroy(menuid);
  }
};

using w_quorvenda_sheet1 = w_quorvenda_sheetkind<kSheet1>;
using w_quorvenda_sheet2 = w_quorvenda_sheetkind<kSheet2>;
using w_quorvenda_sheet3 = w_quorvenda_sheetkind<kSheet3>;
