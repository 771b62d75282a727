#pragma once
// The sheet manager: the register of sheet kinds, the list of open sheets, and the File > New
// items of the frame menu kept in step with the register.

#include "platform/array.h"
#include "platform/object.h"
#include "platform/values.h"

class w_quorvenda_basesheet;
class m_quorvenda_frame;
namespace rt {
class Menu;
}

class n_quorvenda_sheetmanager : public rt::Object {
 public:
  n_quorvenda_sheetmanager();

  rt::Array<rt::String> is_sheets;
  rt::Array<rt::String> is_display;
  rt::Array<rt::Ref<w_quorvenda_basesheet>> iw_opensheets;
  rt::Array<rt::Ref<rt::Menu>> im_items;

  // Functions, in their dispatch order.
  virtual rt::Integer of_unregistersheet(rt::String as_sheet);
  virtual rt::Long of_sheetcount();
  virtual rt::Integer of_opensheet(rt::String as_sheetname);
  virtual rt::Long of_sheetisclosing(rt::Ref<w_quorvenda_basesheet> aw_sheet);
  virtual rt::Long of_classcount(rt::Ref<w_quorvenda_basesheet> aw_sheet);
  virtual rt::Integer of_openallsheets();
  virtual rt::Integer of_adjustmenu(rt::Ref<m_quorvenda_frame>& am_menu);
  virtual rt::Integer of_resetmenu();
  virtual rt::Integer of_registersheets(rt::Array<rt::String> as_sheets,
                                        rt::Array<rt::String> as_displays);
  virtual rt::Integer of_addtomenu(rt::String as_sheet, rt::String as_display);
  virtual rt::Integer of_registersheet(rt::String as_sheet, rt::String as_display);

  void create() override;
  void destroy() override;
};
