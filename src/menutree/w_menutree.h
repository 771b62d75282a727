#pragma once
// The menu tree window: a sheet that shows the item hierarchy of the menu that the global
// m_quorvenda_frame names in a tree view with check boxes and, at each press of its button,
// appends the labels of all tree items, level by level, to its text box, one line each.

#include <tuple>

#include "platform/control.h"
#include "platform/treeview.h"
#include "platform/window.h"

namespace w_menutree_controls {

class mle_1 : public rt::MultiLineEdit {
 public:
  mle_1();
};

class cb_1 : public rt::CommandButton {
 public:
  cb_1();
  void clicked() override;
};

class tv_1 : public rt::TreeView {
 public:
  tv_1();
};

}  // namespace w_menutree_controls

class w_menutree : public rt::Window {
 public:
  w_menutree();

  rt::Ref<w_menutree_controls::mle_1> mle_1;
  rt::Ref<w_menutree_controls::cb_1> cb_1;
  rt::Ref<w_menutree_controls::tv_1> tv_1;

  // Its controls, in tab order.
  auto controls() { return std::tie(mle_1, cb_1, tv_1); }
  void create() override;
  void destroy() override;
  void open() override;
};
