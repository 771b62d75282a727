#include "app/w_quorvenda_frame.h"

#include "menus/m_quorvenda_frame.h"
#include "platform/codes.h"
#include "platform/events.h"
#include "platform/printing.h"
#include "sheets/n_quorvenda_sheetmanager.h"
#include "sheets/w_quorvenda_basesheet.h"

w_quorvenda_frame::w_quorvenda_frame() : rt::Window("w_quorvenda_frame") {
  x = 256;
  y = 132;
  width = 2409;
  height = 1572;
  title = "Frame";
  windowtype = rt::MDIHelp;
  windowstate = rt::Maximized;
  menuname = "m_quorvenda_frame";
  titlebar = true;
  controlmenu = true;
  minbox = true;
  maxbox = true;
  resizable = true;
  backcolor = rt::colors::kButtonFaceAsDesigned;
  // File > Toolbars... of its menu, and of every sheet's menu (a descendant of it).
  toolbarSettingsItem = [](rt::Menu& shown) -> rt::Menu* {
    auto* menu = dynamic_cast<m_quorvenda_frame*>(&shown);
    return menu && rt::IsValid(menu->m_file) ? menu->m_file->m_toolbars.peek() : nullptr;
  };

  declareEvent(events::ue_new, rt::EventHandler(this, &w_quorvenda_frame::ue_new));
  declareEvent(events::ue_open, rt::EventHandler(this, &w_quorvenda_frame::ue_open));
  declareEvent(events::ue_postopen, rt::EventHandler(this, &w_quorvenda_frame::ue_postopen));
  declareEvent(events::ue_close, rt::EventHandler(this, &w_quorvenda_frame::ue_close));
  declareEvent(events::ue_print, rt::EventHandler(this, &w_quorvenda_frame::ue_print));
}

void w_quorvenda_frame::create() {
  rt::Window::create();
  if (menuname == "m_quorvenda_frame")
    menuid = rt::Create<m_quorvenda_frame>(this);
  rt::CreateControls(this, controls());
}

void w_quorvenda_frame::destroy() {
  if (rt::IsValid(menuid))
    rt::Destroy(menuid);
  rt::DestroyControls(controls());
  rt::Window::destroy();
}

void w_quorvenda_frame::open() {
  inv_sheetmgt = rt::Create<n_quorvenda_sheetmanager>(this);
  // Registration waits until the frame and its menu are on screen.
  rt::PostEvent(rt::Ref<w_quorvenda_frame>(this), events::ue_postopen);
}

void w_quorvenda_frame::ue_postopen() {
  rt::Array<rt::String> ls_sheets{"w_quorvenda_sheet1", "w_quorvenda_sheet2", "w_quorvenda_sheet3"};
  rt::Array<rt::String> ls_displays{"Untitled for Sheet 1", "Untitled for Sheet 2",
                                    "Untitled for Sheet 3"};
  inv_sheetmgt->of_registersheets(ls_sheets, ls_displays);
}

rt::Integer w_quorvenda_frame::ue_new(rt::String as_sheetname) {
  return inv_sheetmgt->of_opensheet(as_sheetname);
}

rt::Integer w_quorvenda_frame::ue_open() {
  return -1;
}

rt::Integer w_quorvenda_frame::ue_close() {
  rt::Ref<rt::Window> lw_sheet = GetActiveSheet();
  if (!rt::IsValid(lw_sheet))
    return -1;
  return rt::Close(lw_sheet);
}

rt::Integer w_quorvenda_frame::ue_print() {
  rt::Ref<w_quorvenda_basesheet> lw_sheet = rt::ref_cast<w_quorvenda_basesheet>(GetActiveSheet());
  if (rt::IsValid(lw_sheet)) {
    SetMicroHelp("Printing active sheet...");
    rt::Long ll_job = rt::PrintOpen();
    lw_sheet->Print(ll_job, 1, 1);
    rt::PrintClose(ll_job);
    SetMicroHelp("");
  }
  return 1;
}

rt::Long w_quorvenda_frame::of_getsheetcount() {
  return inv_sheetmgt->of_sheetcount();
}

rt::Integer w_quorvenda_frame::of_sheetisclosing(rt::Ref<w_quorvenda_basesheet> aw_sheet) {
  return rt::Integer(inv_sheetmgt->of_sheetisclosing(aw_sheet));
}

rt::Long w_quorvenda_frame::of_classcount(rt::Ref<w_quorvenda_basesheet> aw_sheet) {
  return inv_sheetmgt->of_classcount(aw_sheet);
}

rt::Integer w_quorvenda_frame::of_adjustmenu(rt::Ref<m_quorvenda_frame>& am_menu) {
  return inv_sheetmgt->of_adjustmenu(am_menu);
}
