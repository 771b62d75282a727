#include "standard_error.h"

#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "address_space.h"
#include "stall_watch.h"
#include "standard_error_relay.h"
#include "standard_error_sink.h"

namespace rt {

namespace {

// Set before any thread starts, read only afterwards (a signal handler included).
Sink own{STDERR_FILENO, Sink::Way::Poll, false};

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // As Qt's own handler: a message its pattern leaves out prints nothing.
  const QString line = qFormatLogMessage(type, context, message);
  if (line.isNull())
    return;
  const QByteArray bytes = line.toLocal8Bit() + '\n';
  writeToStandardError(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // Qt gives up (and aborts) when it cannot go on: under a limit on the address space that is
  // for want of memory (a library or its platform plugin that could not be mapped), which the
  // program says and ends with status 1, as for every other want of memory.
  if (type == QtFatalMsg && addressSpaceLimited())
    endForWantOfMemory("Qt cannot go on");
  // A thread that could not start may leave the main thread waiting for work it was handed.
  if (addressSpaceLimited() &&
      message.startsWith(QLatin1String("QThread::start: Thread creation error")))
    watchTheMainThreadFromNowOn();
}

}  // namespace

void prepareStandardError() {
  closeSink(own);  // prepared before (tests): standard error may have changed since
  own = sinkFor(STDERR_FILENO);
  qInstallMessageHandler(onQtMessage);
}

void writeToStandardError(const char* text, std::size_t length) {
  // Once the relay has ended (the program is ending without waiting for it), straight to the
  // standard error given.
  const Sink* after = standardErrorAfterRelay();
  writeOrDrop(after ? *after : own, text, length);
}

void sayOnStandardError(const char* format, ...) {
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line - 1, format, arguments);
  va_end(arguments);
  if (length < 0)
    return;
  std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 2);
  line[size++] = '\n';
  writeToStandardError(line, size);
}

}  // namespace rt
