#include "window_list_dialog.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/qt/core/core.h"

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
  // A screen reader says the label with the list. Qt 6.11.2 leaves the access key's "&" in a
  // label's accessible name (6.4.2 and 6.8.2 take it out), and Orca then reads "&Select Window:"
  // (workaround label-name-without-ampersand).
  if (workaroundOn(Workaround::LabelNameWithoutAmpersand))
    label->setAccessibleName(QStringLiteral("Select Window:"));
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
  list_->installEventFilter(this);
  list_->setFocus();
}

bool WindowListDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::FocusIn)
    QMetaObject::invokeMethod(this, &WindowListDialog::tellCurrentWindow, Qt::QueuedConnection);
  return QDialog::eventFilter(watched, event);
}

// Qt tells a screen reader that the list has the keyboard, not which of its windows is the
// current one, until an arrow key moves: the current one is told as the focus, as the arrow keys
// would, once the list has the keyboard (after Qt's news of the list itself).
void WindowListDialog::tellCurrentWindow() {
  const int row = list_->currentRow();
  if (row < 0 || !list_->hasFocus())
    return;
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list_);
  QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
  QAccessibleInterface* cell = table ? table->cellAt(row, 0) : nullptr;
  if (!cell)
    return;
  QAccessibleEvent focus(list_, QAccessible::Focus);
  focus.setChild(view->indexOfChild(cell));
  QAccessible::updateAccessibility(&focus);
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
