// Random user actions, drawn from a seeded generator, against the running application. After
// every action the program must still be in a state that its rules allow: the sheet manager
// lists exactly the sheets on screen, every sheet keeps the title it was numbered with when it
// opened, the shown menu is the active sheet's (or the frame's) with the right items enabled, the
// toolbar follows what the settings dialog did, and every runtime error raised is one that a
// failure path of the program explains.
//
// QV_SEED chooses the seed (default below), QV_ACTIONS the number of actions. A failure names
// the seed and the last actions; the same seed repeats the same actions. QV_TRAIL=1 prints every
// action as it goes (run with -maxwarnings 0).

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QImage>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWidgetAction>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "consistency_check.h"
#include "dialogs/w_quorvenda_about.h"
#include "dialogs/w_quorvenda_toolbars.h"
#include "menus/m_quorvenda_frame.h"
#include "menutree/w_menutree.h"
#include "platform/application.h"
#include "platform/printing.h"
#include "platform/qt/testing.h"
#include "program_model.h"
#include "sheets/n_quorvenda_sheetmanager.h"
#include "sheets/w_quorvenda_basesheet.h"
#include "support/test_support.h"

namespace {

using namespace qvrandom;

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr std::uint64_t kDefaultActions = 20000;
// Open sheets are capped so that every action stays cheap.
constexpr int kMaxSheets = 40;
// Every press of the menu tree's button appends the whole tree to its text box; a few presses per
// window say all there is to say.
constexpr int kMaxPresses = 3;
constexpr std::size_t kTrailShown = 50;

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
  bool ok = false;
  const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok, 0);
  return ok ? value : fallback;
}

// The same windows in the same order. QList's own comparison hands memcmp a null pointer when
// both lists are empty, which the sanitizer rightly reports.
bool sameWindows(const QList<QMdiSubWindow*>& a, const QList<QMdiSubWindow*>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

QString caption(const QAction* action) {
  return action->text().section('\t', 0, 0);
}

// A menu item of the shown menu bar: the captions that lead to it and its action.
struct Leaf {
  QStringList path;
  QAction* action;
};

// Notes, while the frame closes at the end, whether each sheet had left the manager's list by the
// time it went off screen.
class ClosingProbe : public QObject {
 public:
  std::map<QObject*, rt::Ref<w_quorvenda_basesheet>> watched;
  std::vector<QString> problems;
  int reported = 0;

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Hide)
      return false;
    auto found = watched.find(object);
    if (found == watched.end())
      return false;
    rt::Ref<w_quorvenda_basesheet> sheet = found->second;
    watched.erase(found);
    rt::Ref<w_quorvenda_frame> frame = global::w_quorvenda_frame;
    if (!frame.isValid() || !frame->inv_sheetmgt.isValid()) {
      problems.push_back("a sheet went off screen after the frame and its manager");
      return false;
    }
    rt::Ref<n_quorvenda_sheetmanager> manager = frame->inv_sheetmgt;
    for (rt::Long i = 1; i <= rt::UpperBound(manager->iw_opensheets); i = i + 1)
      if (manager->iw_opensheets[i].read() == sheet)
        problems.push_back("a sheet went off screen while still in the manager's list");
    ++reported;
    return false;
  }
};

// Notes that the client area changed its size or lost a window: Qt then lines the icons up again
// along its bottom edge a moment later, on a timer of its own.
class ResizeProbe : public QObject {
 public:
  bool resized = false;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::ChildRemoved)
      resized = true;
    return QObject::eventFilter(object, event);
  }
};

// Where a widget moves to, in order.
class MoveProbe : public QObject {
 public:
  std::vector<QPoint> positions;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Move)
      positions.push_back(static_cast<QMoveEvent*>(event)->pos());
    return QObject::eventFilter(object, event);
  }
};

class RandomUser {
 public:
  RandomUser(qvtest::Session& s, std::uint64_t seed) : s_(s), seed_(seed), rng_(seed) {
    s_.onModal = [this](rt::Window& window) { onModal(window); };
    model_ = ProgramModel::ofSession(s_);
    mdi_->installEventFilter(&resizeProbe_);
    mdi_->viewport()->installEventFilter(&resizeProbe_);
  }

  ~RandomUser() { s_.onModal = {}; }

  bool start() {
    note("start");
    return verify();
  }

  // One random action and the checks after it; false once something is wrong.
  bool step(std::uint64_t number) {
    number_ = number;
    ensureFrameActive();
    int total = 0;
    for (const Choice& choice : choices_)
      total += choice.weight;
    // An action that does not apply now (no sheet to close, say) gives way to another draw.
    for (int attempt = 0; attempt < 50; ++attempt) {
      int drawn = pick(total);
      for (const Choice& choice : choices_) {
        if (drawn < choice.weight) {
          const bool applied = (this->*choice.act)();
          if (!failure_.isEmpty())
            return false;
          if (applied) {
            ++done_[choice.name];
            return verify();
          }
          break;
        }
        drawn -= choice.weight;
      }
    }
    note("(nothing applied)");
    return verify();
  }

  // How often each kind of action ran, and what came of them.
  QString summary() const {
    QStringList parts;
    for (const auto& [name, count] : done_)
      parts << QString("%1 %2").arg(name).arg(count);
    return parts.join(", ") + QString(
                                  "; %1 sheets opened, at most %2 at once, %3 expected 20502 "
                                  "errors, %4 print jobs, %5 message boxes, %6 drags undone by "
                                  "Qt lining the icons up")
                                  .arg(opened_)
                                  .arg(maxSheets_)
                                  .arg(expectedErrors_.size())
                                  .arg(printJobs_)
                                  .arg(boxes_)
                                  .arg(relined_);
  }

  // Exit (or the window manager's close of the frame), as the user ends the run: every sheet
  // reports its closing and the application quits.
  bool finish() {
    number_ += 1;
    ensureFrameActive();
    ClosingProbe probe;
    for (const SheetModel& m : sheets_) {
      probe.watched[m.sub.data()] = m.sheet;
      m.sub->installEventFilter(&probe);
    }
    const std::size_t open = sheets_.size();
    QWidget* exitButton = toolbarButtonFor("Exit");
    const int how = pick(3);
    if (how == 2) {
      note("the window manager's close of the frame");
      main_->close();
    } else if (exitButton && exitButton->isVisible() && how == 0) {
      note("toolbar button Exit");
      QTest::mouseClick(exitButton, Qt::LeftButton);
    } else {
      note("menu &File > E&xit");
      QAction* exit = s_.action({"&File", "E&xit"});
      if (!exit)
        return fail("File > Exit is not on the menu");
      exit->trigger();
    }
    qvtest::Session::settle();
    for (const QString& problem : probe.problems)
      fail(problem);
    if (!failure_.isEmpty())
      return false;
    if (probe.reported != static_cast<int>(open))
      return fail(QString("%1 of %2 sheets reported closing").arg(probe.reported).arg(open));
    if (s_.quits != 1)
      return fail(QString("the application asked to quit %1 times").arg(s_.quits));
    if (global::w_quorvenda_frame.isValid())
      return fail("the frame is still there after Exit");
    for (const SheetModel& m : sheets_)
      if (m.sheet.isValid())
        return fail("a sheet outlived Exit: " + m.title);
    return checkErrors();
  }

  QString report() const {
    QString text = QString("seed %1 (QV_SEED=%1), action #%2: %3\nlast actions:\n")
                       .arg(seed_)
                       .arg(number_)
                       .arg(failure_);
    const std::size_t from = trail_.size() > kTrailShown ? trail_.size() - kTrailShown : 0;
    for (std::size_t i = from; i < trail_.size(); ++i)
      text += "  " + trail_[i] + "\n";
    return text;
  }

 private:
  struct Choice {
    const char* name;
    int weight;
    bool (RandomUser::*act)();  // false when the action does not apply now
  };
  // What the user does, and how often, relatively.
  const std::vector<Choice> choices_{
      {"menu", 20, &RandomUser::menuCommand},
      {"new", 12, &RandomUser::newSheet},
      {"key", 12, &RandomUser::shortcut},
      {"button", 3, &RandomUser::toolbarButton},
      {"activate", 10, &RandomUser::activateSheet},
      {"min/max/restore", 9, &RandomUser::changeSheetState},
      {"close box", 8, &RandomUser::closeBox},
      {"control menu", 3, &RandomUser::controlMenuClose},
      {"arrange", 5, &RandomUser::arrange},
      {"window list", 3, &RandomUser::windowList},
      {"tree open", 3, &RandomUser::openMenuTree},
      {"tree press", 3, &RandomUser::pressMenuTree},
      {"tree close", 2, &RandomUser::closeMenuTree},
      {"toolbars", 5, &RandomUser::toolbarsDialog},
      {"about", 2, &RandomUser::aboutBox},
      {"float close", 1, &RandomUser::closeFloatingToolbar},
      // The toolbar palette and the context menu.
      {"palette double-click", 2, &RandomUser::doubleClickPaletteTitle},
      {"palette drop", 2, &RandomUser::dropPalette},
      {"palette close box", 1, &RandomUser::clickPaletteCloseBox},
      {"toolbar context menu", 1, &RandomUser::toggleToolbarFromContextMenu},
      // The keys and the mouse of the client area (their own block below).
      {"Ctrl+F4", 4, &RandomUser::ctrlF4},
      {"Ctrl+F6", 4, &RandomUser::ctrlF6},
      {"Alt+-", 3, &RandomUser::altMinus},
      {"drag icon", 3, &RandomUser::dragIcon},
      {"more windows", 2, &RandomUser::moreWindows},
      // Real input besides commands.
      {"middle/right click", 6, &RandomUser::otherButtonClick},
      {"double click", 2, &RandomUser::doubleClickTitle},
      {"drag", 3, &RandomUser::drag},
      {"wheel", 3, &RandomUser::wheel},
      {"type/paste", 4, &RandomUser::typeOrPaste},
  };
  std::map<QString, int> done_;

  // --- Drawing -------------------------------------------------------------------------------

  int pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

  void note(const QString& what) {
    if (!trail_.empty() && printTrail_)
      qInfo("%s", qPrintable(trail_.back()));
    trail_.push_back(QString("#%1 %2").arg(number_).arg(what));
  }
  void noteMore(const QString& what) {
    if (!trail_.empty())
      trail_.back() += " " + what;
  }

  bool fail(const QString& why) {
    if (failure_.isEmpty())
      failure_ = why;
    return false;
  }

  // --- What is on screen ---------------------------------------------------------------------

  QList<QMdiSubWindow*> subs() const { return mdi_->subWindowList(QMdiArea::CreationOrder); }

  static rt::Window* windowOf(QMdiSubWindow* sub) {
    return sub ? rt::windowOfWidget(sub) : nullptr;
  }

  bool activeIsSheet() const {
    return dynamic_cast<w_quorvenda_basesheet*>(windowOf(mdi_->currentSubWindow())) != nullptr;
  }

  SheetModel* modelOf(QMdiSubWindow* sub) {
    for (SheetModel& m : sheets_)
      if (m.sub == sub)
        return &m;
    return nullptr;
  }

  QString describe(QMdiSubWindow* sub) const {
    if (!sub)
      return "(none)";
    const int index = static_cast<int>(subs().indexOf(sub));
    return QString("sub %1 \"%2\"").arg(index).arg(sub->windowTitle());
  }

  QMdiSubWindow* randomSub() {
    const QList<QMdiSubWindow*> all = subs();
    return all.isEmpty() ? nullptr : all[pick(static_cast<int>(all.size()))];
  }

  QWidget* toolbarButtonFor(const QString& text) const {
    QToolBar* bar = s_.toolbar();
    if (!bar)
      return nullptr;
    for (QAction* a : bar->actions())
      if (!qobject_cast<QWidgetAction*>(a) && a->iconText() == text)
        return bar->widgetForAction(a);
    return nullptr;
  }

  w_menutree* menuTree() const {
    return tree_ ? dynamic_cast<w_menutree*>(windowOf(tree_)) : nullptr;
  }

  // The window system gives the frame back its activation once a dialog or a floating window has
  // gone; the offscreen platform leaves that to us.
  void ensureFrameActive() {
    if (QApplication::activeWindow() != main_)
      qvtest::activate(main_);
  }

  // --- Actions -------------------------------------------------------------------------------

  // Any item of the shown menu, enabled or not, as a click on it would choose it.
  bool menuCommand() {
    std::vector<Leaf> leaves;
    for (QAction* title : s_.menuBar()->actions())
      if (!title->isSeparator() && title->menu())
        collect(title->menu(), {caption(title)}, leaves);
    std::erase_if(leaves, [this](const Leaf& leaf) {
      // Exit ends the run; it comes once, at the end. The Window menu's list of open windows is
      // built when that menu opens, and `windowList` and `moreWindows` choose from it.
      if (leaf.path == QStringList{"&File", "E&xit"} ||
          (leaf.path.size() == 2 && leaf.path[0] == "&Window" &&
           !kArrangements.contains(leaf.path[1])))
        return true;
      return sheets_.size() >= static_cast<std::size_t>(kMaxSheets) && leaf.path.size() == 3 &&
             kKinds.contains(leaf.path[2]);
    });
    if (leaves.empty())
      return fail("the shown menu has no items");
    const Leaf leaf = leaves[pick(static_cast<int>(leaves.size()))];
    note("menu " + leaf.path.join(" > ") + (leaf.action->isEnabled() ? "" : " (disabled)"));
    return chooseItem(leaf.path, [a = QPointer<QAction>(leaf.action)] {
      if (a)
        a->trigger();
    });
  }

  void collect(QMenu* menu, const QStringList& path, std::vector<Leaf>& out) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator())
        continue;
      if (a->menu())
        collect(a->menu(), path + QStringList{caption(a)}, out);
      else
        out.push_back({path + QStringList{caption(a)}, a});
    }
  }

  // What choosing the item at `path` must do, done by `how`.
  bool chooseItem(const QStringList& path, const std::function<void()>& how) {
    const QString item = path.join(" > ");
    QAction* action = s_.action(path);
    if (!action)
      return fail("no menu item " + item);
    const bool enabled = action->isEnabled() && action->isVisible();
    if (path.size() == 3 && path[1] == "&New") {
      const int kind = static_cast<int>(kKinds.indexOf(path[2])) + 1;
      if (kind > 0 && enabled)
        return expectNewSheet(kind, how);
      return expectNothing(how);  // a placeholder names no window class
    }
    if (!enabled)
      return expectNothing(how);
    if (item == "&File > &Open...")
      return expectMenuErrorBox(how);
    if (item == "&File > &Close")
      return expectActiveCloses(how);
    if (item == "&File > &Print")
      return expectPrint(how);
    if (item == "&File > Print Set&up...")
      return expectPrintSetup(how);
    if (item == "&File > &Toolbars...")
      return expectModal("toolbars", how);
    if (item == "&Help > &About...")
      return expectModal("about", how);
    if (item == "主演 > 主演1 > 歌曲")
      return expectMenuTree(how);
    if (path.size() == 2 && path[0] == "&Window" && kArrangements.contains(path[1]))
      return expectArrangement(static_cast<int>(kArrangements.indexOf(path[1])), how);
    if (item == "主演 > 主演0" || item == "主演 > 主演2" || item == "主演 > 主演1 > 音乐")
      return expectNothing(how);
    for (const QStringList& never : kNeverEnabled)
      if (never == path)
        return fail(item + " is enabled");
    return fail("an item that the menu should not have: " + item);
  }

  bool newSheet() {
    if (sheets_.size() >= static_cast<std::size_t>(kMaxSheets))
      return false;
    const QString kind = kKinds[pick(3)];
    note("menu &File > &New > " + kind);
    QAction* action = s_.action({"&File", "&New", kind});
    return chooseItem({"&File", "&New", kind}, [a = QPointer<QAction>(action)] {
      if (a)
        a->trigger();
    });
  }

  bool shortcut() {
    struct Key {
      const char* name;
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      QStringList item;
    };
    static const std::vector<Key> keys{
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, {"&File", "&Open..."}},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, {"&File", "&Close"}},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, {"&File", "&Print"}},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, {"&Edit", "&Undo"}},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, {"&Edit", "Cu&t"}},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, {"&Edit", "&Copy"}},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, {"&Edit", "&Paste"}},
        {"F1", Qt::Key_F1, Qt::NoModifier, {"&Help", "Help &Index"}},
    };
    const Key& key = keys[pick(static_cast<int>(keys.size()))];
    QWidget* target = QApplication::activeWindow() ? QApplication::activeWindow() : main_;
    note(QString("key %1").arg(key.name));
    return chooseItem(key.item, [target = QPointer<QWidget>(target), &key] {
      if (target)
        QTest::keyClick(target, key.key, key.modifiers);
    });
  }

  bool toolbarButton() {
    QWidget* button = toolbarButtonFor("Open");
    if (!button || !button->isVisible())
      return false;
    note("toolbar button Open");
    return chooseItem({"&File", "&Open..."}, [b = QPointer<QWidget>(button)] {
      if (b)
        QTest::mouseClick(b, Qt::LeftButton);
    });
  }

  bool activateSheet() {
    QMdiSubWindow* sub = randomSub();
    if (!sub)
      return false;
    note("activate " + describe(sub));
    mdi_->setActiveSubWindow(sub);
    qvtest::Session::settle();
    if (mdi_->currentSubWindow() != sub)
      return fail("the activated sheet is not the active one");
    return true;
  }

  // Minimize, maximize or restore a window from its title bar. What state it ends in is Qt's
  // business (with a maximized window in the area Qt may maximize instead of minimizing); the
  // runtime's window state must say what is on screen.
  bool changeSheetState() {
    QMdiSubWindow* sub = randomSub();
    if (!sub)
      return false;
    rt::Window* window = windowOf(sub);
    const int how = pick(3);
    const bool activeInView = sub == mdi_->currentSubWindow() && !sub->isMinimized();
    switch (how) {
      case 0:
        note("minimize " + describe(sub));
        sub->showMinimized();
        break;
      case 1:
        note("maximize " + describe(sub));
        sub->showMaximized();
        break;
      default:
        note("restore " + describe(sub));
        sub->showNormal();
        break;
    }
    qvtest::Session::settle();
    const int shown = sub->isMinimized()   ? rt::Minimized
                      : sub->isMaximized() ? rt::Maximized
                                           : rt::Normal;
    if (window->windowstate.get() != rt::Integer(shown))
      return fail(QString("the window state reads %1 for a window that is %2")
                      .arg(window->windowstate.get().value())
                      .arg(shown));
    // The active window just minimized gives way to one in view.
    return how == 0 && activeInView ? checkActiveInView() : true;
  }

  bool closeBox() {
    QMdiSubWindow* sub = randomSub();
    if (!sub)
      return false;
    note("close box of " + describe(sub));
    return expectSubCloses(sub, [sub = QPointer<QMdiSubWindow>(sub)] {
      if (sub)
        sub->close();
    });
  }

  bool controlMenuClose() {
    QMdiSubWindow* sub = randomSub();
    if (!sub)
      return false;
    QAction* close = nullptr;
    for (QAction* a : sub->systemMenu()->actions())
      if (a->text().contains("Close"))
        close = a;
    if (!close)
      return fail("the control menu of " + describe(sub) + " has no Close");
    note("control menu Close of " + describe(sub));
    return expectSubCloses(sub, [close = QPointer<QAction>(close)] {
      if (close)
        close->trigger();
    });
  }

  bool arrange() {
    const QString item = kArrangements[pick(static_cast<int>(kArrangements.size()))];
    note("menu &Window > " + item);
    QAction* action = s_.action({"&Window", item});
    return chooseItem({"&Window", item}, [a = QPointer<QAction>(action)] {
      if (a)
        a->trigger();
    });
  }

  // Opens the Window menu, whose end lists the open windows, and chooses one of them.
  bool windowList() {
    if (subs().isEmpty())
      return false;
    QAction* title = s_.action({"&Window"});
    if (!title || !title->menu())
      return fail("no Window menu");
    QMenu* menu = title->menu();
    emit menu->aboutToShow();
    // The entries of the last opening go with the next turn of the event loop, before the user
    // sees the menu.
    qvtest::Session::settle();
    // The entries after the last separator: the first nine windows, then More Windows... when
    // there are more.
    std::vector<QAction*> entries;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator())
        entries.clear();
      else
        entries.push_back(a);
    }
    const QList<QMdiSubWindow*> all = subs();
    const std::size_t listed = std::min<std::size_t>(9, all.size());
    if (all.size() > 9) {
      if (entries.empty() || entries.back()->text() != "&More Windows...")
        return fail("the Window menu does not end in More Windows... with more than nine open");
      entries.pop_back();
    }
    if (entries.size() != listed)
      return fail(QString("the Window menu lists %1 windows, %2 are open")
                      .arg(entries.size())
                      .arg(all.size()));
    // The first nine in opening order; an active window past the ninth takes the ninth place.
    QList<QMdiSubWindow*> shown = all.mid(0, static_cast<int>(listed));
    if (QMdiSubWindow* current = mdi_->currentSubWindow();
        current && all.size() > 9 && !shown.contains(current))
      shown.last() = current;
    for (int i = 0; i < static_cast<int>(listed); ++i) {
      QString expected = shown[i]->windowTitle();
      expected.replace('&', "&&");
      expected = QString("&%1 %2").arg(i + 1).arg(expected);
      if (entries[i]->text() != expected)
        return fail("the Window menu lists \"" + entries[i]->text() + "\" for \"" + expected +
                    "\"");
      const bool active = shown[i] == mdi_->currentSubWindow();
      if (entries[i]->isChecked() != active || entries[i]->isCheckable() != active)
        return fail("the Window menu marks another window than the active one");
    }
    emit menu->aboutToHide();
    const int index = pick(static_cast<int>(entries.size()));
    QMdiSubWindow* sub = shown[index];
    note("Window menu entry " + describe(sub));
    entries[index]->trigger();
    qvtest::Session::settle();
    if (mdi_->currentSubWindow() != sub)
      return fail("the window chosen from the Window menu is not the active one");
    if (sub->isMinimized())
      return fail("the window chosen from the Window menu stayed minimized");
    return true;
  }

  bool openMenuTree() {
    note("menu 主演 > 主演1 > 歌曲");
    QAction* action = s_.action({"主演", "主演1", "歌曲"});
    return chooseItem({"主演", "主演1", "歌曲"}, [a = QPointer<QAction>(action)] {
      if (a)
        a->trigger();
    });
  }

  bool pressMenuTree() {
    w_menutree* tree = menuTree();
    if (!tree)
      return false;
    if (treePresses_ >= kMaxPresses)
      return closeMenuTree();
    auto* button = qobject_cast<QPushButton*>(viewOf(tree->cb_1)->widget.data());
    auto* edit = qobject_cast<QPlainTextEdit*>(viewOf(tree->mle_1)->widget.data());
    if (!button || !edit)
      return fail("the menu tree window has no button or no text box");
    if (!button->isVisible()) {
      note("restore " + describe(tree_) + " to reach its button;");
      tree_->showNormal();
      mdi_->setActiveSubWindow(tree_);
      qvtest::Session::settle();
      noteMore("press \"none\"");
    } else {
      note("press \"none\" in the menu tree");
    }
    if (!button->isVisible())
      return fail("the menu tree's button cannot be reached");
    // What the box held (typed and pasted text included) stays; the press adds one line per
    // item, the first being the first menu title.
    const QString before = edit->toPlainText();
    QTest::mouseClick(button, Qt::LeftButton);
    qvtest::Session::settle();
    ++treePresses_;
    const long items = tree->tv_1->itemCount().value();
    if (items != treeItems_)
      return fail(QString("the menu tree holds %1 items, %2 expected").arg(items).arg(treeItems_));
    const QString after = edit->toPlainText();
    if (!after.startsWith(before))
      return fail("a press changed what the text box held");
    QStringList added = after.sliced(before.size()).split('\n');
    if (!added.isEmpty() && added.last().isEmpty())
      added.removeLast();
    if (added.size() != treeItems_)
      return fail(
          QString("a press added %1 lines over %2 items").arg(added.size()).arg(treeItems_));
    if (treeItems_ > 0 && added.first() != "&File")
      return fail("a press added \"" + added.first() + "\" first");
    return true;
  }

  bool closeMenuTree() {
    if (!tree_)
      return false;
    note("close box of the menu tree");
    return expectSubCloses(tree_, [sub = tree_] {
      if (sub)
        sub->close();
    });
  }

  bool toolbarsDialog() {
    note("menu &File > &Toolbars...");
    QAction* action = s_.action({"&File", "&Toolbars..."});
    return chooseItem({"&File", "&Toolbars..."}, [a = QPointer<QAction>(action)] {
      if (a)
        a->trigger();
    });
  }

  bool aboutBox() {
    note("menu &Help > &About...");
    QAction* action = s_.action({"&Help", "&About..."});
    return chooseItem({"&Help", "&About..."}, [a = QPointer<QAction>(action)] {
      if (a)
        a->trigger();
    });
  }

  // The floating toolbar's own window has a close box; it hides the toolbar.
  bool closeFloatingToolbar() {
    QWidget* floating = chrome_->floatingWindow();
    if (toolbar_.alignment != rt::Floating || !floating || !floating->isVisible())
      return false;
    note("close box of the floating toolbar");
    floating->close();
    qvtest::Session::settle();
    toolbar_.visible = false;
    return true;
  }

  // --- The toolbar palette -------------------------------------------------------------------

  // The model's alignment moves; floating remembers where the toolbar was docked.
  void floatOrDockTo(int alignment) {
    if (alignment == rt::Floating && toolbar_.alignment != rt::Floating)
      toolbar_.dockedLast = toolbar_.alignment;
    toolbar_.alignment = alignment;
  }

  rt::ToolbarPalette* shownPalette() const {
    auto* palette = static_cast<rt::ToolbarPalette*>(chrome_->floatingWindow());
    if (toolbar_.alignment != rt::Floating || !palette || !palette->isVisible())
      return nullptr;
    return palette;
  }

  bool doubleClickPaletteTitle() {
    rt::ToolbarPalette* palette = shownPalette();
    if (!palette)
      return false;
    note("double-click on the floating toolbar's title");
    QTest::mouseDClick(palette->titleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 6));
    qvtest::Session::settle();
    toolbar_.alignment = toolbar_.dockedLast;
    return true;
  }

  // Drags the palette by its title onto an edge of the frame, or somewhere inside it.
  bool dropPalette() {
    rt::ToolbarPalette* palette = shownPalette();
    if (!palette)
      return false;
    const int top = main_->menuBar()->geometry().bottom() + 1;
    const int bottom = main_->statusBar()->geometry().top();
    const int width = main_->width();
    // Well clear of the edges' docking bands, however deep the toolbar is.
    const int x = 80 + pick(std::max(1, width - 160));
    const int y = top + 80 + pick(std::max(1, bottom - top - 160));
    const struct {
      const char* name;
      QPoint at;
      int alignment;
    } drops[] = {{"left", {3, y}, rt::AlignAtLeft},
                 {"top", {x, top + 3}, rt::AlignAtTop},
                 {"right", {width - 4, y}, rt::AlignAtRight},
                 {"bottom", {x, bottom - 4}, rt::AlignAtBottom},
                 {"inside", {x, y}, rt::Floating}};
    const auto& drop = drops[pick(5)];
    note(QString("drag the floating toolbar by its title onto the frame (%1)").arg(drop.name));
    qvtest::dragWithMouse(palette->titleBar(), palette->titleBar()->mapToGlobal(QPoint(20, 6)),
                          main_->mapToGlobal(drop.at), 1 + pick(5));
    qvtest::Session::settle();
    toolbar_.alignment = drop.alignment;
    return true;
  }

  bool clickPaletteCloseBox() {
    rt::ToolbarPalette* palette = shownPalette();
    if (!palette)
      return false;
    note("close box in the floating toolbar's title");
    QTest::mouseClick(palette->closeBox(), Qt::LeftButton);
    qvtest::Session::settle();
    toolbar_.visible = false;
    return true;
  }

  // The context menu of the menu bar lists the docked toolbar by its title.
  bool toggleToolbarFromContextMenu() {
    if (toolbar_.alignment == rt::Floating)
      return false;
    std::unique_ptr<QMenu> menu(main_->createPopupMenu());
    QAction* entry = nullptr;
    for (QAction* a : menu ? menu->actions() : QList<QAction*>())
      if (!a->isSeparator())
        entry = a;
    if (!entry || entry->text() != "MDI Application Toolbar")
      return fail("the context menu does not name the toolbar");
    if (entry->isChecked() != toolbar_.visible)
      return fail("the context menu's entry does not show whether the toolbar is on screen");
    note(QString("context menu: %1 the toolbar").arg(toolbar_.visible ? "hide" : "show"));
    entry->trigger();
    qvtest::Session::settle();
    toolbar_.visible = !toolbar_.visible;
    return true;
  }

  // --- Client area: window keys, control menu, icons, More Windows --------------------------

  QWidget* keyWindow() const {
    return QApplication::activeWindow() ? QApplication::activeWindow() : main_;
  }

  // Ctrl+F4 closes the active window of the client area, the menu tree included.
  bool ctrlF4() {
    if (!mdi_->currentSubWindow())
      return false;
    note("key Ctrl+F4");
    return expectActiveCloses([w = QPointer<QWidget>(keyWindow())] {
      if (w)
        QTest::keyClick(w, Qt::Key_F4, Qt::ControlModifier);
    });
  }

  // Ctrl+F6 and Ctrl+Shift+F6: one step through the windows in opening order, round the end.
  bool ctrlF6() {
    const QList<QMdiSubWindow*> all = subs();
    if (all.isEmpty())
      return false;
    const bool back = pick(2) == 0;
    const auto n = all.size();
    const auto at = all.indexOf(mdi_->currentSubWindow());
    QMdiSubWindow* expected =
        at < 0 ? all[back ? n - 1 : 0] : all[((at + (back ? -1 : 1)) % n + n) % n];
    note(back ? "key Ctrl+Shift+F6" : "key Ctrl+F6");
    QTest::keyClick(keyWindow(), Qt::Key_F6,
                    back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    qvtest::Session::settle();
    if (mdi_->currentSubWindow() != expected)
      return fail("Ctrl+F6 did not step to " + describe(expected));
    return true;
  }

  // Alt+- opens the active window's control menu; Escape, or a command by its access key.
  bool altMinus() {
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    if (!sub)
      return false;
    note("key Alt+- on " + describe(sub));
    QTest::keyClick(keyWindow(), Qt::Key_Minus, Qt::AltModifier);
    qvtest::Session::settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu != sub->systemMenu())
      return fail("Alt+- did not open the control menu of " + describe(sub));
    QStringList seen;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isVisible())
        seen << a->text();
    if (seen !=
        QStringList({"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "&Close\tCtrl+F4"}))
      return fail("the control menu holds " + seen.join(", "));
    const int choice = pick(4);
    const bool activeInView = !sub->isMinimized();
    const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_N, Qt::Key_X, Qt::Key_C};
    const char* names[] = {"Escape", "n (Minimize)", "x (Maximize)", "c (Close)"};
    noteMore(names[choice]);
    auto press = [menu = QPointer<QMenu>(menu), key = keys[choice]] {
      if (menu)
        QTest::keyClick(menu, key);
    };
    if (choice == 3)
      return expectSubCloses(sub, press);
    press();
    qvtest::Session::settle();
    // A disabled entry (Minimize on an icon) leaves the menu open; Escape closes it.
    if (QApplication::activePopupWidget() == menu && choice != 0) {
      noteMore("(disabled) Escape");
      QTest::keyClick(menu, Qt::Key_Escape);
      qvtest::Session::settle();
    }
    if (QApplication::activePopupWidget())
      return fail("the control menu stayed open");
    // An icon that the user clicked may be active; one just minimized gives way.
    return choice == 1 && activeInView ? checkActiveInView() : true;
  }

  // An icon is dragged by its title somewhere else in the client area, and stays minimized.
  bool dragIcon() {
    // Behind a maximized sheet the icons are out of reach.
    std::vector<QMdiSubWindow*> icons;
    for (QMdiSubWindow* sub : subs()) {
      if (sub->isMaximized())
        return false;
      if (sub->isMinimized())
        icons.push_back(sub);
    }
    if (icons.empty())
      return false;
    QMdiSubWindow* icon = icons[static_cast<std::size_t>(pick(static_cast<int>(icons.size())))];
    const QPoint grab(icon->width() / 3, icon->height() / 2);
    const QPoint to(pick(std::max(1, mdi_->viewport()->width() - icon->width())),
                    pick(std::max(1, mdi_->viewport()->height() - icon->height())));
    note(QString("drag icon %1 to %2,%3").arg(describe(icon)).arg(to.x()).arg(to.y()));
    const QPoint from = icon->pos();
    // The pointer comes over the title first: that is where the sub-window learns it may move.
    // Events sent straight to the icon: a synthesized press right after an earlier click on it
    // would read as a double click, which restores it.
    auto send = [icon](QEvent::Type type, QPoint at, Qt::MouseButton button,
                       Qt::MouseButtons held) {
      QMouseEvent event(type, QPointF(at), QPointF(icon->mapToGlobal(at)), button, held,
                        Qt::NoModifier);
      QApplication::sendEvent(icon, &event);
    };
    // Where the icon goes: the drag moves it first; once the area has changed its size or lost a
    // window, Qt may line the icons up again afterwards, however late that fires on a busy
    // machine.
    MoveProbe moves;
    icon->installEventFilter(&moves);
    send(QEvent::MouseMove, grab, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + to - from, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, icon->mapFromParent(to) + grab, Qt::LeftButton, Qt::NoButton);
    qvtest::Session::settle();
    icon->removeEventFilter(&moves);
    if (!icon->isMinimized())
      return fail("a dragged icon is no longer minimized");
    if (to != from && moves.positions.empty())
      return fail(QString("the icon did not move from %1,%2 (%3 x %4)")
                      .arg(from.x())
                      .arg(from.y())
                      .arg(icon->width())
                      .arg(icon->height()));
    if (!moves.positions.empty() && icon->pos() != moves.positions.front()) {
      if (!onIconSlot(icon))
        return fail("after its drop the icon moved somewhere Qt does not line icons up");
      ++relined_;
    }
    return true;
  }

  // More Windows... lists every window in opening order; one is picked with the arrow keys and
  // Enter (and comes back active and restored), or the list is cancelled.
  bool moreWindows() {
    const QList<QMdiSubWindow*> all = subs();
    if (all.size() <= 9)
      return false;
    QMenu* menu = s_.action({"&Window"})->menu();
    emit menu->aboutToShow();
    qvtest::Session::settle();
    QAction* more = menu->actions().isEmpty() ? nullptr : menu->actions().last();
    emit menu->aboutToHide();
    if (!more || more->text() != "&More Windows...")
      return fail("no More Windows... with more than nine windows open");
    note("menu &Window > &More Windows...");
    more->trigger();
    qvtest::Session::settle();
    auto* dialog = dynamic_cast<rt::WindowListDialog*>(QApplication::activeModalWidget());
    if (!dialog)
      return fail("More Windows... opened no list");
    QListWidget* list = dialog->list();
    if (list->count() != all.size())
      return fail(
          QString("the list holds %1 windows, %2 are open").arg(list->count()).arg(all.size()));
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() != all[i]->windowTitle())
        return fail("the list names the windows in another order");
    if (list->currentRow() != all.indexOf(mdi_->currentSubWindow()))
      return fail("the list does not start on the active window");
    if (pick(5) == 0) {
      noteMore("Escape");
      QTest::keyClick(list, Qt::Key_Escape);
      qvtest::Session::settle();
      return QApplication::activeModalWidget() ? fail("the list stayed open") : true;
    }
    const int row = pick(static_cast<int>(all.size()));
    noteMore(QString("row %1 Enter").arg(row + 1));
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
      QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    qvtest::Session::settle();
    if (QApplication::activeModalWidget())
      return fail("the list stayed open after Enter");
    if (mdi_->currentSubWindow() != all[row] || all[row]->isMinimized())
      return fail("the window picked from the list is not active and restored");
    return true;
  }

  // Whether an icon stands where Qt lines icons up: in rows from the bottom-left corner.
  bool onIconSlot(QMdiSubWindow* icon) const {
    const int height = mdi_->viewport()->height();
    return icon->width() > 0 && icon->height() > 0 && icon->x() % icon->width() == 0 &&
           (height - icon->y()) % icon->height() == 0 && icon->y() + icon->height() <= height;
  }

  // The active window is one in view whenever a window is not minimized.
  bool checkActiveInView() {
    QMdiSubWindow* active = mdi_->currentSubWindow();
    if (!active || !active->isMinimized())
      return true;
    for (QMdiSubWindow* sub : subs())
      if (!sub->isMinimized())
        return fail("an icon is active while " + describe(sub) + " is in view");
    return true;
  }

  // --- Real input: what a mouse, a keyboard and a desktop do besides choosing commands ---------
  // These go through the window's QWindow where Qt finds the widget under the pointer, as the
  // window system's input does. None of them may open or close a window or start a command
  // unasked; menus that a right click opens are left with Escape, except the text box's own.

  // A point in `widget`, in the coordinates of its top-level window.
  QPoint pointIn(QWidget* widget) {
    const QPoint local(pick(std::max(1, widget->width())), pick(std::max(1, widget->height())));
    return widget->mapTo(widget->window(), local);
  }

  // Where the pointer may go without reaching another sheet's controls: the active window and
  // its children, the client area's background, the toolbar, the status line.
  QWidget* pointerTarget() {
    std::vector<QWidget*> targets{mdi_->viewport()};
    if (QMdiSubWindow* active = mdi_->currentSubWindow())
      for (QWidget* child : active->findChildren<QWidget*>())
        if (child->isVisible())
          targets.push_back(child);
    if (s_.toolbar() && s_.toolbar()->isVisible())
      targets.push_back(s_.toolbar());
    if (QStatusBar* status = main_->findChild<QStatusBar*>(); status && status->isVisible())
      targets.push_back(status);
    return targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))];
  }

  static QString describeWidget(QWidget* w) {
    return QString(w->metaObject()->className()) +
           (w->objectName().isEmpty() ? "" : " " + w->objectName());
  }

  // A popup that an input opened (a context menu, the system menu of a sheet) runs its own
  // loop: this answers it once it shows. In the text box's own menu one of its text commands is
  // chosen; any other menu is left with Escape, as a user who opened it by chance would.
  void answerPopups(QWidget* textBox) {
    QTimer::singleShot(0, qApp, [this, box = QPointer<QWidget>(textBox)] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu)
        return;
      QList<QAction*> textCommands;
      if (box && menu->parentWidget() &&
          (menu->parentWidget() == box || box->isAncestorOf(menu->parentWidget())))
        for (QAction* a : menu->actions())
          if (!a->isSeparator() && a->isEnabled() && !a->menu())
            textCommands << a;
      if (!textCommands.isEmpty() && pick(2) == 0) {
        QAction* chosen = textCommands[pick(static_cast<int>(textCommands.size()))];
        noteMore("-> its menu: " + chosen->text().remove('&'));
        chosen->trigger();
        menu->close();
      } else {
        noteMore("-> a menu, left with Escape");
        QTest::keyClick(menu, Qt::Key_Escape);
      }
    });
  }

  QWidget* textBox() const {
    w_menutree* tree = menuTree();
    return tree ? viewOf(tree->mle_1)->widget.data() : nullptr;
  }

  // Middle and right clicks anywhere the pointer may go (context menus included).
  bool otherButtonClick() {
    QWidget* target = pointerTarget();
    const Qt::MouseButton button = pick(2) == 0 ? Qt::MiddleButton : Qt::RightButton;
    const QPoint at = pointIn(target);
    QWindow* window = target->window()->windowHandle();
    if (!window)
      return false;
    note(QString("%1 click on %2 at %3,%4")
             .arg(button == Qt::MiddleButton ? "middle" : "right")
             .arg(describeWidget(target))
             .arg(at.x())
             .arg(at.y()));
    offerPayload();
    answerPopups(textBox());
    // The click reaches whatever is under the pointer there: another sheet becomes active.
    return expectSameWindows([window = QPointer<QWindow>(window), button, at] {
      if (window)
        QTest::mouseClick(window, button, Qt::NoModifier, at);
    });
  }

  // A point on a sheet's title bar (or its icon's) clear of the system menu icon at its left and
  // of the buttons at its right, in the frame's coordinates; none on a sheet too narrow for one
  // or where another sheet covers it.
  std::optional<QPoint> titlePoint(QMdiSubWindow* sub) {
    constexpr int kIcon = 30, kButtons = 90;
    if (!sub || !sub->isVisible() || sub->width() < kIcon + kButtons + 1)
      return std::nullopt;
    const QPoint at = sub->mapTo(main_, QPoint(kIcon + pick(sub->width() - kIcon - kButtons), 8));
    // Another sheet may lie over that point: the pointer would reach that one instead.
    if (main_->childAt(at) != sub)
      return std::nullopt;
    return at;
  }

  // Double clicks on a sheet's title bar, or on a sheet shown as an icon: it maximizes, or
  // comes back from an icon; another sheet may become the active one.
  bool doubleClickTitle() {
    QMdiSubWindow* sub = randomSub();
    const std::optional<QPoint> title = titlePoint(sub);
    if (!title)
      return false;
    const QPoint at = *title;
    note("double click on the title bar of " + describe(sub));
    return expectSameWindows([window = QPointer<QWindow>(main_->windowHandle()), at] {
      if (window)
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
    });
  }

  // Drags of sheets and icons by their title bars, and of the toolbar by its handle.
  bool drag() {
    QPoint from;
    QString what;
    QMdiSubWindow* sub = randomSub();
    const std::optional<QPoint> title = titlePoint(sub);
    if (title && pick(8) != 0) {
      from = *title;
      what = "the title bar of " + describe(sub);
    } else if (s_.toolbar() && s_.toolbar()->isVisible() && s_.toolbar()->window() == main_) {
      from = s_.toolbar()->mapTo(main_, QPoint(4, 4));
      what = "the toolbar's handle";
    } else {
      return false;
    }
    const QPoint to = pointIn(main_);
    note(QString("drag %1 to %2,%3").arg(what).arg(to.x()).arg(to.y()));
    const int steps = 1 + pick(5);
    const bool toolbar = what == "the toolbar's handle";
    const bool windowsKept =
        expectSameWindows([window = QPointer<QWindow>(main_->windowHandle()), from, to, steps] {
          if (!window)
            return;
          QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
          for (int i = 1; i <= steps && window; ++i)
            QTest::mouseMove(window, from + (to - from) * i / steps);
          if (window)
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
        });
    // The toolbar docks where it was dropped: the frame's alignment follows it, and the checks
    // after each action compare that with where the toolbar is.
    if (toolbar && windowsKept) {
      // The frame's layout moves the toolbar in an animation; the client area has its new size
      // once that has run.
      QTest::qWait(300);
      qvtest::Session::settle();
      const int before = toolbar_.alignment;
      toolbar_.alignment = frame_->toolbaralignment.get().value();
      // Let go inside the client area it floats, and remembers the edge it was dragged from.
      if (toolbar_.alignment == rt::Floating && before != rt::Floating)
        toolbar_.dockedLast = before;
      noteMore(QString("(alignment %1)").arg(toolbar_.alignment));
    }
    return windowsKept;
  }

  // Wheel turns, up or down, over anything the pointer may be over.
  bool wheel() {
    QWidget* target = pointerTarget();
    const QPoint local(pick(std::max(1, target->width())), pick(std::max(1, target->height())));
    const int turns = (1 + pick(3)) * (pick(2) == 0 ? 120 : -120);
    note(QString("wheel %1 over %2").arg(turns / 120).arg(describeWidget(target)));
    return expectNothing([w = QPointer<QWidget>(target), local, turns] {
      if (!w)
        return;
      QWheelEvent event(local, w->mapToGlobal(local), QPoint(), QPoint(0, turns), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(w, &event);
    });
  }

  // What the clipboard holds: nothing, an empty text, a text, a picture, a type nobody reads.
  QString offerPayload() {
    auto data = std::make_unique<QMimeData>();
    QString what;
    switch (pick(6)) {
      case 0:
        QApplication::clipboard()->clear();
        return "nothing";
      case 1:
        data->setText(QString());
        what = "an empty text";
        break;
      case 2:
        data->setText(QStringLiteral("pasted 歌曲\r\nline"));
        what = "a text";
        break;
      case 3: {
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        data->setImageData(picture);
        what = "a picture";
        break;
      }
      case 4:
        data->setData(QStringLiteral("application/x-odd"), QByteArray("\0\xff", 2));
        what = "an odd type";
        break;
      default:
        data->setText(QStringLiteral("x"));
        what = "one letter";
        break;
    }
    QApplication::clipboard()->setMimeData(data.release());
    return what;
  }

  // Typed text and pastes (Ctrl+V, Shift+Insert, a drop) in the text box, the only text control;
  // what it then holds is what was there and what was typed or pasted.
  bool typeOrPaste() {
    auto* box = qobject_cast<QPlainTextEdit*>(textBox());
    if (!box || !box->isVisible())
      return false;
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    const QString before = box->toPlainText();
    QString expected;
    switch (pick(4)) {
      case 0: {
        static const QStringList kTexts{"typed", "歌曲", " ", "a b c", "0123456789"};
        const QString text = kTexts[pick(static_cast<int>(kTexts.size()))];
        note("type \"" + text + "\" in the text box");
        if (text.front().unicode() < 128) {
          QTest::keyClicks(box, text);
        } else {  // Chinese comes from an input method, committed as a whole
          QInputMethodEvent commit;
          commit.setCommitString(text);
          QApplication::sendEvent(box, &commit);
        }
        expected = before + text;
        break;
      }
      case 1:
      case 2: {
        const bool shift = pick(2) == 0;
        note(QString("%1 in the text box with %2")
                 .arg(shift ? "Shift+Insert" : "Ctrl+V")
                 .arg(offerPayload()));
        const QString pasted = QApplication::clipboard()->mimeData()
                                   ? rt::TextEdit::pastedText(QApplication::clipboard()->mimeData())
                                   : QString();
        if (shift)
          QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        else
          QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        expected = before + pasted;
        break;
      }
      default: {
        note("drop " + offerPayload() + " on the text box");
        const QMimeData* offered = QApplication::clipboard()->mimeData();
        const QString pasted = rt::TextEdit::pastedText(offered);
        auto data = std::make_unique<QMimeData>();
        if (offered)
          for (const QString& format : offered->formats())
            data->setData(format, offered->data(format));
        const QPointF at = box->viewport()->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &drop);
        qvtest::Session::settle();
        if (box->toPlainText().size() != before.size() + pasted.size())
          return fail("a drop on the text box inserted something other than its text");
        return true;
      }
    }
    qvtest::Session::settle();
    if (box->toPlainText() != expected)
      return fail("the text box holds \"" + box->toPlainText().right(60) + "\", \"" +
                  expected.right(60) + "\" expected");
    return true;
  }

  // Like expectNothing, but the active window may change (a click reaches the window under it).
  bool expectSameWindows(const std::function<void()>& how) {
    const QList<QMdiSubWindow*> before = subs();
    how();
    qvtest::Session::settle();
    if (!sameWindows(subs(), before))
      return fail("the open windows changed");
    return true;
  }

  // --- Expected effects ----------------------------------------------------------------------

  bool expectNothing(const std::function<void()>& how) {
    const QList<QMdiSubWindow*> before = subs();
    QMdiSubWindow* active = mdi_->currentSubWindow();
    how();
    qvtest::Session::settle();
    if (!sameWindows(subs(), before))
      return fail("the open windows changed");
    if (mdi_->currentSubWindow() != active)
      return fail("the active window changed");
    return true;
  }

  bool expectNewSheet(int kind, const std::function<void()>& how) {
    const QList<QMdiSubWindow*> before = subs();
    how();
    qvtest::Session::settle();
    QList<QMdiSubWindow*> added = subs();
    for (QMdiSubWindow* sub : before)
      added.removeOne(sub);
    if (added.size() != 1)
      return fail(QString("%1 windows opened instead of one sheet").arg(added.size()));
    QMdiSubWindow* sub = added.first();
    auto* sheet = dynamic_cast<w_quorvenda_basesheet*>(windowOf(sub));
    if (!sheet)
      return fail("the new window is not a sheet");
    if (sheet->className() != QString("w_quorvenda_sheet%1").arg(kind).toStdString())
      return fail("the new sheet is a " + QString::fromStdString(sheet->className()));
    if (mdi_->currentSubWindow() != sub)
      return fail("the new sheet is not the active one");
    SheetModel m;
    m.sheet = rt::Ref<w_quorvenda_basesheet>(sheet);
    m.sub = sub;
    m.kind = kind;
    sheets_.push_back(m);
    const auto count = std::count_if(sheets_.begin(), sheets_.end(),
                                     [kind](const SheetModel& o) { return o.kind == kind; });
    sheets_.back().title = QString("%1:%2").arg(kKinds[kind - 1]).arg(count);
    ++opened_;
    maxSheets_ = std::max(maxSheets_, static_cast<int>(sheets_.size()));
    noteMore("-> \"" + sheets_.back().title + "\"");
    return true;
  }

  bool expectActiveCloses(const std::function<void()>& how) {
    QMdiSubWindow* active = mdi_->currentSubWindow();
    if (!active)
      return fail("an item for the active sheet is enabled with no active sheet");
    noteMore("(closes " + describe(active) + ")");
    return expectSubCloses(active, how);
  }

  bool expectSubCloses(QMdiSubWindow* sub, const std::function<void()>& how) {
    // The sub-window goes once the close has run: find what the test knows of it first.
    const bool isTree = sub == tree_;
    const auto known = std::find_if(sheets_.begin(), sheets_.end(),
                                    [sub](const SheetModel& m) { return m.sub == sub; });
    if (!isTree && known == sheets_.end())
      return fail("a window is open that the test does not know");
    const std::size_t index = static_cast<std::size_t>(known - sheets_.begin());
    rt::Ref<rt::Window> window(windowOf(sub));
    QList<QMdiSubWindow*> expected = subs();
    expected.removeOne(sub);
    QPointer<QMdiSubWindow> guard(sub);
    how();
    qvtest::Session::settle();
    if (guard && subs().contains(guard.data()))
      return fail("the window did not close");
    if (!sameWindows(subs(), expected))
      return fail("other windows than the closed one changed");
    if (window.isValid())
      return fail("the closed window was not destroyed");
    if (isTree) {
      tree_ = nullptr;
      treePresses_ = 0;
      treeItems_ = 0;
    } else {
      sheets_.erase(sheets_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return true;
  }

  bool expectMenuErrorBox(const std::function<void()>& how) {
    if (!expectNothing(how))
      return false;
    ++boxes_;
    if (s_.boxes.size() == boxes_ &&
        (s_.boxes.back().title != "Menu Error" ||
         s_.boxes.back().text != "No 'Open' logic defined.  Add logic to the ue_open event in "
                                 "w_quorvenda_frame"))
      return fail("a message box other than the Menu Error box");
    return true;
  }

  bool expectPrint(const std::function<void()>& how) {
    if (!expectNothing(how))
      return false;
    ++printJobsExpected_;
    return true;
  }

  bool expectPrintSetup(const std::function<void()>& how) {
    if (!expectNothing(how))
      return false;
    ++printSetupsExpected_;
    return true;
  }

  bool expectModal(const char* which, const std::function<void()>& how) {
    modalSeen_.clear();
    if (!expectNothing(how))
      return false;
    if (!failure_.isEmpty())
      return false;
    if (modalSeen_ != which)
      return fail(QString("the %1 window did not open modally").arg(which));
    if (QApplication::activeModalWidget())
      return fail("a modal window stayed open");
    if ((global::w_quorvenda_toolbars.isValid() && global::w_quorvenda_toolbars->isOpen()) ||
        (global::w_quorvenda_about.isValid() && global::w_quorvenda_about->isOpen()))
      return fail("a dialog stayed open");
    return true;
  }

  bool expectMenuTree(const std::function<void()>& how) {
    if (tree_) {
      QMdiSubWindow* tree = tree_;
      const QList<QMdiSubWindow*> before = subs();
      how();
      qvtest::Session::settle();
      if (!sameWindows(subs(), before))
        return fail("opening the open menu tree changed the open windows");
      if (mdi_->currentSubWindow() != tree)
        return fail("opening the open menu tree did not bring it to the front");
      return true;
    }
    // The tree mirrors the menu whose creation ran last: the frame's until a sheet opens, then
    // the menu of the sheet opened last, and the frame's again once that sheet has closed.
    const QList<QMdiSubWindow*> before = subs();
    how();
    qvtest::Session::settle();
    QList<QMdiSubWindow*> added = subs();
    for (QMdiSubWindow* sub : before)
      added.removeOne(sub);
    if (added.size() != 1)
      return fail(QString("%1 windows opened instead of the menu tree").arg(added.size()));
    auto* tree = dynamic_cast<w_menutree*>(windowOf(added.first()));
    if (!tree)
      return fail("the new window is not the menu tree");
    tree_ = added.first();
    treePresses_ = 0;
    if (mdi_->currentSubWindow() != tree_)
      return fail("the menu tree is not the active window");
    treeItems_ = kMenuItems;
    const long items = tree->tv_1->itemCount().value();
    if (items != treeItems_)
      return fail(QString("the menu tree holds %1 items, %2 expected").arg(items).arg(treeItems_));
    auto* view = qobject_cast<QTreeWidget*>(viewOf(tree->tv_1)->widget.data());
    if (!view || view->topLevelItemCount() != 5)
      return fail("the menu tree does not show the five menu titles at its root");
    return true;
  }

  bool expectArrangement(int which, const std::function<void()>& how) {
    if (!activeIsSheet())
      return fail("an arrangement is enabled without an active sheet");
    // After the area changed its size or lost a window Qt lines the icons up again on a timer
    // of its own, which may fire during the arrangement, however long ago that was on a busy
    // machine: an icon that moved onto one of the places Qt lines icons up on was moved by Qt.
    resizeProbe_.resized = false;
    // Where the icons are, and the top of the rows that Arrange Icons would line them up in.
    iconsBefore_.clear();
    int iconCount = 0;
    QSize iconSize;
    for (QMdiSubWindow* sub : subs())
      if (sub->isMinimized()) {
        iconsBefore_[sub] = sub->pos();
        iconSize = sub->size();
        ++iconCount;
      }
    {
      const QRect client = mdi_->viewport()->rect();
      const int perRow = std::max(1, client.width() / std::max(1, iconSize.width()));
      const int rows = (iconCount + perRow - 1) / perRow;
      iconRowTop_ = client.height() - rows * iconSize.height();
    }
    const QList<QMdiSubWindow*> before = subs();
    QMdiSubWindow* wasActive = mdi_->currentSubWindow();
    const QSize viewport = mdi_->viewport()->size();
    const bool wasMaximized = std::any_of(before.begin(), before.end(),
                                          [](QMdiSubWindow* sub) { return sub->isMaximized(); });
    how();
    qvtest::Session::settle();
    if (!sameWindows(subs(), before))
      return fail("the open windows changed");
    // An active icon gives way to a sheet in view; otherwise the active window stays.
    if (!wasActive->isMinimized() && mdi_->currentSubWindow() != wasActive)
      return fail("the active window changed");
    // Tiles, layer and cascade keep to the client area above the row of icons, never covering an
    // icon; a tile may reach past the client area only where the sheets' minimum size asks for
    // it. The icons stay where they were, and the active window is one in view.
    const QRect client = mdi_->viewport()->rect();
    std::vector<QMdiSubWindow*> normal, icons;
    for (QMdiSubWindow* sub : subs())
      (sub->isMinimized() ? icons : normal).push_back(sub);
    // Scroll bars that come or go resize the client area, and Qt lines the icons up again along
    // its new bottom edge, as it does when a maximized sheet is restored.
    const bool resized = mdi_->viewport()->size() != viewport;
    for (QMdiSubWindow* icon : icons)
      if (icon->pos() != iconsBefore_.value(icon, icon->pos()) && which != 4 && !resized &&
          !wasMaximized && !onIconSlot(icon))
        return fail(QString("an arrangement moved the icon of %1 from %2,%3 to %4,%5 (area %6x%7)")
                        .arg(describe(icon))
                        .arg(iconsBefore_.value(icon).x())
                        .arg(iconsBefore_.value(icon).y())
                        .arg(icon->x())
                        .arg(icon->y())
                        .arg(viewport.width())
                        .arg(viewport.height()));
    if (!normal.empty() && mdi_->currentSubWindow() && mdi_->currentSubWindow()->isMinimized())
      return fail("after an arrangement the active window is an icon");
    long area = 0;
    for (std::size_t i = 0; i < normal.size(); ++i) {
      QMdiSubWindow* sub = normal[i];
      if (which != 4 && sub->isMaximized())  // Arrange Icons moves the minimized ones only
        return fail("a sheet stayed maximized through an arrangement");
      if (which == 4)
        continue;
      for (QMdiSubWindow* icon : icons)
        if (sub->geometry().intersects(icon->geometry()) && icon->geometry().top() >= iconRowTop_)
          return fail(describe(sub) + " covers the icon of " + describe(icon));
      if (which <= 1) {
        const QSize least = sub->minimumSizeHint();
        if (sub->width() < least.width() || sub->height() < least.height())
          return fail("a tile is smaller than its sheet allows");
        for (std::size_t j = i + 1; j < normal.size(); ++j)
          if (sub->geometry().intersects(normal[j]->geometry()))
            return fail("two tiles overlap");
        area += long(sub->width()) * sub->height();
      } else if (which == 2 && sub->pos() != normal.front()->pos()) {
        return fail("Layer: the sheets do not share one place");
      } else if (which == 3 && !client.contains(sub->pos())) {
        return fail("Cascade: a sheet lies outside the client area");
      }
    }
    // Tiles that fit share the space above the icons without a gap.
    if (which <= 1 && !normal.empty() && !resized) {
      const QRect above(0, 0, client.width(), iconRowTop_);
      bool inside = true;
      for (QMdiSubWindow* sub : normal)
        inside = inside && above.contains(sub->geometry());
      if (inside && area != long(above.width()) * above.height())
        return fail("the tiles leave part of the client area above the icons empty");
    }
    return true;
  }

  // --- Dialogs -------------------------------------------------------------------------------

  void onModal(rt::Window& window) {
    if (auto* toolbars = dynamic_cast<w_quorvenda_toolbars*>(&window)) {
      modalSeen_ = "toolbars";
      runToolbars(rt::Ref<w_quorvenda_toolbars>(toolbars));
    } else if (auto* about = dynamic_cast<w_quorvenda_about*>(&window)) {
      modalSeen_ = "about";
      runAbout(rt::Ref<w_quorvenda_about>(about));
    } else {
      fail("an unexpected modal window: " + QString::fromStdString(window.className()));
    }
  }

  static QAbstractButton* buttonOf(const rt::ControlObject& control) {
    return qobject_cast<QAbstractButton*>(viewOf(&control)->widget.data());
  }

  // A click where a user clicks a radio button or check box: on its indicator.
  static void clickIndicator(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
  }

  // The widget that a key pressed in the dialog goes to.
  static QWidget* keyTarget(QWidget* dialog) {
    QWidget* focus = dialog->focusWidget();
    return focus ? focus : dialog;
  }

  bool checkDialogOpensFromState(w_quorvenda_toolbars& d) {
    using namespace w_quorvenda_toolbars_controls;
    const std::vector<std::pair<rt::RadioButton*, int>> radios{
        {d.rb_left.get(), rt::AlignAtLeft},
        {d.rb_top.get(), rt::AlignAtTop},
        {d.rb_right.get(), rt::AlignAtRight},
        {d.rb_bottom.get(), rt::AlignAtBottom},
        {d.rb_floating.get(), rt::Floating}};
    for (const auto& [radio, value] : radios)
      if (buttonOf(*radio)->isChecked() != (value == toolbar_.alignment))
        return fail("the Toolbars dialog opened with another alignment checked");
    if (d.cb_visible->text.get().str() != (toolbar_.visible ? "&Hide" : "&Show"))
      return fail("the Toolbars dialog opened with \"" +
                  QString::fromStdString(d.cb_visible->text.get().str()) + "\" for a toolbar " +
                  (toolbar_.visible ? "on screen" : "hidden"));
    if (buttonOf(*d.cbx_showtext)->isChecked() != toolbar_.text ||
        buttonOf(*d.cbx_showtips)->isChecked() != toolbar_.tips)
      return fail("the Toolbars dialog opened with other text or tips options");
    return true;
  }

  void runToolbars(rt::Ref<w_quorvenda_toolbars> d) {
    QString steps;
    auto done = [&](const QString& ending) { noteMore("[" + steps + ending + "]"); };
    auto abort = [&](const QString& why) {
      done("");
      fail(why);
    };
    if (!checkDialogOpensFromState(*d))
      return done("");
    QWidget* dialog = rt::hostOf(d.peek())->top();
    const int count = pick(7);
    for (int i = 0; i < count; ++i) {
      const int what = pick(10);
      if (what < 5) {
        const std::vector<std::pair<rt::RadioButton*, int>> radios{
            {d->rb_left.get(), rt::AlignAtLeft},
            {d->rb_top.get(), rt::AlignAtTop},
            {d->rb_right.get(), rt::AlignAtRight},
            {d->rb_bottom.get(), rt::AlignAtBottom},
            {d->rb_floating.get(), rt::Floating}};
        QAbstractButton* radio = buttonOf(*radios[what].first);
        steps += radio->text() + " ";
        const bool was = radio->isChecked();
        clickIndicator(radio);
        if (!was)
          floatOrDockTo(radios[what].second);
        if (!radio->isChecked())
          return abort("a clicked radio button is not checked");
      } else if (what == 5) {
        steps += "Hide/Show ";
        const bool hide = d->cb_visible->text.get().str() == "&Hide";
        QTest::mouseClick(buttonOf(*d->cb_visible), Qt::LeftButton);
        toolbar_.visible = !hide;
        if (d->cb_visible->text.get().str() != (hide ? "&Show" : "&Hide"))
          return abort("Hide/Show did not relabel itself");
      } else if (what == 6) {
        steps += "ShowText ";
        clickIndicator(buttonOf(*d->cbx_showtext));
        toolbar_.text = !toolbar_.text;
      } else if (what == 7) {
        steps += "ShowTips ";
        clickIndicator(buttonOf(*d->cbx_showtips));
        toolbar_.tips = !toolbar_.tips;
      } else if (what == 8) {
        steps += "Tab ";
        QTest::keyClick(keyTarget(dialog), Qt::Key_Tab);
      } else {
        // Enter presses the default button, Hide/Show, unless the focus is on Done.
        QWidget* target = keyTarget(dialog);
        const bool onDone = target == buttonOf(*d->cb_done);
        steps += onDone ? "Enter(on Done) " : "Enter ";
        const bool hide = d->cb_visible->text.get().str() == "&Hide";
        QTest::keyClick(target, Qt::Key_Return);
        if (onDone) {
          if (d.isValid() && d->isOpen())
            return abort("Enter with the focus on Done left the dialog open");
          return done("");
        }
        if (!d.isValid() || !d->isOpen())
          return abort("Enter closed the Toolbars dialog");
        toolbar_.visible = !hide;
      }
      if (!d.isValid() || !d->isOpen())
        return abort("the Toolbars dialog closed by itself");
      if (!checkToolbar())
        return done("");
    }
    switch (pick(4)) {
      case 0:
        done("Done");
        QTest::mouseClick(buttonOf(*d->cb_done), Qt::LeftButton);
        break;
      case 1:
        done("close box");
        dialog->close();
        break;
      case 2:
        done("Escape");
        QTest::keyClick(keyTarget(dialog), Qt::Key_Escape);
        break;
      default:
        done("(left open)");
        return;
    }
    if (d.isValid() && d->isOpen())
      fail("the Toolbars dialog did not close");
  }

  void runAbout(rt::Ref<w_quorvenda_about> d) {
    QWidget* dialog = rt::hostOf(d.peek())->top();
    if (d->st_copyright->text.get().str() != "<Your text here>")
      return void(fail("the About box shows another text"));
    switch (pick(5)) {
      case 0:
        noteMore("[Enter]");
        QTest::keyClick(keyTarget(dialog), Qt::Key_Return);
        break;
      case 1:
        noteMore("[OK]");
        QTest::mouseClick(buttonOf(*d->cb_ok), Qt::LeftButton);
        break;
      case 2:
        noteMore("[close box]");
        dialog->close();
        break;
      case 3:
        noteMore("[Escape]");
        QTest::keyClick(keyTarget(dialog), Qt::Key_Escape);
        break;
      default:
        noteMore("[left open]");
        return;
    }
    if (d.isValid() && d->isOpen())
      fail("the About box did not close");
  }

  // --- Checks after every action (consistency_check.h) ------------------------------------

  bool verify() {
    if (!failure_.isEmpty())
      return false;
    const QString problem = checkProgram(s_, model_);
    return problem.isEmpty() || fail(problem);
  }
  bool checkToolbar() {
    const QString problem = qvrandom::checkToolbar(s_, model_);
    return problem.isEmpty() || fail(problem);
  }
  bool checkErrors() {
    const QString problem = checkRuntimeErrors(s_, model_);
    return problem.isEmpty() || fail(problem);
  }

  qvtest::Session& s_;
  const std::uint64_t seed_;
  std::mt19937_64 rng_;
  std::uint64_t number_ = 0;
  std::vector<QString> trail_;
  const bool printTrail_ = qEnvironmentVariableIsSet("QV_TRAIL");
  QString failure_;

  // What the program should be; the actions keep it up to date (program_model.h).
  ProgramModel model_;
  rt::Ref<w_quorvenda_frame>& frame_ = model_.frame;
  rt::Ref<rt::Menu>& frameMenu_ = model_.frameMenu;
  QMainWindow*& main_ = model_.main;
  QMdiArea*& mdi_ = model_.mdi;
  rt::FrameChrome*& chrome_ = model_.chrome;
  std::vector<SheetModel>& sheets_ = model_.sheets;
  QPointer<QMdiSubWindow>& tree_ = model_.tree;
  ToolbarModel& toolbar_ = model_.toolbar;
  std::vector<int>& expectedErrors_ = model_.expectedErrors;
  std::size_t& boxes_ = model_.boxes;
  int& printJobs_ = model_.printJobs;
  int& printJobsExpected_ = model_.printJobsExpected;
  int& printSetups_ = model_.printSetups;
  int& printSetupsExpected_ = model_.printSetupsExpected;
  QTemporaryDir printDir_;

  int treePresses_ = 0;
  long treeItems_ = 0;
  ResizeProbe resizeProbe_;
  int relined_ = 0;  // drags that Qt undid by lining the icons up after a resize or a close
  // Icons before an arrangement, and the top of the rows of icons.
  QHash<QMdiSubWindow*, QPoint> iconsBefore_;
  int iconRowTop_ = 0;
  QString modalSeen_;
  int maxSheets_ = 0;
  int opened_ = 0;
  // Print jobs go to a file of the run's own and are counted.
  const rt::testing::ScopedPrinterFactory printerHook_{[this] {
    ++printJobs_;
    auto printer = std::make_unique<QPdfWriter>(printDir_.filePath("sheet.pdf"));
    printer->setResolution(96);
    return printer;
  }};
  const rt::testing::ScopedPrintSetupHandler printSetupHook_{[this](rt::PrintSettings&) {
    ++printSetups_;
    return 1;
  }};
  const rt::testing::ScopedPrintFailureHandler printFailureHook_{
      [this](const std::string& message) {
        fail("a print job failed: " + QString::fromStdString(message));
      }};
};

}  // namespace

class TestRandomActions : public QObject {
  Q_OBJECT
 private slots:
  void randomActionsKeepTheProgramConsistent() {
    const std::uint64_t seed = envNumber("QV_SEED", kDefaultSeed);
    const std::uint64_t actions = envNumber("QV_ACTIONS", kDefaultActions);
    qInfo("seed %llu, %llu actions (QV_SEED, QV_ACTIONS)", static_cast<unsigned long long>(seed),
          static_cast<unsigned long long>(actions));
    const auto started = std::chrono::steady_clock::now();
    qvtest::Session s;
    RandomUser user(s, seed);
    bool ok = user.start();
    for (std::uint64_t n = 1; ok && n <= actions; ++n)
      ok = user.step(n);
    if (ok)
      ok = user.finish();
    if (!ok)
      QFAIL(qPrintable(user.report()));
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    qInfo("%llu actions in %.1f s: %s", static_cast<unsigned long long>(actions), seconds,
          qPrintable(user.summary()));
  }
};

QTEST_MAIN(TestRandomActions)
#include "test_random_actions.moc"
