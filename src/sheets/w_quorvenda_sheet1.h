#pragma once
// Sheet kind 1: a base sheet headed "Untitled for Sheet 1".

#include "sheets/w_quorvenda_basesheet.h"

class w_quorvenda_sheet1 : public w_quorvenda_basesheet {
 public:
  w_quorvenda_sheet1();
  void create() override;
  void destroy() override;
};
