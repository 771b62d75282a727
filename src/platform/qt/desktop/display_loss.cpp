#include "display_loss.h"

#include "platform/qt/core/core.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace rt {

namespace {

// When the compositor goes away, QtWayland writes "The Wayland connection broke..." (or "...
// experienced a fatal error") and ends the process on the spot with _exit(). Up to 6.5 it ended
// with status 1, as Qt's X11 side still does when the X server goes; since 6.6 (the change that
// lets a client survive a compositor restart when QT_WAYLAND_RECONNECT is set) it ends with
// _exit(-1), status 255, which a caller reads as a crash or a signal rather than "the display
// went away". The message is the last thing Qt does before ending, and the only sign of it the
// program gets: on that message the program ends at once itself, with status 1, after the
// message has been written as usual. With QT_WAYLAND_RECONNECT set Qt reconnects instead of
// ending, and this stays out of its way.
QtMessageHandler previousHandler = nullptr;

bool endsTheConnection(QtMsgType type, const QString& message) {
  return type == QtWarningMsg &&
         (message.startsWith(QLatin1String("The Wayland connection broke")) ||
          message.startsWith(QLatin1String("The Wayland connection experienced a fatal error")));
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler)
    previousHandler(type, context, message);
  if (endsTheConnection(type, message)) {
    passOnStandardError();  // the message itself, and what came before it
    _exit(1);               // as Qt itself would have: no clean-up, the connection is gone
  }
}

}  // namespace

void endWithStatusOneWhenTheCompositorGoes() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
      qEnvironmentVariableIsSet("QT_WAYLAND_RECONNECT") ||
      !workaroundOn(Workaround::WaylandExitStatus))
    return;
  static bool installed = false;
  if (!installed) {
    installed = true;
    previousHandler = qInstallMessageHandler(handleMessage);
  }
}

}  // namespace rt
