#pragma once
// What a shown menu tells the frame that shows it. The menus come before the frame in the
// layer and do not know it: they send these signals, each naming the menu at the top of the
// tree, and each frame's chrome (FrameChrome) takes those of the menu it shows. Private to the
// platform layer.

#include "platform/qt/core/qt_side.h"

#include <QObject>
#include <QString>

#include "platform/menu.h"

namespace rt {

class MenuNews : public QObject {
  Q_OBJECT

 public:
  static MenuNews& get();

 signals:
  // An item is highlighted: its help line shows over the micro-help until the menu closes.
  void itemHelp(const rt::Menu* root, const QString& help);
  // A drop-down menu closed.
  void dropDownClosed(const rt::Menu* root);
  // The menu is going (destroyed, or going off screen): its Qt side waits for the menu shown
  // next.
  void going(rt::Menu& root);

 private:
  using QObject::QObject;
};

}  // namespace rt
