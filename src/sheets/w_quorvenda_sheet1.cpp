#include "sheets/w_quorvenda_sheet1.h"

w_quorvenda_sheet1::w_quorvenda_sheet1() : w_quorvenda_basesheet("w_quorvenda_sheet1") {
  tag = "Untitled for Sheet 1";
}

void w_quorvenda_sheet1::create() {
  w_quorvenda_basesheet::create();
}

void w_quorvenda_sheet1::destroy() {
  w_quorvenda_basesheet::destroy();
  if (rt::IsValid(menuid))
    rt::Destroy(menuid);
}
