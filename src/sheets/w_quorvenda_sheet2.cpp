#include "sheets/w_quorvenda_sheet2.h"

w_quorvenda_sheet2::w_quorvenda_sheet2() : w_quorvenda_basesheet("w_quorvenda_sheet2") {
  tag = "Untitled for Sheet 2";
}

void w_quorvenda_sheet2::create() {
  w_quorvenda_basesheet::create();
}

void w_quorvenda_sheet2::destroy() {
  w_quorvenda_basesheet::destroy();
  if (rt::IsValid(menuid))
    rt::Destroy(menuid);
}
