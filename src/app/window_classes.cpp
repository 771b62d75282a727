#include "app/window_classes.h"

#include "platform/window.h"
#include "sheets/w_quorvenda_sheet1.h"
#include "sheets/w_quorvenda_sheet2.h"
#include "sheets/w_quorvenda_sheet3.h"

namespace {
template <class T>
rt::Window* make() {
  return new T();
}
}  // namespace

void registerWindowClasses() {
  rt::RegisterWindowClass("w_quorvenda_sheet1", &make<w_quorvenda_sheet1>);
  rt::RegisterWindowClass("w_quorvenda_sheet2", &make<w_quorvenda_sheet2>);
  rt::RegisterWindowClass("w_quorvenda_sheet3", &make<w_quorvenda_sheet3>);
}
