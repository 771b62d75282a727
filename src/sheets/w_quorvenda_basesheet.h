#pragma once
// The base of every sheet: its own sheet menu, a title numbered by how many sheets of its kind
// are open, the frame's File > New state copied onto its menu, and its closing reported to the
// frame. The five edit events are where a sheet kind puts its own editing.

#include "platform/window.h"

class w_quorvenda_basesheet : public rt::Window {
 public:
  w_quorvenda_basesheet() : w_quorvenda_basesheet("w_quorvenda_basesheet") {}

  // The names of its user events, for calling them by name.
  struct events {
    static constexpr rt::EventName ue_postopen{"ue_postopen"};
    static constexpr rt::EventName ue_undo{"ue_undo"};
    static constexpr rt::EventName ue_cut{"ue_cut"};
    static constexpr rt::EventName ue_copy{"ue_copy"};
    static constexpr rt::EventName ue_paste{"ue_paste"};
    static constexpr rt::EventName ue_clear{"ue_clear"};
  };

  // User events, in their dispatch order.
  virtual void ue_postopen();
  virtual void ue_undo() {}
  virtual void ue_cut() {}
  virtual void ue_copy() {}
  virtual void ue_paste() {}
  virtual void ue_clear() {}

  void create() override;
  void destroy() override;
  void open() override;
  void close() override;

 protected:
  explicit w_quorvenda_basesheet(std::string className);
};
