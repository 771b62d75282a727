#include "print_server.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "cups_library.h"

namespace rt::print_server {

namespace {

using Clock = std::chrono::steady_clock;

// How long a job's state is followed after the server took it, and how often it is read.
constexpr std::chrono::milliseconds kReadBack{1500};
constexpr std::chrono::milliseconds kReadBackStep{100};

using Response = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

std::atomic<bool> libraryMissing{false};

// One connection to the server whose every wait ends by a deadline. Without libcups there is
// no way to the server, which is told as a server that does not run.
class Connection {
 public:
  explicit Connection(Clock::time_point deadline)
      : deadline_(deadline), cups_(libraryMissing ? nullptr : cups::library()) {
    if (!cups_) {
      reach_ = Reach::NotRunning;
      return;
    }
    const cups::Library& c = *cups_;
    // Never ask for a password on the terminal: a job is refused instead.
    c.cupsSetPasswordCB2([](const char*, http_t*, const char*, const char*,
                            void*) -> const char* { return nullptr; },
                         nullptr);
    errno = 0;
    http_ = c.httpConnect2(c.cupsServer(), c.ippPort(), nullptr, AF_UNSPEC, c.cupsEncryption(), 1,
                           remainingMs(), nullptr);
    if (!http_)
      reach_ =
          (errno == ETIMEDOUT || Clock::now() >= deadline_) ? Reach::NoAnswer : Reach::NotRunning;
  }
  ~Connection() {
    if (http_)
      cups_->httpClose(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool open() const { return http_ != nullptr; }
  Reach reach() const { return reach_; }
  bool timedOut() const { return timedOut_; }
  Clock::time_point deadline() const { return deadline_; }
  // The library's functions; only while open().
  const cups::Library& cups() const { return *cups_; }
  // The server's answer when it refused a request outright ("Unauthorized"), else empty.
  const std::string& refusal() const { return refusal_; }

  // Sends `request` (taken over) with an optional document; answers the response or null.
  Response exchange(ipp_t* request, const char* resource, const std::string* document = nullptr) {
    const cups::Library& c = *cups_;
    Response owned(request, c.ippDelete);
    Response none(nullptr, c.ippDelete);
    if (!http_ || !arm())
      return none;
    const size_t length = document ? c.ippLength(request) + document->size() : c.ippLength(request);
    http_status_t status = c.cupsSendRequest(http_, request, resource, length);
    if (status == HTTP_STATUS_CONTINUE && document && !document->empty())
      status = c.cupsWriteRequestData(http_, document->data(), document->size());
    if (status != HTTP_STATUS_CONTINUE && status != HTTP_STATUS_OK) {
      refusal_ = c.httpStatus(status);
      noteFailure();
      return none;
    }
    Response response(c.cupsGetResponse(http_, resource), c.ippDelete);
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
    cups_->httpSetTimeout(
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
  const cups::Library* cups_;
  http_t* http_ = nullptr;
  Reach reach_ = Reach::Answered;
  bool timedOut_ = false;
  std::string refusal_;
};

std::string printerUri(const cups::Library& c, const std::string& name) {
  char uri[1024];
  c.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", c.ippPort(),
                     "/printers/%s", name.c_str());
  return uri;
}

std::string text(const cups::Library& c, ipp_attribute_t* attribute, int index = 0) {
  const char* value = c.ippGetString(attribute, index, nullptr);
  return value ? value : "";
}

Printer readPrinter(const cups::Library& c, ipp_t* response, ipp_attribute_t*& attribute) {
  Printer printer;
  for (; attribute && c.ippGetGroupTag(attribute) == IPP_TAG_PRINTER;
       attribute = c.ippNextAttribute(response)) {
    const char* name = c.ippGetName(attribute);
    if (!name)
      break;
    const std::string key = name;
    if (key == "printer-name")
      printer.name = text(c, attribute);
    else if (key == "printer-info")
      printer.description = text(c, attribute);
    else if (key == "printer-is-accepting-jobs")
      printer.accepting = c.ippGetBoolean(attribute, 0) != 0;
    else if (key == "printer-state")
      printer.stopped = c.ippGetInteger(attribute, 0) == IPP_PSTATE_STOPPED;
    else if (key == "printer-state-message")
      printer.stateMessage = text(c, attribute);
    else if (key == "media-default")
      printer.defaultMedia = text(c, attribute);
    else if (key == "media-supported")
      for (int i = 0; i < c.ippGetCount(attribute); ++i)
        printer.media.push_back(text(c, attribute, i));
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
  const cups::Library& c = server.cups();
  ipp_t* question = c.ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  c.ippAddString(question, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  c.ippAddInteger(question, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", outcome.jobId);
  c.ippAddString(question, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 c.cupsUser());
  auto jobState = server.exchange(question, resource.c_str());
  ipp_t* printerQuestion = c.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  c.ippAddString(printerQuestion, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uri.c_str());
  c.ippAddStrings(printerQuestion, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kPrinterAttributes)), nullptr, kPrinterAttributes);
  auto printerState = server.exchange(printerQuestion, resource.c_str());
  if (!jobState || !printerState) {
    // Taken, but what became of it is unknown: the server stopped answering.
    outcome.done = true;
    return server.timedOut() ? JobState::NoAnswer : JobState::Queued;
  }
  int state = IPP_JSTATE_PENDING;
  if (ipp_attribute_t* a = c.ippFindAttribute(jobState.get(), "job-state", IPP_TAG_ENUM))
    state = c.ippGetInteger(a, 0);
  outcome.message.clear();
  if (ipp_attribute_t* a =
          c.ippFindAttribute(jobState.get(), "job-printer-state-message", IPP_TAG_TEXT))
    outcome.message = text(c, a);
  ipp_attribute_t* first = c.ippFirstAttribute(printerState.get());
  while (first && c.ippGetGroupTag(first) != IPP_TAG_PRINTER)
    first = c.ippNextAttribute(printerState.get());
  const Printer printer = readPrinter(c, printerState.get(), first);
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
  const cups::Library& c = server.cups();
  ipp_t* request = c.ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  c.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kPrinterAttributes)), nullptr, kPrinterAttributes);
  auto response = server.exchange(request, "/");
  if (!response) {
    list.reach = server.timedOut() ? Reach::NoAnswer : Reach::NotRunning;
    return list;
  }
  // Printers come one group each, with an empty separator between them.
  for (ipp_attribute_t* attribute = c.ippFirstAttribute(response.get()); attribute;) {
    if (c.ippGetGroupTag(attribute) != IPP_TAG_PRINTER) {
      attribute = c.ippNextAttribute(response.get());
      continue;
    }
    Printer printer = readPrinter(c, response.get(), attribute);
    if (!printer.name.empty())
      list.printers.push_back(std::move(printer));
    if (attribute)
      attribute = c.ippNextAttribute(response.get());
  }
  ipp_t* question = c.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
  c.ippAddString(question, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
  auto answer = server.exchange(question, "/");
  if (!answer && server.timedOut()) {
    list.reach = Reach::NoAnswer;
    return list;
  }
  if (answer)
    if (ipp_attribute_t* name = c.ippFindAttribute(answer.get(), "printer-name", IPP_TAG_NAME))
      list.defaultPrinter = text(c, name);
  list.reach = Reach::Answered;
  return list;
}

bool setLibraryMissing(bool missing) {
  return libraryMissing.exchange(missing);
}

JobOutcome submitJob(const JobRequest& job, std::chrono::milliseconds bound) {
  JobOutcome outcome;
  Connection server(Clock::now() + bound);
  if (!server.open()) {
    outcome.state = server.reach() == Reach::NoAnswer ? JobState::NoAnswer : JobState::NotRunning;
    return outcome;
  }
  const cups::Library& c = server.cups();
  const std::string uri = printerUri(c, job.printer);
  const std::string resource = "/printers/" + job.printer;

  ipp_t* request = c.ippNewRequest(IPP_OP_PRINT_JOB);
  c.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  c.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 c.cupsUser());
  c.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job.title.c_str());
  c.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 "application/pdf");
  if (job.copies > 1)
    c.ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", job.copies);
  if (!job.media.empty())
    c.ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, job.media.c_str());
  auto response = server.exchange(request, resource.c_str(), &job.document);
  if (!response) {
    outcome.message = server.refusal();
    outcome.state = server.timedOut()           ? JobState::NoAnswer
                    : !server.refusal().empty() ? JobState::Refused
                                                : JobState::NotRunning;
    return outcome;
  }
  const ipp_status_t status = c.ippGetStatusCode(response.get());
  if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
    outcome.message = c.cupsLastErrorString() ? c.cupsLastErrorString() : "";
    outcome.state = status == IPP_STATUS_ERROR_NOT_FOUND            ? JobState::NoSuchPrinter
                    : status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS ? JobState::NotAccepting
                                                                    : JobState::Refused;
    return outcome;
  }
  if (ipp_attribute_t* id = c.ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER))
    outcome.jobId = c.ippGetInteger(id, 0);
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
