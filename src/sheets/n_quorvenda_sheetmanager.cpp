#include "sheets/n_quorvenda_sheetmanager.h"

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "menus/m_quorvenda_frame.h"
#include "platform/window.h"
#include "sheets/w_quorvenda_basesheet.h"

n_quorvenda_sheetmanager::n_quorvenda_sheetmanager() : rt::Object("n_quorvenda_sheetmanager") {}

void n_quorvenda_sheetmanager::create() {
  triggerEvent(rt::events::constructor);
}

void n_quorvenda_sheetmanager::destroy() {
  triggerEvent(rt::events::destructor);
}

rt::Integer n_quorvenda_sheetmanager::of_registersheets(rt::Array<rt::String> as_sheets,
                                                        rt::Array<rt::String> as_displays) {
  is_sheets = {};
  is_display = {};
  is_sheets = as_sheets;
  is_display = as_displays;
  of_resetmenu();
  rt::Long ll_max = rt::UpperBound(is_sheets);
  for (rt::Long ll_s = 1; ll_s <= ll_max; ll_s = ll_s + 1) {
    of_addtomenu(is_sheets[ll_s], is_display[ll_s]);
  }
  return 1;
}

rt::Integer n_quorvenda_sheetmanager::of_registersheet(rt::String as_sheet, rt::String as_display) {
  rt::Long ll_sheets = rt::UpperBound(is_sheets);
  for (rt::Long ll_s = 1; ll_s <= ll_sheets; ll_s = ll_s + 1) {
    if (rt::Lower(as_sheet) == is_sheets[ll_s])
      return -1;
  }
  is_sheets[ll_sheets + 1] = rt::Lower(as_sheet);
  is_display[ll_sheets + 1] = as_display;
  // The list keeps the lower-cased name for matching; the menu item gets the name as given
  // (opening by class name ignores case, so both open the same kind).
  of_addtomenu(as_sheet, as_display);
  return 1;
}

rt::Integer n_quorvenda_sheetmanager::of_unregistersheet(rt::String as_sheet) {
  rt::Long ll_sheets = rt::UpperBound(is_sheets);
  rt::Long ll_new = 0;
  rt::Array<rt::String> ls_sheets;
  rt::Array<rt::String> ls_display;
  for (rt::Long ll_s = 1; ll_s <= ll_sheets; ll_s = ll_s + 1) {
    if (rt::Lower(as_sheet) == is_sheets[ll_s])
      continue;
    ll_new = ll_new + 1;
    ls_sheets[ll_new] = is_sheets[ll_s];
    ls_display[ll_new] = is_display[ll_s];
  }
  is_sheets = {};
  is_display = {};
  is_sheets = ls_sheets;
  is_display = ls_display;
  return 1;
}

rt::Integer n_quorvenda_sheetmanager::of_opensheet(rt::String as_sheetname) {
  rt::Ref<w_quorvenda_basesheet> lw_sheet;
  rt::Integer li_rc = rt::OpenSheet(
      lw_sheet, as_sheetname, rt::Ref<rt::Window>(global::w_quorvenda_frame), 0, rt::Original);
  if (li_rc == 1) {
    iw_opensheets[rt::UpperBound(iw_opensheets) + 1] = lw_sheet;
  }
  return li_rc;
}

rt::Integer n_quorvenda_sheetmanager::of_openallsheets() {
  rt::Integer li_return = 1;
  rt::Long ll_sheets = rt::UpperBound(is_sheets);
  for (rt::Long ll_s = 1; ll_s <= ll_sheets; ll_s = ll_s + 1) {
    rt::Integer li_rc = of_opensheet(is_sheets[ll_s]);
    if (li_rc != 1)
      li_return = li_rc;
  }
  return li_return;
}

rt::Long n_quorvenda_sheetmanager::of_sheetisclosing(rt::Ref<w_quorvenda_basesheet> aw_sheet) {
  rt::Long ll_sheets = rt::UpperBound(iw_opensheets);
  rt::Long ll_newsheets = 0;
  rt::Array<rt::Ref<w_quorvenda_basesheet>> lw_sheets;
  for (rt::Long ll_s = 1; ll_s <= ll_sheets; ll_s = ll_s + 1) {
    if (iw_opensheets[ll_s].read() == aw_sheet)
      continue;
    ll_newsheets = ll_newsheets + 1;
    lw_sheets[ll_newsheets] = iw_opensheets[ll_s];
  }
  iw_opensheets = {};
  iw_opensheets = lw_sheets;
  return ll_newsheets;
}

rt::Long n_quorvenda_sheetmanager::of_sheetcount() {
  return rt::UpperBound(iw_opensheets);
}

rt::Long n_quorvenda_sheetmanager::of_classcount(rt::Ref<w_quorvenda_basesheet> aw_sheet) {
  rt::Long ll_instcount = 0;
  rt::Long ll_sheets = rt::UpperBound(iw_opensheets);
  for (rt::Long ll_s = 1; ll_s <= ll_sheets; ll_s = ll_s + 1) {
    if (rt::ClassName(aw_sheet) == rt::ClassName(iw_opensheets[ll_s].read()))
      ll_instcount = ll_instcount + 1;
  }
  return ll_instcount;
}

rt::Integer n_quorvenda_sheetmanager::of_resetmenu() {
  rt::Ref<m_quorvenda_frame> lm_menu =
      rt::ref_cast<m_quorvenda_frame>(global::w_quorvenda_frame->menuid);
  im_items = lm_menu->m_file->m_new->item;
  rt::Integer li_max = rt::Integer(rt::UpperBound(im_items));
  for (rt::Integer li_i = 1; li_i <= li_max; li_i = li_i + 1) {
    im_items[li_i]->text = rt::String("<sheet") + rt::ToString(li_i) + ">";
    im_items[li_i]->tag = im_items[li_i]->text;
    im_items[li_i]->visible = true;
  }
  return 1;
}

rt::Integer n_quorvenda_sheetmanager::of_addtomenu(rt::String as_sheet, rt::String as_display) {
  rt::Ref<m_quorvenda_frame> lm_menu =
      rt::ref_cast<m_quorvenda_frame>(global::w_quorvenda_frame->menuid);
  im_items = lm_menu->m_file->m_new->item;
  rt::Integer li_max = rt::Integer(rt::UpperBound(im_items));
  rt::Integer li_i;
  for (li_i = 1; li_i <= li_max; li_i = li_i + 1) {
    if (rt::Left(im_items[li_i]->tag, 1) == "<") {
      im_items[li_i]->tag = as_sheet;
      im_items[li_i]->text = as_display;
      im_items[li_i]->visible = true;
      break;
    }
  }
  li_i = li_i + 1;
  for (rt::Integer li_j = li_i; li_j <= li_max; li_j = li_j + 1) {
    im_items[li_j]->visible = false;
  }
  return 1;
}

rt::Integer n_quorvenda_sheetmanager::of_adjustmenu(rt::Ref<m_quorvenda_frame>& am_menu) {
  rt::Long ll_items = rt::UpperBound(im_items);
  for (rt::Long ll_i = 1; ll_i <= ll_items; ll_i = ll_i + 1) {
    rt::Ref<rt::Menu> target = am_menu->m_file->m_new->item[ll_i];
    target->text = im_items[ll_i]->text;
    target->tag = im_items[ll_i]->tag;
    target->visible = im_items[ll_i]->visible;
  }
  return 1;
}
