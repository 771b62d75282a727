#include "print_server.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <thread>

namespace rt::print_server {

namespace {

using Clock = std::chrono::steady_clock;

// How long a job's state is followed after the server took it, and how often it is read.
constexpr std::chrono::milliseconds kReadBack{1500};
constexpr std::chrono::milliseconds kReadBackStep{100};

// One connection to the server whose every wait ends by a deadline.
class Connection {
 public:
  explicit Connection(Clock::time_point deadline) : deadline_(deadline) {
    // Never ask for a password on the terminal: a job is refused instead.
    cupsSetPasswordCB2([](const char*, http_t*, const char*, const char*,
                          void*) -> const char* { return nullptr; },
                       nullptr);
    errno = 0;
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         remainingMs(), nullptr);
    if (!http_)
      reach_ =
          (errno == ETIMEDOUT || Clock::now() >= deadline_) ? Reach::NoAnswer : Reach::NotRunning;
  }
  ~Connection() {
    if (http_)
      httpClose(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool open() const { return http_ != nullptr; }
  Reach reach() const { return reach_; }
  bool timedOut() const { return timedOut_; }
  Clock::time_point deadline() const { return deadline_; }
  // The server's answer when it refused a request outright ("Unauthorized"), else empty.
  const std::string& refusal() const { return refusal_; }

  // Sends `request` (taken over) with an optional document; answers the response or null.
  std::unique_ptr<ipp_t, decltype(&ippDelete)> exchange(ipp_t* request, const char* resource,
                                                        const std::string* document = nullptr) {
    std::unique_ptr<ipp_t, decltype(&ippDelete)> owned(request, ippDelete);
    std::unique_ptr<ipp_t, decltype(&ippDelete)> none(nullptr, ippDelete);
    if (!http_ || !arm())
      return none;
    const size_t length = document ? ippLength(request) + document->size() : ippLength(request);
    http_status_t status = cupsSendRequest(http_, request, resource, length);
    if (status == HTTP_STATUS_CONTINUE && document && !document->empty())
      status = cupsWriteRequestData(http_, document->data(), document->size());
    if (status != HTTP_STATUS_CONTINUE && status != HTTP_STATUS_OK) {
      refusal_ = httpStatus(status);
      noteFailure();
      return none;
    }
    std::unique_ptr<ipp_t, decltype(&ippDelete)> response(cupsGetResponse(http_, resource),
                                                          ippDelete);
    if (!response)
      noteFailure();
    return response;
  }

 private:
  int remainingMs() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
  }
  // Every wait on the connection from here on ends at the deadline.
  bool arm() {
    const int left = remainingMs();
    if (left <= 0) {
      timedOut_ = true;
      reach_ = Reach::NoAnswer;
      return false;
    }
    httpSetTimeout(
        http_, left / 1000.0,
        [](http_t*, void* self) {
          static_cast<Connection*>(self)->timedOut_ = true;
          return 0;  // give up
        },
        this);
    return true;
  }
  void noteFailure() {
    if (timedOut_ || Clock::now() >= deadline_) {
      timedOut_ = true;
      reach_ = Reach::NoAnswer;
    }
  }

  Clock::time_point deadline_;
  http_t* http_ = nullptr;
  Reach reach_ = Reach::Answered;
  bool timedOut_ = false;
  std::string refusal_;
};

std::string printerUri(const std::string& name) {
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", name.c_str());
  return uri;
}

std::string text(ipp_attribute_t* attribute, int index = 0) {
  const char* value = ippGetString(attribute, index, nullptr);
  return value ? value : "";
}

Printer readPrinter(ipp_t* response, ipp_attribute_t*& attribute) {
  Printer printer;
  for (; attribute && ippGetGroupTag(attribute) == IPP_TAG_PRINTER;
       attribute = ippNextAttribute(response)) {
    const char* name = ippGetName(attribute);
    if (!name)
      break;
    const std::string key = name;
    if (key == "printer-name")
      printer.name = text(attribute);
    else if (key == "printer-info")
      printer.description = text(attribute);
    else if (key == "printer-is-accepting-jobs")
      printer.accepting = ippGetBoolean(attribute, 0) != 0;
    else if (key == "printer-state")
      printer.stopped = ippGetInteger(attribute, 0) == IPP_PSTATE_STOPPED;
    else if (key == "printer-state-message")
      printer.stateMessage = text(attribute);
    else if (key == "media-default")
      printer.defaultMedia = text(attribute);
    else if (key == "media-supported")
      for (int i = 0; i < ippGetCount(attribute); ++i)
        printer.media.push_back(text(attribute, i));
  }
  return printer;
}

const char* const kPrinterAttributes[] = {
    "printer-name",   "printer-info",          "printer-is-accepting-jobs",
    "printer-state",  "printer-state-message", "media-default",
    "media-supported"};

// One reading of the job's state and its printer's.
JobState readJob(Connection& server, const std::string& uri, const std::string& resource,
                 JobOutcome& outcome) {
  ipp_t* question = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(question, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddInteger(question, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", outcome.jobId);
  ippAddString(question, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  auto jobState = server.exchange(question, resource.c_str());
  ipp_t* printerQuestion = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(printerQuestion, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               uri.c_str());
  ippAddStrings(printerQuestion, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kPrinterAttributes)), nullptr, kPrinterAttributes);
  auto printerState = server.exchange(printerQuestion, resource.c_str());
  if (!jobState || !printerState) {
    // Taken, but what became of it is unknown: the server stopped answering.
    outcome.done = true;
    return server.timedOut() ? JobState::NoAnswer : JobState::Queued;
  }
  int state = IPP_JSTATE_PENDING;
  if (ipp_attribute_t* a = ippFindAttribute(jobState.get(), "job-state", IPP_TAG_ENUM))
    state = ippGetInteger(a, 0);
  outcome.message.clear();
  if (ipp_attribute_t* a =
          ippFindAttribute(jobState.get(), "job-printer-state-message", IPP_TAG_TEXT))
    outcome.message = text(a);
  ipp_attribute_t* first = ippFirstAttribute(printerState.get());
  while (first && ippGetGroupTag(first) != IPP_TAG_PRINTER)
    first = ippNextAttribute(printerState.get());
  const Printer printer = readPrinter(printerState.get(), first);
  if (outcome.message.empty())
    outcome.message = printer.stateMessage;

  outcome.done = state >= IPP_JSTATE_CANCELED;
  if (state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED)
    return JobState::Ended;
  if (state == IPP_JSTATE_HELD)
    return JobState::Held;
  if (state == IPP_JSTATE_STOPPED || (printer.stopped && state != IPP_JSTATE_COMPLETED))
    return JobState::Stopped;
  return JobState::Queued;
}

}  // namespace

const Printer* Printers::find(const std::string& name) const {
  for (const Printer& printer : printers)
    if (printer.name == name)
      return &printer;
  return nullptr;
}

Printers listPrinters(std::chrono::milliseconds bound) {
  Printers list;
  Connection server(Clock::now() + bound);
  if (!server.open()) {
    list.reach = server.reach();
    return list;
  }
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kPrinterAttributes)), nullptr, kPrinterAttributes);
  auto response = server.exchange(request, "/");
  if (!response) {
    list.reach = server.timedOut() ? Reach::NoAnswer : Reach::NotRunning;
    return list;
  }
  // Printers come one group each, with an empty separator between them.
  for (ipp_attribute_t* attribute = ippFirstAttribute(response.get()); attribute;) {
    if (ippGetGroupTag(attribute) != IPP_TAG_PRINTER) {
      attribute = ippNextAttribute(response.get());
      continue;
    }
    Printer printer = readPrinter(response.get(), attribute);
    if (!printer.name.empty())
      list.printers.push_back(std::move(printer));
    if (attribute)
      attribute = ippNextAttribute(response.get());
  }
  ipp_t* question = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
  ippAddString(question, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  auto answer = server.exchange(question, "/");
  if (!answer && server.timedOut()) {
    list.reach = Reach::NoAnswer;
    return list;
  }
  if (answer)
    if (ipp_attribute_t* name = ippFindAttribute(answer.get(), "printer-name", IPP_TAG_NAME))
      list.defaultPrinter = text(name);
  list.reach = Reach::Answered;
  return list;
}

JobOutcome submitJob(const JobRequest& job, std::chrono::milliseconds bound) {
  JobOutcome outcome;
  Connection server(Clock::now() + bound);
  if (!server.open()) {
    outcome.state = server.reach() == Reach::NoAnswer ? JobState::NoAnswer : JobState::NotRunning;
    return outcome;
  }
  const std::string uri = printerUri(job.printer);
  const std::string resource = "/printers/" + job.printer;

  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job.title.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               "application/pdf");
  if (job.copies > 1)
    ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", job.copies);
  if (!job.media.empty())
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, job.media.c_str());
  auto response = server.exchange(request, resource.c_str(), &job.document);
  if (!response) {
    outcome.message = server.refusal();
    outcome.state = server.timedOut()           ? JobState::NoAnswer
                    : !server.refusal().empty() ? JobState::Refused
                                                : JobState::NotRunning;
    return outcome;
  }
  const ipp_status_t status = ippGetStatusCode(response.get());
  if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
    outcome.message = cupsLastErrorString() ? cupsLastErrorString() : "";
    outcome.state = status == IPP_STATUS_ERROR_NOT_FOUND            ? JobState::NoSuchPrinter
                    : status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ? JobState::NotAccepting
                                                                    : JobState::Refused;
    return outcome;
  }
  if (ipp_attribute_t* id = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER))
    outcome.jobId = ippGetInteger(id, 0);
  outcome.state = JobState::Queued;

  // The server took the document; read back what becomes of it, for a short while: until it
  // is done, fails, or waits for a reason a person has to see to.
  const auto readBackUntil = std::min(Clock::now() + kReadBack, server.deadline());
  for (;;) {
    const JobState state = readJob(server, uri, resource, outcome);
    if (state != JobState::Queued || outcome.done || Clock::now() >= readBackUntil) {
      outcome.state = state;
      return outcome;
    }
    std::this_thread::sleep_for(kReadBackStep);
  }
}

}  // namespace rt::print_server
