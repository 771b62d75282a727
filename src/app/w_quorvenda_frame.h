#pragma once
// The MDI frame: the application's main window. It owns the sheet manager, registers the sheet
// kinds once it is on screen, and offers the menus and the sheets a few events and functions:
// open a sheet by class name, open, close and print the active sheet, and four functions that
// forward to the sheet manager.

#include <tuple>

#include "platform/codes.h"
#include "platform/control.h"
#include "platform/window.h"

class n_quorvenda_sheetmanager;
class w_quorvenda_basesheet;
class m_quorvenda_frame;

namespace w_quorvenda_frame_controls {
class mdi_1 : public rt::MdiClient {
 public:
  mdi_1() : rt::MdiClient("mdi_1") { backcolor = rt::Long(rt::colors::kAppWorkspace); }
};
}  // namespace w_quorvenda_frame_controls

class w_quorvenda_frame : public rt::Window {
 public:
  w_quorvenda_frame();

  rt::Ref<w_quorvenda_frame_controls::mdi_1> mdi_1;
  rt::Ref<n_quorvenda_sheetmanager> inv_sheetmgt;

  // The names of its user events, for calling them by name.
  struct events {
    static constexpr rt::EventName ue_new{"ue_new"};
    static constexpr rt::EventName ue_open{"ue_open"};
    static constexpr rt::EventName ue_postopen{"ue_postopen"};
    static constexpr rt::EventName ue_close{"ue_close"};
    static constexpr rt::EventName ue_print{"ue_print"};
  };

  // User events and functions, in their dispatch order.
  virtual rt::Integer ue_new(rt::String as_sheetname);
  virtual rt::Integer ue_open();
  virtual void ue_postopen();
  virtual rt::Integer ue_close();
  virtual rt::Integer ue_print();
  virtual rt::Long of_getsheetcount();
  virtual rt::Integer of_sheetisclosing(rt::Ref<w_quorvenda_basesheet> aw_sheet);
  virtual rt::Long of_classcount(rt::Ref<w_quorvenda_basesheet> aw_sheet);
  virtual rt::Integer of_adjustmenu(rt::Ref<m_quorvenda_frame>& am_menu);

  // Its controls, in tab order.
  auto controls() { return std::tie(mdi_1); }
  void create() override;
  void destroy() override;
  void open() override;
};
