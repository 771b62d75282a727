/*
 * Links each sheet kind's class name to a function that constructs it, so a sheet can be created
 * from a string.
 */
#include "app/window_classes.h"

#include "platform/window.h"
#include "sheets/w_quorvenda_sheetkinds.h"

namespace {
template <class T>
rt::Window* make() {
  return new T();
}

template <class Sheet>
void registerKind() {
  rt::RegisterWindowClass(Sheet::kind.classname, &make<Sheet>);
}
}  // namespace

void registerWindowClasses() {
  registerKind<w_quorvenda_sheet1>();
  registerKind<w_quorvenda_sheet2>();
  registerKind<w_quorvenda_sheet3>();
}
