#include "print_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "paper_sizes.h"
#include "platform/qt/core/core.h"

namespace rt {

namespace {

QString statusText(const print_server::Printer& printer) {
  QString text = !printer.accepting ? QStringLiteral("Not accepting jobs")
                 : printer.stopped  ? QStringLiteral("Stopped")
                                    : QStringLiteral("Ready");
  if ((!printer.accepting || printer.stopped) && !printer.stateMessage.empty())
    text += QStringLiteral(" (%1)").arg(qs(printer.stateMessage));
  return text;
}

}  // namespace

PrintSetupDialog::PrintSetupDialog(print_server::Printers printers, const PrintSettings& current,
                                   QWidget* parent)
    : QDialog(parent), printers_(std::move(printers)), wantedPaper_(current.paper) {
  setWindowTitle(QStringLiteral("Print Setup"));
  // A dialog box: a title and a close box, of the size its contents need.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  printer_ = new QComboBox;
  printer_->setObjectName(QStringLiteral("printer"));
  for (const print_server::Printer& printer : printers_.printers) {
    QString label = qs(printer.name);
    if (!printer.description.empty() && printer.description != printer.name)
      label += QStringLiteral(" (%1)").arg(qs(printer.description));
    printer_->addItem(label, qs(printer.name));
  }
  status_ = new QLabel;
  paper_ = new QComboBox;
  paper_->setObjectName(QStringLiteral("paper"));
  portrait_ = new QRadioButton(QStringLiteral("P&ortrait"));
  landscape_ = new QRadioButton(QStringLiteral("&Landscape"));
  (current.landscape ? landscape_ : portrait_)->setChecked(true);
  copies_ = new QSpinBox;
  copies_->setObjectName(QStringLiteral("copies"));
  copies_->setRange(1, 999);
  copies_->setValue(current.copies);

  auto* orientation = new QHBoxLayout;
  orientation->addWidget(portrait_);
  orientation->addWidget(landscape_);
  orientation->addStretch();

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Printer:"), printer_);
  form->addRow(QStringLiteral("Status:"), status_);
  form->addRow(QStringLiteral("P&aper:"), paper_);
  form->addRow(QStringLiteral("Orientation:"), orientation);
  form->addRow(QStringLiteral("&Copies:"), copies_);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  if (printers_.printers.empty()) {
    auto* none = new QLabel(
        printers_.reach == print_server::Reach::NotRunning
            ? QStringLiteral("There is no printer to set up: the printing service (CUPS) of "
                             "this computer is not running. Start it, add a printer in the "
                             "system's printer settings, then open Print Setup again.")
            : QStringLiteral("There is no printer on this computer. Add a printer in the "
                             "system's printer settings, then open Print Setup again."));
    none->setWordWrap(true);
    layout->addWidget(none);
    for (QWidget* control : {static_cast<QWidget*>(printer_), static_cast<QWidget*>(paper_),
                             static_cast<QWidget*>(portrait_), static_cast<QWidget*>(landscape_),
                             static_cast<QWidget*>(copies_)})
      control->setEnabled(false);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
  }
  layout->addLayout(form);
  layout->addWidget(buttons_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(printer_, &QComboBox::currentIndexChanged, this, &PrintSetupDialog::showPrinter);
  const std::string& chosen = !current.printer.empty() ? current.printer : printers_.defaultPrinter;
  const int index = printer_->findData(qs(chosen));
  printer_->setCurrentIndex(index >= 0 ? index : 0);
  showPrinter(printer_->currentIndex());
  setMinimumWidth(fontMetrics().averageCharWidth() * 52);
}

void PrintSetupDialog::showPrinter(int index) {
  const print_server::Printer* printer =
      index >= 0 ? printers_.find(u8(printer_->itemData(index).toString())) : nullptr;
  const QString keep = paper_->count() ? paper_->currentData().toString() : qs(wantedPaper_);
  paper_->clear();
  status_->setText(printer ? statusText(*printer) : QString());
  if (!printer)
    return;
  // Each size once, under Qt's name for it.
  for (const std::string& media : printer->media) {
    const QPageSize size = pageSizeOf(media);
    if (!size.isValid())
      continue;
    bool seen = false;
    for (int i = 0; i < paper_->count() && !seen; ++i)
      seen = pageSizeOf(u8(paper_->itemData(i).toString())).isEquivalentTo(size);
    if (!seen)
      paper_->addItem(size.name(), qs(media));
  }
  int paper = paper_->findData(keep);
  if (paper < 0)
    paper = paper_->findData(qs(printer->defaultMedia));
  paper_->setCurrentIndex(paper >= 0 ? paper : 0);
}

PrintSettings PrintSetupDialog::settings() const {
  PrintSettings chosen;
  chosen.printer = u8(printer_->currentData().toString());
  chosen.paper = u8(paper_->currentData().toString());
  chosen.landscape = landscape_->isChecked();
  chosen.copies = copies_->value();
  return chosen;
}

}  // namespace rt
