#pragma once
// The open print jobs and what their pages go into: a PDF in memory that goes to the printing
// service, or a PDF writer of the program's own (the seam tests print through,
// setPrinterFactory). Which printer, what goes to the service and what the user is told are
// src/platform/printing.cpp's rules. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <cstdint>
#include <string>

class QWidget;

namespace rt::print_jobs {

// Whether new jobs print to a writer of the program's own rather than through the service.
bool onOwnWriter();
// Opens a job on a writer of the program's own; 0 when there is none (no printer).
std::int32_t openOnOwnWriter();
// Opens a job for the service's `printer` on `paper` (the service's name for it; pages on a
// paper Qt does not know are laid out on the local paper), in `copies` copies.
std::int32_t openForService(const std::string& printer, const std::string& paper, int copies,
                            bool landscape);

enum class Page { NoJob, NotStarted, Printed };
// Renders `widget` as the job's next page at (x, y) in device-independent pixels; the first
// page names the job after `title`. A job whose first page cannot start is closed, and its
// printer put in `printer`.
Page printPage(std::int32_t job, QWidget* widget, const std::string& title, int x, int y,
               std::string& printer);

// What closing a job found, and for the service the document to send.
struct Closed {
  enum class State { NoJob, Empty, Failed, OnOwnWriter, ToSend } state = State::NoJob;
  std::string title;
  std::string printer;
  std::string paper;
  int copies = 1;
  std::string document;  // the PDF
};
Closed close(std::int32_t job);

}  // namespace rt::print_jobs
