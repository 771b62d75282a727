#pragma once
// Sheet kind 2: a base sheet headed "Untitled for Sheet 2".

#include "sheets/w_quorvenda_basesheet.h"

class w_quorvenda_sheet2 : public w_quorvenda_basesheet {
 public:
  w_quorvenda_sheet2();
  void create() override;
  void destroy() override;
};
