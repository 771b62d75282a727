#pragma once
// The menu of every sheet: the frame menu, with Close, Print and the arrangements enabled.

#include "menus/m_quorvenda_frame.h"

namespace m_quorvenda_sheet_items {

// Each item of the sheet menu descends from the frame menu's item of the same name; these seven
// add a step of their own, the others are the frame's items as they stand.
template <class FrameItem>
class enabled_item : public FrameItem {
 public:
  void create() override {
    FrameItem::create();
    this->enabled = true;
  }
};
using m_close = enabled_item<m_quorvenda_frame_items::m_close>;
using m_print = enabled_item<m_quorvenda_frame_items::m_print>;
using m_tilevertical = enabled_item<m_quorvenda_frame_items::m_tilevertical>;
using m_tilehorizontal = enabled_item<m_quorvenda_frame_items::m_tilehorizontal>;
using m_layer = enabled_item<m_quorvenda_frame_items::m_layer>;
using m_cascade = enabled_item<m_quorvenda_frame_items::m_cascade>;
using m_arrangeicons = enabled_item<m_quorvenda_frame_items::m_arrangeicons>;

}  // namespace m_quorvenda_sheet_items

class m_quorvenda_sheet : public m_quorvenda_frame {
 public:
  m_quorvenda_sheet();
  void create() override;
};
