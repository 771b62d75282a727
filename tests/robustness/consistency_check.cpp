#include "consistency_check.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QWidgetAction>
#include <map>

#include "menutree/w_menutree.h"
#include "platform/application.h"
#include "sheets/n_quorvenda_sheetmanager.h"

namespace qvrandom {

namespace {

rt::Window* windowOfSub(QMdiSubWindow* sub) {
  return sub ? rt::windowOfWidget(sub) : nullptr;
}

}  // namespace

ProgramModel ProgramModel::ofSession(qvtest::Session& s) {
  ProgramModel m;
  m.frame = s.frame();
  m.main = s.mainWindow();
  m.mdi = s.mdi();
  m.chrome = rt::frameHostOf(m.frame.peek())->chrome();
  m.frameMenu = m.frame->menuid;
  rt::Ref<rt::Application> app = rt::GetApplication();
  m.toolbar.alignment = m.frame->toolbaralignment.get().value();
  m.toolbar.visible = m.frame->toolbarvisible.get().isTrue();
  m.toolbar.text = app->toolbartext.get().isTrue();
  m.toolbar.tips = app->toolbartips.get().isTrue();
  return m;
}

QString checkRuntimeErrors(qvtest::Session& s, const ProgramModel& m) {
  const std::vector<int> seen = s.errorNumbers();
  if (seen != m.expectedErrors) {
    QString text =
        QString("%1 runtime errors, %2 expected").arg(seen.size()).arg(m.expectedErrors.size());
    for (const rt::ErrorRecord& e : s.errors)
      text += QString("; %1 %2 in %3.%4")
                  .arg(e.number)
                  .arg(QString::fromStdString(e.text), QString::fromStdString(e.object),
                       QString::fromStdString(e.event));
    return text;
  }
  return {};
}

QString checkToolbar(qvtest::Session& s, const ProgramModel& m) {
  rt::Ref<rt::Application> app = rt::GetApplication();
  QToolBar* bar = s.toolbar();
  if (m.frame->toolbaralignment.get() != rt::Integer(m.toolbar.alignment))
    return QString("the toolbar's alignment is %1, %2 expected")
        .arg(m.frame->toolbaralignment.get().value())
        .arg(m.toolbar.alignment);
  if (m.toolbar.alignment == rt::Floating) {
    QWidget* floating = m.chrome->floatingWindow();
    if (!floating || floating->isVisible() != m.toolbar.visible)
      return QString("the floating toolbar is not shown as expected");
    if (!floating->isAncestorOf(bar))
      return QString("the floating toolbar's window does not hold the toolbar");
  } else {
    static const std::map<int, Qt::ToolBarArea> areas{{rt::AlignAtLeft, Qt::LeftToolBarArea},
                                                      {rt::AlignAtTop, Qt::TopToolBarArea},
                                                      {rt::AlignAtRight, Qt::RightToolBarArea},
                                                      {rt::AlignAtBottom, Qt::BottomToolBarArea}};
    if (m.main->toolBarArea(bar) != areas.at(m.toolbar.alignment))
      return QString("the toolbar is docked at another edge");
    if (bar->isHidden() == m.toolbar.visible)
      return QString(m.toolbar.visible ? "the toolbar is hidden" : "the toolbar is on screen");
    if (QWidget* floating = m.chrome->floatingWindow(); floating && floating->isVisible())
      return QString("the floating toolbar's window is on screen while the toolbar is docked");
  }
  if (app->toolbartext.get().isTrue() != m.toolbar.text ||
      app->toolbartips.get().isTrue() != m.toolbar.tips)
    return QString("the application's toolbar options are not what the dialog set");
  if (bar->toolButtonStyle() !=
      (m.toolbar.text ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly))
    return QString("the toolbar buttons do not follow the text option");
  return {};
}

QString checkProgram(qvtest::Session& s, const ProgramModel& m) {
  if (s.quits != 0)
    return QString("the application asked to quit");
  if (!m.frame.isValid() || !m.frame->isOpen())
    return QString("the frame is gone");

  // The windows on screen: the sheets the test opened, and the menu tree if it is open.
  const QList<QMdiSubWindow*> all = m.mdi->subWindowList(QMdiArea::CreationOrder);
  std::vector<QMdiSubWindow*> sheetSubs;
  QMdiSubWindow* treeSub = nullptr;
  for (QMdiSubWindow* sub : all) {
    rt::Window* window = windowOfSub(sub);
    if (!window || !window->isOpen())
      return QString("a window in the client area belongs to no open window");
    if (dynamic_cast<w_quorvenda_basesheet*>(window)) {
      sheetSubs.push_back(sub);
    } else if (dynamic_cast<w_menutree*>(window)) {
      if (treeSub)
        return QString("two menu tree windows are open");
      treeSub = sub;
    } else {
      return QString("an unexpected window in the client area: " +
                     QString::fromStdString(window->className()));
    }
  }
  if (treeSub != m.tree.data())
    return QString(m.tree ? "the menu tree window is gone" : "a menu tree window appeared");
  if (sheetSubs.size() != m.sheets.size())
    return QString(
        QString("%1 sheets on screen, %2 expected").arg(sheetSubs.size()).arg(m.sheets.size()));
  for (std::size_t i = 0; i < m.sheets.size(); ++i) {
    const SheetModel& sheet = m.sheets[i];
    if (sheetSubs[i] != sheet.sub || !sheet.sheet.isValid())
      return QString("sheet %1 on screen is not the one expected").arg(i);
    if (sheet.sub->windowTitle() != sheet.title ||
        QString::fromStdString(sheet.sheet->title.get().str()) != sheet.title)
      return QString("a sheet is titled \"" + sheet.sub->windowTitle() + "\", \"" + sheet.title +
                     "\" expected");
  }

  // The manager lists exactly those sheets, in the order in which they opened.
  rt::Ref<n_quorvenda_sheetmanager> manager = m.frame->inv_sheetmgt;
  if (rt::UpperBound(manager->iw_opensheets) != rt::Long(static_cast<long>(m.sheets.size())))
    return QString("the manager lists %1 sheets, %2 are open")
        .arg(rt::UpperBound(manager->iw_opensheets).value())
        .arg(m.sheets.size());
  for (std::size_t i = 0; i < m.sheets.size(); ++i)
    if (!(manager->iw_opensheets[rt::Long(static_cast<long>(i + 1))].read() == m.sheets[i].sheet))
      return QString("the manager's entry %1 is not the sheet opened %1th").arg(i + 1);
  if (m.frame->of_getsheetcount() != rt::Long(static_cast<long>(m.sheets.size())))
    return QString("the frame counts another number of sheets");

  // The shown menu is the active sheet's, or the frame's when no sheet with a menu is active.
  QMdiSubWindow* active = m.mdi->currentSubWindow();
  auto* activeSheet = dynamic_cast<w_quorvenda_basesheet*>(windowOfSub(active));
  rt::Menu* expectedMenu = activeSheet ? activeSheet->menuid.peek() : m.frameMenu.peek();
  if (!expectedMenu || m.chrome->shownMenu() != expectedMenu)
    return QString(activeSheet ? "the menu shown is not the active sheet's"
                               : "the menu shown is not the frame's");
  if (s.titles() != kTitles)
    return QString("the menu bar shows " + s.titles().join(", "));
  QAction* file = s.action({"&File"});
  rt::Menu* fileItem = expectedMenu->item[1].read().peek();
  if (!file || !fileItem || file->menu() != viewOf(fileItem)->menu)
    return QString("the menu bar's File menu is not the shown menu's");
  for (const QStringList& path : kSheetOnly) {
    QAction* a = s.action(path);
    if (!a || a->isEnabled() != (activeSheet != nullptr))
      return QString(path.join(" > ") + (activeSheet ? " is disabled while a sheet is active"
                                                     : " is enabled while no sheet is active"));
  }
  for (const QStringList& path : kNeverEnabled) {
    QAction* a = s.action(path);
    if (!a || a->isEnabled())
      return QString(path.join(" > ") + " is enabled");
  }
  for (const QStringList& path : kAlwaysEnabled) {
    QAction* a = s.action(path);
    if (!a || !a->isEnabled())
      return QString(path.join(" > ") + " is disabled");
  }
  QStringList kinds;
  for (QAction* a : s.action({"&File", "&New"})->menu()->actions())
    if (a->isVisible())
      kinds << a->text();
  if (kinds != kKinds)
    return QString("File > New shows " + kinds.join(", "));

  // The toolbar: the shown menu's Open and Exit, where and as the dialog put it.
  QStringList buttons;
  for (QAction* a : s.toolbar()->actions())
    if (!qobject_cast<QWidgetAction*>(a))
      buttons << a->iconText();
  if (buttons != QStringList{"Open", "Exit"})
    return QString("the toolbar shows " + buttons.join(", "));
  if (s.toolbar()->actions().contains(s.action({"&File", "&Open..."})) == false)
    return QString("the toolbar's Open is not the shown menu's");
  if (QString problem = checkToolbar(s, m); !problem.isEmpty())
    return problem;

  // Nothing modal is left, nothing was printed or shown that nobody asked for.
  if (QApplication::activeModalWidget())
    return QString("a modal window is open");
  if (s.boxes.size() != m.boxes)
    return QString("%1 message boxes, %2 expected").arg(s.boxes.size()).arg(m.boxes);
  if (m.printJobs != m.printJobsExpected)
    return QString("%1 print jobs, %2 expected").arg(m.printJobs).arg(m.printJobsExpected);
  if (m.printSetups != m.printSetupsExpected)
    return QString("the printer setup opened unasked, or not when asked");
  if (!m.frame->microHelp().str().empty())
    return QString("the micro-help line shows \"" +
                   QString::fromStdString(m.frame->microHelp().str()) + "\"");
  return checkRuntimeErrors(s, m);
}

}  // namespace qvrandom
