#pragma once
// What the random run expects of the program: the frame menu's facts, and a model of the windows,
// the toolbar, the errors and the prints that the actions keep up to date as they go.
// checkProgram (consistency_check.h) compares the program with it.

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "app/w_quorvenda_frame.h"
#include "platform/qt/testing.h"
#include "sheets/w_quorvenda_basesheet.h"
#include "support/test_support.h"

namespace qvrandom {

// The frame menu: five titles and 41 items below them.
inline constexpr long kMenuItems = 46;
inline const QStringList kKinds{"Untitled for Sheet 1", "Untitled for Sheet 2",
                                "Untitled for Sheet 3"};
inline const QStringList kTitles{"&File", "主演", "&Edit", "&Window", "&Help"};
// The arrangement items of the Window menu, with the arrangement each one asks for.
inline const QStringList kArrangements{"Tile &Vertical", "Tile &Horizontal", "&Layer", "&Cascade",
                                       "Arrange &Icons"};
inline const std::vector<QStringList> kSheetOnly{
    {"&File", "&Close"},           {"&File", "&Print"},
    {"&Window", "Tile &Vertical"}, {"&Window", "Tile &Horizontal"},
    {"&Window", "&Layer"},         {"&Window", "&Cascade"},
    {"&Window", "Arrange &Icons"}};
inline const std::vector<QStringList> kNeverEnabled{{"&Edit", "&Undo"},
                                                    {"&Edit", "Cu&t"},
                                                    {"&Edit", "&Copy"},
                                                    {"&Edit", "&Paste"},
                                                    {"&Edit", "Clear"},
                                                    {"&Help", "Help &Index"},
                                                    {"&Help", "&Search for Help on..."}};
inline const std::vector<QStringList> kAlwaysEnabled{
    {"&File", "&New"},         {"&File", "&Open..."}, {"&File", "Print Set&up..."},
    {"&File", "&Toolbars..."}, {"&File", "E&xit"},    {"主演", "主演1", "歌曲"},
    {"&Help", "&About..."}};

// The toolbar settings that the dialog changes.
struct ToolbarModel {
  int alignment = rt::AlignAtTop;
  bool visible = true;
  bool text = false;
  bool tips = true;
  int dockedLast = rt::AlignAtTop;  // where a double-click on the floating toolbar docks it
};

// What the test expects of one open sheet.
struct SheetModel {
  rt::Ref<w_quorvenda_basesheet> sheet;
  QPointer<QMdiSubWindow> sub;
  int kind = 0;  // 1 to 3
  QString title;
};

// The program as the run expects it to be.
struct ProgramModel {
  rt::Ref<w_quorvenda_frame> frame;
  rt::Ref<rt::Menu> frameMenu;
  QMainWindow* main = nullptr;
  QMdiArea* mdi = nullptr;
  rt::FrameChrome* chrome = nullptr;
  std::vector<SheetModel> sheets;  // in the order in which they opened
  QPointer<QMdiSubWindow> tree;    // the menu tree window, while it is open
  ToolbarModel toolbar;
  std::vector<int> expectedErrors;
  std::size_t boxes = 0;
  int printJobs = 0, printJobsExpected = 0;
  int printSetups = 0, printSetupsExpected = 0;

  // The program of a session just started: its frame, no sheet, the toolbar as it is now.
  static ProgramModel ofSession(qvtest::Session& s);
};

}  // namespace qvrandom
