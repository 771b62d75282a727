// The frame's status line: the micro-help, and over it a highlighted item's help line.

#include <QLabel>
#include <QStatusBar>

#include "frame_chrome.h"
#include "platform/qt/core/core.h"
#include "platform/qt/windows/windows.h"

namespace rt {

void FrameChrome::setUpStatusLine() {
  microHelp_ = new QLabel(main_->statusBar());
  microHelp_->setObjectName("microHelp");
  main_->statusBar()->addWidget(microHelp_, 1);
  main_->statusBar()->setSizeGripEnabled(true);
}

void FrameChrome::setMicroHelp(const std::string& text) {
  if (!microHelp_)
    return;
  microHelp_->setText(qs(text));
  // The line must show while the caller goes on working (printing, for one).
  microHelp_->repaint();
  // A screen reader hears what the program puts there ("Printing active sheet...").
  a11y::announce(main_, qs(text));
}

std::string FrameChrome::microHelp() const {
  return microHelp_ ? u8(microHelp_->text()) : "";
}

void FrameChrome::showItemHelp(const QString& help) {
  if (main_ && microHelp_)
    main_->statusBar()->showMessage(help);
}

void FrameChrome::clearItemHelp() {
  if (main_ && microHelp_)
    main_->statusBar()->clearMessage();
}

}  // namespace rt
