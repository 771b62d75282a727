#pragma once
// The Qt side of a window. Private to the platform layer.
//
// A frame is a QMainWindow whose central widget is its MDI client (a QMdiArea), with a menu bar,
// a toolbar and a status line (FrameChrome). A sheet is a QMdiSubWindow in its frame's client
// area. A response window is a modal QDialog. Any other window is a top-level QWidget.

#include "platform/qt/core/qt_side.h"

#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "host_access.h"
#include "platform/window.h"

namespace rt {

class FrameChrome;

struct WindowHost {
  explicit WindowHost(Window& owner);
  ~WindowHost();

  Window& window;
  // Where the controls live: the dialog, the sheet's contents, or the frame's main window.
  QPointer<QWidget> client;
  // The widget that is shown and closed: main window, sub-window, dialog or plain widget.
  QPointer<QWidget> top;

  // Frames.
  QPointer<QMainWindow> mainWindow;
  QPointer<QMdiArea> mdiArea;
  std::unique_ptr<FrameChrome> chrome;
  // Sub-window frames of closed sheets, for the next sheets to use.
  std::vector<QPointer<QMdiSubWindow>> spareSubWindows;
  // Sheets.
  QPointer<QMdiSubWindow> subWindow;
  Ref<Window> frame;
  Integer menuPosition{0};
  // Response windows.
  QPointer<QDialog> dialog;

  bool open = false;
  bool closing = false;
  bool isFrame() const { return mainWindow != nullptr; }
  bool isSheet() const { return subWindow != nullptr; }
};

// Frames call this when their MDI client exists.
void attachMdiClient(Window* frame, QMdiArea* area);

}  // namespace rt
