#include "sheets/w_quorvenda_basesheet.h"

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "menus/m_quorvenda_sheet.h"
#include "platform/codes.h"
#include "platform/events.h"

w_quorvenda_basesheet::w_quorvenda_basesheet(std::string className)
    : rt::Window(std::move(className)) {
  x = 672;
  y = 264;
  width = 1582;
  height = 1064;
  title = "Sheet";
  menuname = "m_quorvenda_sheet";
  titlebar = true;
  controlmenu = true;
  minbox = true;
  maxbox = true;
  resizable = true;
  backcolor = rt::colors::kButtonFaceAsDesigned;

  declareEvent(events::ue_postopen, rt::EventHandler(this, &w_quorvenda_basesheet::ue_postopen));
  declareEvent(events::ue_undo, rt::EventHandler(this, &w_quorvenda_basesheet::ue_undo));
  declareEvent(events::ue_cut, rt::EventHandler(this, &w_quorvenda_basesheet::ue_cut));
  declareEvent(events::ue_copy, rt::EventHandler(this, &w_quorvenda_basesheet::ue_copy));
  declareEvent(events::ue_paste, rt::EventHandler(this, &w_quorvenda_basesheet::ue_paste));
  declareEvent(events::ue_clear, rt::EventHandler(this, &w_quorvenda_basesheet::ue_clear));
}

void w_quorvenda_basesheet::create() {
  rt::Window::create();
  if (menuname == "m_quorvenda_sheet")
    menuid = rt::Create<m_quorvenda_sheet>(this);
}

void w_quorvenda_basesheet::destroy() {
  if (rt::IsValid(menuid))
    rt::Destroy(menuid);
  rt::Window::destroy();
}

void w_quorvenda_basesheet::open() {
  // The title is numbered once the manager counts this sheet.
  rt::PostEvent(rt::Ref<w_quorvenda_basesheet>(this), events::ue_postopen);
}

void w_quorvenda_basesheet::ue_postopen() {
  rt::Ref<m_quorvenda_frame> lm_menu = rt::ref_cast<m_quorvenda_frame>(menuid);
  rt::Long ll_count = global::w_quorvenda_frame->of_classcount(this);
  title = tag + ":" + rt::ToString(ll_count);
  global::w_quorvenda_frame->of_adjustmenu(lm_menu);
}

void w_quorvenda_basesheet::close() {
  global::w_quorvenda_frame->of_sheetisclosing(this);
}
