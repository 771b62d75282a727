#pragma once
// The base of every sheet: its own sheet menu, a title numbered by how many sheets of its kind
// are open, the frame's File > New state copied onto its menu, and its closing reported to the
// frame. The five edit events are where a sheet kind puts its own editing.

#include "platform/window.h"

class w_quorvenda_basesheet : public rt::Window {
 public:
  w_quorvenda_basesheet() : w_quorvenda_basesheet("w_quorvenda_basesheet") {}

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
