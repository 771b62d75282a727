#pragma once
// The host of a frame: a QMainWindow whose central widget is its MDI client area (a QMdiArea,
// from the frame's MdiClient control), with what FrameChrome shows around it: the menu bar, the
// toolbar and the micro-help line. Closing a frame closes its sheets first; closing the last
// frame ends the program. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <memory>

#include "platform/qt/windows/windows.h"

namespace rt {

class FrameChrome;

class FrameHost : public WindowHost {
 public:
  FrameHost(Window& frame, bool withMicroHelp);
  ~FrameHost() override;

  void place() override;
  void show(Integer state) override;
  void closeChildren() override;
  void closed() override;
  void refreshMenu() override;
  QMdiArea* clientArea() const override { return area_; }
  Window* activeSheet() const override;
  bool arrangeSheets(Integer arrangement) override;
  bool setMicroHelp(const std::string& text) override;
  std::string microHelp() const override;

  QMainWindow* mainWindow() const { return main_; }
  FrameChrome* chrome() const { return chrome_.get(); }
  // The frame's MdiClient control made its client area.
  void attachClientArea(QMdiArea* area);

 private:
  FrameHost(Window& frame, QMainWindow* main, bool withMicroHelp);

  QPointer<QMainWindow> main_;
  QPointer<QMdiArea> area_;
  std::unique_ptr<FrameChrome> chrome_;
};

// The frame's host; null for a window that is not a frame (or before its create event).
FrameHost* frameHostOf(const Window* window);
class MdiClient;
// Frames call this when their MDI client exists.
void attachMdiClient(Window* frame, MdiClient& client);
// The frame properties that follow the chrome: where the toolbar is and whether it shows.
void followFrameProperties(Window* window);

}  // namespace rt
