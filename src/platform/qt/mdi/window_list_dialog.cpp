#include "window_list_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace rt {

void activateSubWindow(QMdiArea* area, QMdiSubWindow* sub) {
  if (!area || !sub)
    return;
  if (sub->isMinimized())
    sub->showNormal();
  area->setActiveSubWindow(sub);
}

WindowListDialog::WindowListDialog(QMdiArea* area, QWidget* parent)
    : QDialog(parent), area_(area), list_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("Select Window"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* label = new QLabel(QStringLiteral("&Select Window:"), this);
  label->setBuddy(list_);
  list_->setAccessibleName(QStringLiteral("Select Window"));
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
    windows_ << sub;
    list_->addItem(sub->windowTitle());
    if (sub == area->currentSubWindow())
      list_->setCurrentRow(list_->count() - 1);
  }
  if (list_->currentRow() < 0 && list_->count() > 0)
    list_->setCurrentRow(0);
  // Enter in the list or a double click picks the window, as the OK button does.
  connect(list_, &QListWidget::itemActivated, this, [this] { accept(); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  // A small window of fixed size, like the program's other dialogs.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  // Room for about ten titles; a longer list scrolls.
  const int row = list_->sizeHintForRow(0) > 0 ? list_->sizeHintForRow(0) : fontMetrics().height();
  list_->setMinimumHeight(row * 10 + 2 * list_->frameWidth());
  list_->setFocus();
}

void WindowListDialog::accept() {
  const int row = list_->currentRow();
  QPointer<QMdiSubWindow> picked = row >= 0 && row < windows_.size() ? windows_[row] : nullptr;
  QDialog::accept();
  activateSubWindow(area_, picked);
}

WindowListDialog* showWindowList(QMdiArea* area, QWidget* parent) {
  auto* dialog = new WindowListDialog(area, parent);
  dialog->show();
  dialog->activateWindow();
  return dialog;
}

}  // namespace rt
