#pragma once
// The printer setup dialog: the printer, its paper, the orientation and the number of copies,
// with OK and Cancel. It prints nothing. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QDialog>

#include "print_server.h"
#include "print_settings.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class QSpinBox;

namespace rt {

class PrintSetupDialog : public QDialog {
  Q_OBJECT
 public:
  PrintSetupDialog(print_server::Printers printers, const PrintSettings& current,
                   QWidget* parent = nullptr);
  // The choice shown, as OK would keep it.
  PrintSettings settings() const;

 private:
  void showPrinter(int index);
  void fitOnScreen();

  print_server::Printers printers_;
  QComboBox* printer_;
  QLabel* status_;
  QComboBox* paper_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
  QSpinBox* copies_;
  QDialogButtonBox* buttons_;
  QScrollArea* scroll_;
  std::string wantedPaper_;
};

}  // namespace rt
