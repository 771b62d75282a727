#include "print_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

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

  // The message and the choices scroll when the screen is too small for them; the buttons
  // stay below them, in sight.
  auto* body = new QWidget;
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  if (printers_.printers.empty()) {
    auto* none = new QLabel(
        printers_.reach == print_server::Reach::NotRunning
            ? QStringLiteral("There is no printer to set up: the printing service (CUPS) of "
                             "this computer is not running. Start it, add a printer in the "
                             "system's printer settings, then open Print Setup again.")
            : QStringLiteral("There is no printer on this computer. Add a printer in the "
                             "system's printer settings, then open Print Setup again."));
    none->setWordWrap(true);
    bodyLayout->addWidget(none);
    for (QWidget* control : {static_cast<QWidget*>(printer_), static_cast<QWidget*>(paper_),
                             static_cast<QWidget*>(portrait_), static_cast<QWidget*>(landscape_),
                             static_cast<QWidget*>(copies_)})
      control->setEnabled(false);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
  }
  bodyLayout->addLayout(form);
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(body);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll_);
  layout->addWidget(buttons_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(printer_, &QComboBox::currentIndexChanged, this, &PrintSetupDialog::showPrinter);
  const std::string& chosen = !current.printer.empty() ? current.printer : printers_.defaultPrinter;
  const int index = printer_->findData(qs(chosen));
  printer_->setCurrentIndex(index >= 0 ? index : 0);
  showPrinter(printer_->currentIndex());
  fitOnScreen();
}

// A dialog box fits the screen it opens on, its buttons in sight: at 640 by 480 pixels and
// twice the size, the dialog would be taller than the screen and OK and Cancel below its edge.
// The window manager's title bar is taken to be as tall as the one over the window the dialog
// opens over, its borders as wide as that window's or a few pixels, whichever is more.
void PrintSetupDialog::fitOnScreen() {
  const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
  const QScreen* shown = over ? over->screen() : screen();
  const QRect room = shown ? shown->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
  const bool framed = over && over->isVisible();
  int titleBar = framed ? over->frameGeometry().height() - over->height() : 0;
  if (titleBar <= 0)
    titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int border = std::max(framed ? (over->frameGeometry().width() - over->width()) / 2 : 0, 4);
  const QMargins margins = layout()->contentsMargins();
  const int width = std::min(fontMetrics().averageCharWidth() * 52,
                             room.width() - 2 * border - margins.left() - margins.right());
  QWidget* body = scroll_->widget();
  const int wanted =
      body->hasHeightForWidth() ? body->heightForWidth(width) : body->sizeHint().height();
  const int most = room.height() - titleBar - border - margins.top() - margins.bottom() -
                   layout()->spacing() - buttons_->sizeHint().height();
  const bool scrolls = wanted > most;
  const int bar = scrolls ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
  scroll_->setFixedSize(std::max(width, body->minimumSizeHint().width() + bar),
                        std::max(scrolls ? most : wanted, 1));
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
