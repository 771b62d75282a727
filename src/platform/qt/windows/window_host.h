#pragma once
// The Qt side of a window: its host, and which window a widget shows. Private to the platform
// layer.
//
// There is one host per kind of window, each answering the same calls, so that opening and
// closing a window (window_open.cpp, window_close.cpp) is the same few calls on whatever host it
// has:
//   - WindowHost (here): a window of its own, a top-level QWidget;
//   - DialogHost (dialog_host.h): a response window, a modal QDialog;
//   - SheetHost (platform/qt/mdi/sheet_host.h): a sheet, a QMdiSubWindow in its frame's client
//     area;
//   - FrameHost (platform/qt/frame/frame_host.h): a frame, a QMainWindow whose central widget is
//     its client area, with the menu bar, the toolbar and the status line around it.
// The window's create event makes its host (Window::create); a window that OpenSheet opens
// moves from the host it was made with to a sheet host.

#include "platform/qt/core/qt_side.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/window.h"

class QMdiArea;

namespace rt {

class WindowHost {
 public:
  // Binds `client` (where the controls live) and `top` (what is shown and closed, null until the
  // window is placed) to the window, and gives them its colour, title and close routing.
  WindowHost(Window& window, QWidget* client, QWidget* top);
  virtual ~WindowHost();
  // The host of a window of its own: a plain widget, placed on screen when it opens.
  static std::unique_ptr<WindowHost> ofItsOwn(Window& window);
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  Window& window() const { return window_; }
  QWidget* client() const { return client_; }
  QWidget* top() const { return top_; }

  // Opening, after the create event: puts the window where it goes at its size (before the
  // open event).
  virtual void place();
  // After the open event: shows it in `state`. A response window runs modally here.
  virtual void show(Integer state);
  // Brings the open window to the front.
  virtual void raise();
  // Closing, before the close event: what must close first (a frame's sheets).
  virtual void closeChildren() {}
  // After the close event: takes the window off the screen.
  virtual void takeOff();
  // After the destroy event: what follows from its going (its frame's menu, the program's end).
  virtual void closed() {}
  // A frame shows the menu of its active sheet: it follows when its sheets change.
  virtual void refreshMenu() {}

  // A response window: the program does not wait for it to close before quitting.
  virtual bool runsModally() const { return false; }
  // A frame's client area and micro-help line; none for other windows.
  virtual QMdiArea* clientArea() const { return nullptr; }
  // A frame's active sheet (null for none, and for other windows); its sheets arranged.
  virtual Window* activeSheet() const { return nullptr; }
  virtual bool arrangeSheets(Integer) { return false; }
  virtual bool setMicroHelp(const std::string&) { return false; }
  virtual std::string microHelp() const { return {}; }

  // The client widget goes with the window's next host (a window opened as a sheet).
  QWidget* releaseClient();

  bool open = false;
  bool closing = false;

 protected:
  void setTop(QWidget* top);
  // The widget went elsewhere (a sub-window frame kept for the next sheet): nothing to delete.
  void forgetWidgets();

 private:
  Window& window_;
  QPointer<QWidget> client_;
  QPointer<QWidget> top_;
};

// Null for null, and for a window before its create event.
WindowHost* hostOf(const Window* window);
// The window's next host, in place of the one it has.
void setHostOf(Window& window, std::unique_ptr<WindowHost> host);
// The widget in which a window's controls live (null before the window's create ran).
QWidget* clientWidgetOf(Window* window);

// Which window a widget shows (a sub-window, main window, dialog or a window's client).
// Binds the widget to the window, until the widget is deleted or bound again.
void bindWidget(QWidget* widget, Window* window);
// The widget shows no window (a sub-window frame kept for the next sheet).
void unbindWidget(const QWidget* widget);
// The runtime window shown in a widget, if any.
Window* windowOfWidget(QWidget* widget);
// Calls `each` with the window of each top-level widget that shows one, looked up as its turn
// comes (an earlier call may have closed it).
void forEachTopLevelWindow(const std::function<void(Window&)>& each);

}  // namespace rt
