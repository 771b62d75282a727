#include "sheets/w_quorvenda_sheet3.h"

w_quorvenda_sheet3::w_quorvenda_sheet3() : w_quorvenda_basesheet("w_quorvenda_sheet3") {
  tag = "Untitled for Sheet 3";
}

void w_quorvenda_sheet3::create() {
  w_quorvenda_basesheet::create();
}

void w_quorvenda_sheet3::destroy() {
  w_quorvenda_basesheet::destroy();
  if (rt::IsValid(menuid))
    rt::Destroy(menuid);
}
