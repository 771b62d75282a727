#include "support/test_support.h"

#include <QApplication>
#include <QCursor>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "app/globals.h"
#include "app/quorvenda.h"
#include "app/w_quorvenda_frame.h"
#include "platform/application.h"
#include "platform/events.h"
#include "platform/menu.h"
#include "platform/qt/testing.h"

namespace qvtest {

Recorders::Recorders()
    : errorHook_([this](const rt::ErrorRecord& record) { errors.push_back(record); }),
      messageBoxHook_([this](const rt::MessageBoxCall& call) {
        boxes.push_back(call);
        return 1;
      }),
      modalHook_([this](rt::Window& window) {
        if (onModal)
          onModal(window);
      }),
      quitHook_([this] { ++quits; }) {}

std::vector<int> Recorders::errorNumbers() const {
  std::vector<int> numbers;
  for (const auto& e : errors)
    numbers.push_back(e.number);
  return numbers;
}

Session::Session(bool settleNow) {
  rt::prepareApplication();  // the style and icon the program runs with
  app_ = rt::Ref<rt::Object>(rt::startApplication(new quorvenda()).peek());
  if (settleNow)
    settle();
  if (QMainWindow* main = mainWindow()) {
    if (settleNow)
      activate(main);
    else
      main->activateWindow();  // takes effect with the first settle, which runs the start-up
  }
}

bool activate(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

Session::~Session() {
  rt::finishApplication(rt::ref_cast<rt::Application>(app_));
  settle();
}

void Session::settle() {
  rt::ProcessPendingEvents();
}

rt::Ref<w_quorvenda_frame> Session::frame() const {
  return global::w_quorvenda_frame;
}

QMainWindow* Session::mainWindow() const {
  rt::FrameHost* host = rt::frameHostOf(frame().peek());
  return host ? host->mainWindow() : nullptr;
}

QMdiArea* Session::mdi() const {
  rt::FrameHost* host = rt::frameHostOf(frame().peek());
  return host ? host->clientArea() : nullptr;
}

QMenuBar* Session::menuBar() const {
  return mainWindow() ? mainWindow()->menuBar() : nullptr;
}

QToolBar* Session::toolbar() const {
  rt::FrameHost* host = rt::frameHostOf(frame().peek());
  return host && host->chrome() ? host->chrome()->toolbar() : nullptr;
}

QStringList Session::titles() const {
  QStringList out;
  for (QAction* a : menuBar()->actions())
    if (!a->isSeparator())
      out << a->text();
  return out;
}

QAction* Session::action(const QStringList& path) const {
  return rt::menuAction(menuBar(), path);
}

void Session::choose(const QStringList& path) {
  QAction* a = action(path);
  if (!a)
    qFatal("no menu item %s", qPrintable(path.join(" > ")));
  a->trigger();
  settle();
}

QMdiSubWindow* Session::openSheet(const QString& caption) {
  choose({"&File", "&New", caption});
  return mdi()->currentSubWindow();
}

void dragWithMouse(QWidget* widget, const QPoint& from, const QPoint& to, int steps) {
  auto send = [widget](QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                       Qt::MouseButtons held) {
    if (!widget)
      return;
    QCursor::setPos(at);  // the pointer moves as the events say, as on a display
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(at)), QPointF(at), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= steps; ++i)
    send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

}  // namespace qvtest
