#pragma once
// The print server (CUPS), asked over IPP with every exchange bounded in time, so that a
// server that is gone or hangs gives an answer within the bound instead of a frozen program.
// Plain C++ on purpose: these calls run on a worker thread.

#include "platform/qt/core/qt_side.h"

#include <chrono>
#include <string>
#include <vector>

namespace rt::print_server {

// How far the server could be reached.
enum class Reach {
  Answered,    // it answered (the answer may still be an error)
  NotRunning,  // nothing listens where the server should be
  NoAnswer,    // it took the connection but did not answer within the bound
};

struct Printer {
  std::string name;
  std::string description;  // the queue's own description, may be empty
  bool accepting = true;
  bool stopped = false;
  std::string stateMessage;
  std::vector<std::string> media;  // paper sizes by their standard names ("iso_a4_210x297mm")
  std::string defaultMedia;
};

struct Printers {
  Reach reach = Reach::NotRunning;
  std::vector<Printer> printers;
  std::string defaultPrinter;  // empty when the server names none
  const Printer* find(const std::string& name) const;
};

// The queues the server knows, with the default one.
Printers listPrinters(std::chrono::milliseconds bound);

struct JobRequest {
  std::string printer;
  std::string title;  // the job's name, as the queue shows it
  std::string media;  // standard paper name, empty for the queue's default
  int copies = 1;
  std::string document;  // a PDF
};

// What became of a job, read back from the server once it took the document.
enum class JobState {
  Queued,         // waiting or printing on a printer that runs, or already done
  NotRunning,     // see Reach
  NoAnswer,       // see Reach
  NoSuchPrinter,  // the queue does not exist (any more)
  NotAccepting,   // the queue refuses jobs
  Stopped,        // taken, but the queue is stopped: nothing prints until it is started
  Held,           // taken, but held in the queue
  Ended,          // the server aborted or cancelled it
  Refused,        // any other refusal; see message
};

struct JobOutcome {
  JobState state = JobState::NotRunning;
  int jobId = 0;
  std::string message;  // the server's own words, when it gave some
  bool done = false;    // the job has ended (printed, or not)
};

// Sends the document to `request.printer` (that queue and no other) and follows the job's
// state for a moment: until it has printed or failed, or needs a person (a stopped queue).
JobOutcome submitJob(const JobRequest& request, std::chrono::milliseconds bound);

// Tests: both calls above behave as on a system without libcups; answers the old setting.
bool setLibraryMissing(bool missing);

}  // namespace rt::print_server
