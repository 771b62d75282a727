#pragma once
// Runs the application inside a test as main() would, without a blocking event loop: runtime
// errors, message boxes, modal windows, printing and quitting are recorded instead of shown.

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStringList>
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

#include "platform/modal.h"
#include "platform/object.h"
#include "platform/qt/testing.h"

class w_quorvenda_frame;
class QMdiSubWindow;

namespace qvtest {

// Records what would otherwise block or leave the process, and puts it back afterwards.
class Recorders {
 public:
  Recorders();
  std::vector<rt::ErrorRecord> errors;
  std::vector<rt::MessageBoxCall> boxes;
  int quits = 0;
  // Called in place of a response window's modal loop (the window is closed afterwards).
  std::function<void(rt::Window&)> onModal;
  // Error numbers recorded so far, in order.
  std::vector<int> errorNumbers() const;

 private:
  rt::testing::ScopedErrorReporter errorHook_;
  rt::testing::ScopedMessageBoxHandler messageBoxHook_;
  rt::testing::ScopedModalHandler modalHook_;
  rt::testing::ScopedQuitHandler quitHook_;
};

// Makes `window` the active window as the window system does (the offscreen platform activates
// a shown window through its event queue) and waits until Qt reports it; false if it never does.
bool activate(QWidget* window);

class Session : public Recorders {
 public:
  // Starts the application object; `settle` lets the frame's posted start-up run.
  explicit Session(bool settle = true);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs posted events and Qt's pending events.
  static void settle();

  rt::Ref<w_quorvenda_frame> frame() const;
  QMainWindow* mainWindow() const;
  QMdiArea* mdi() const;
  QMenuBar* menuBar() const;
  QToolBar* toolbar() const;

  // The QAction reached through the shown menu bar by captions ("&File", "&New", ...).
  QAction* action(const QStringList& path) const;
  // Chooses a menu item as the user does (only enabled items react).
  void choose(const QStringList& path);
  // Opens a sheet through File > New with the given caption and lets its start-up run.
  QMdiSubWindow* openSheet(const QString& caption);
  // The captions of the shown menu bar's titles.
  QStringList titles() const;

 private:
  rt::Ref<rt::Object> app_;
};

// Drags with the left button held from `from` to `to` (global positions) over `widget`, in
// `steps` moves, and lets go there, as a user's hand does; the widget may move under the mouse.
void dragWithMouse(QWidget* widget, const QPoint& from, const QPoint& to, int steps = 4);

}  // namespace qvtest
