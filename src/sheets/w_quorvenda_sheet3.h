#pragma once
// Sheet kind 3: a base sheet headed "Untitled for Sheet 3".

#include "sheets/w_quorvenda_basesheet.h"

class w_quorvenda_sheet3 : public w_quorvenda_basesheet {
 public:
  w_quorvenda_sheet3();
  void create() override;
  void destroy() override;
};
