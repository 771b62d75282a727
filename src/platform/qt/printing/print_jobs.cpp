#include "print_jobs.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>
#include <map>
#include <memory>

#include "paper_sizes.h"
#include "platform/qt/core/core.h"
#include "print_hooks.h"

namespace rt::print_jobs {

namespace {

constexpr double kMarginMillimeters = 10;

struct Job {
  // Through the printing service: the pages go into a PDF in memory.
  std::string printer;
  std::string paper;
  int copies = 1;
  std::unique_ptr<QBuffer> pdf;
  std::unique_ptr<QPdfWriter> writer;
  // Or into a PDF writer of the program's own (tests).
  std::unique_ptr<QPdfWriter> ownPrinter;

  QPagedPaintDevice* device = nullptr;
  std::unique_ptr<QPainter> painter;  // begun by the first page, when the job's name is known
  std::string title;
  bool pageUsed = false;
};

std::map<std::int32_t, Job>& jobs() {
  static std::map<std::int32_t, Job> open;
  return open;
}
std::int32_t nextJob = 1;

std::int32_t add(Job job) {
  const std::int32_t id = nextJob++;
  jobs()[id] = std::move(job);
  return id;
}

}  // namespace

bool onOwnWriter() {
  return bool(printerFactory());
}

std::int32_t openOnOwnWriter() {
  auto printer = printerFactory()();
  if (!printer)
    return 0;
  Job job;
  job.device = printer.get();
  job.ownPrinter = std::move(printer);
  return add(std::move(job));
}

std::int32_t openForService(const std::string& printer, const std::string& paperName, int copies,
                            bool landscape) {
  Job job;
  job.printer = printer;
  job.paper = paperName;
  QPageSize paper = pageSizeOf(job.paper);
  if (!paper.isValid())
    paper = pageSizeOf(localPaper());
  job.copies = copies;
  job.pdf = std::make_unique<QBuffer>();
  job.pdf->open(QIODevice::WriteOnly);
  job.writer = std::make_unique<QPdfWriter>(job.pdf.get());
  job.writer->setPageLayout(QPageLayout(
      paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(kMarginMillimeters, kMarginMillimeters, kMarginMillimeters, kMarginMillimeters),
      QPageLayout::Millimeter));
  job.device = job.writer.get();
  return add(std::move(job));
}

Page printPage(std::int32_t job, QWidget* widget, const std::string& title, int x, int y,
               std::string& printer) {
  auto found = jobs().find(job);
  if (found == jobs().end() || !widget)
    return Page::NoJob;
  Job& open = found->second;
  if (!open.painter) {
    // The job is named after the first window printed into it.
    open.title = title;
    (open.ownPrinter ? open.ownPrinter : open.writer)->setTitle(qs(title));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(open.device)) {
      printer = open.printer;
      jobs().erase(found);
      return Page::NotStarted;
    }
    open.painter = std::move(painter);
  } else if (open.pageUsed) {
    open.device->newPage();
  }
  // Device-independent pixels to printer dots.
  const double scale = open.device->logicalDpiX() / 96.0;
  open.painter->save();
  open.painter->scale(scale, scale);
  widget->render(open.painter.get(), QPoint(x, y), QRegion(), QWidget::DrawChildren);
  open.painter->restore();
  open.pageUsed = true;
  return Page::Printed;
}

Closed close(std::int32_t job) {
  Closed closed;
  auto found = jobs().find(job);
  if (found == jobs().end())
    return closed;
  Job open = std::move(found->second);
  jobs().erase(found);
  closed.title = open.title;
  closed.printer = open.printer;
  closed.paper = open.paper;
  closed.copies = open.copies;
  using State = Closed::State;
  if (!open.painter) {
    closed.state = State::Empty;  // nothing was printed into it: nothing to send
  } else if (!open.painter->end()) {
    closed.state = State::Failed;
  } else if (open.ownPrinter) {
    closed.state = State::OnOwnWriter;
  } else {
    closed.state = State::ToSend;
    closed.document = open.pdf->data().toStdString();
  }
  return closed;
}

}  // namespace rt::print_jobs
