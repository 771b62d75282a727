// The frame menu's item tree, the sheet menu derived from it, and how both are shown.

#include <QAccessible>
#include <QImage>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "menus/m_quorvenda_frame.h"
#include "menus/m_quorvenda_sheet.h"
#include "platform/codes.h"
#include "platform/qt/testing.h"
#include "sheets/n_quorvenda_sheetmanager.h"
#include "sheets/w_quorvenda_basesheet.h"
#include "support/test_support.h"

namespace {
int countItems(rt::Menu& menu) {
  int n = 0;
  for (rt::Long i = 1; i <= rt::UpperBound(menu.item); i = i + 1) {
    n += 1 + countItems(*menu.item[i].read());
  }
  return n;
}
bool isEnabled(const rt::Ref<rt::Menu>& item) {
  return rt::Boolean(item->enabled).isTrue();
}
// The darkest grey of the pixels under a title of the menu bar as drawn now.
int darkestGrey(QMenuBar* bar, const QString& caption) {
  const QImage shot = bar->grab().toImage();
  const qreal ratio = shot.devicePixelRatio();
  for (QAction* title : bar->actions()) {
    if (title->text() != caption)
      continue;
    const QRect rect = bar->actionGeometry(title);
    int darkest = 255;
    for (int y = int(rect.top() * ratio); y < int((rect.bottom() + 1) * ratio); ++y)
      for (int x = int(rect.left() * ratio); x < int((rect.right() + 1) * ratio); ++x)
        darkest = std::min(darkest, qGray(shot.pixel(x, y)));
    return darkest;
  }
  return -1;
}
}  // namespace

class TestFrameMenu : public QObject {
  Q_OBJECT
 private slots:
  // The 主演 title, in its Song face, is drawn as dark as the Latin titles beside it: a title
  // drawn grey reads as disabled (it was some 70 grey levels lighter than File).
  void theChineseTitleIsDrawnAsDarkAsTheLatinOnes() {
    qvtest::Session s;
    QMenuBar* bar = s.menuBar();
    const int file = darkestGrey(bar, "&File");
    const int edit = darkestGrey(bar, "&Edit");
    const int cast = darkestGrey(bar, "主演");
    QVERIFY(file >= 0 && edit >= 0 && cast >= 0);
    QVERIFY2(cast <= std::max(file, edit) + 25,
             qPrintable(QString("主演 %1, File %2, Edit %3").arg(cast).arg(file).arg(edit)));
    QVERIFY(rt::hasHanCharacters("主演1") && !rt::hasHanCharacters("&File"));
  }

  // A screen reader gets an item's caption before the tab as its name and the shortcut as its
  // key binding (it read "Open...<tab>Ctrl+O" out); the menu shows the caption as stored.
  void itemsAreNamedWithoutTheirShortcutText_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("Open") << "&Open...\tCtrl+O"
                          << "Open..."
                          << "Ctrl+O";
    QTest::newRow("Close") << "&Close\tCtrl+W"
                           << "Close"
                           << "Ctrl+W";
    QTest::newRow("Help Index") << "Help &Index\tF1"
                                << "Help Index"
                                << "F1";
    QTest::newRow("no shortcut") << "Print Set&up..."
                                 << "Print Setup..."
                                 << "";
  }
  void itemsAreNamedWithoutTheirShortcutText() {
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QFETCH(QString, key);
    qvtest::Session s;
    QAction* action = nullptr;
    QMenu* menu = nullptr;
    for (const char* title : {"&File", "&Help"}) {
      QMenu* under = s.action({title})->menu();
      for (QAction* a : under->actions())
        if (rt::shownCaption(a) == caption)
          action = a, menu = under;
    }
    QVERIFY(action && menu);
    QAccessibleInterface* item = nullptr;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; list && i < list->childCount(); ++i)
      if (list->child(i) && list->child(i)->object() == action)
        item = list->child(i);
    QVERIFY(item);
    QCOMPARE(item->text(QAccessible::Name), name);
    // The key binding a screen reader is given (the accessibility bridge reads the accelerator).
    if (!key.isEmpty())
      QCOMPARE(item->text(QAccessible::Accelerator), key);
    if (!key.isEmpty()) {
      // The menu draws the stored text where Qt would write the shortcut itself.
      const QString qts =
          action->text() + '\t' + action->shortcut().toString(QKeySequence::NativeText);
      QCOMPARE(rt::shownMenuItemText(menu, qts), caption);
    }
  }

  void treeHasFortySixItemsInTheDeclaredShape() {
    rt::Ref<m_quorvenda_frame> menu = rt::Create<m_quorvenda_frame>();
    QCOMPARE(countItems(*menu), 46);
    const std::vector<std::pair<rt::Menu*, int>> bounds = {{menu.peek(), 5},
                                                           {menu->m_file.peek(), 10},
                                                           {menu->m_file->m_new.peek(), 10},
                                                           {menu->m_主演.peek(), 3},
                                                           {menu->m_主演->m_主演1.peek(), 2},
                                                           {menu->m_edit.peek(), 6},
                                                           {menu->m_window.peek(), 6},
                                                           {menu->m_help.peek(), 4},
                                                           {menu->m_file->m_open.peek(), 0}};
    for (auto [item, expected] : bounds)
      QCOMPARE(rt::UpperBound(item->item).value(), expected);
    // The named references and item[] hold the same objects.
    QVERIFY(menu->item[1].read() == menu->m_file);
    QVERIFY(menu->m_file->item[2].read() == menu->m_file->m_open);
    QVERIFY(menu->m_help->item[4].read() == menu->m_help->m_aboutquickapp);
    QCOMPARE(rt::String(menu->m_help->m_aboutquickapp->microhelp).str(),
             std::string("Display \"About\" window"));
    QCOMPARE(menu->m_file->m_exit->menuitemtype.value(), std::int16_t(rt::MenuItemTypeExit));
    QVERIFY(menu->m_help->shifttoright.isTrue());
    rt::Destroy(menu);
  }

  void initialEnabledStatesAndShortcuts() {
    rt::Ref<m_quorvenda_frame> menu = rt::Create<m_quorvenda_frame>();
    QVERIFY(!isEnabled(menu->m_file->m_close) && !isEnabled(menu->m_file->m_print));
    for (auto item :
         {rt::Ref<rt::Menu>(menu->m_edit->m_undo), rt::Ref<rt::Menu>(menu->m_edit->m_cut),
          rt::Ref<rt::Menu>(menu->m_edit->m_clear), rt::Ref<rt::Menu>(menu->m_window->m_layer),
          rt::Ref<rt::Menu>(menu->m_help->m_helpindex)})
      QVERIFY(!isEnabled(item));
    QVERIFY(isEnabled(menu->m_file->m_open) && isEnabled(menu->m_file->m_exit));
    QCOMPARE(viewOf(menu->m_file->m_open)->action->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(viewOf(menu->m_file->m_close)->action->shortcut(), QKeySequence("Ctrl+W"));
    QCOMPARE(viewOf(menu->m_help->m_helpindex)->action->shortcut(), QKeySequence("F1"));
    QVERIFY(viewOf(menu->m_edit->m_clear)->action->shortcut().isEmpty());
    QVERIFY(viewOf(menu->m_file->m_dash1)->action->isSeparator());
    QCOMPARE(rt::String(menu->m_file->m_dash1->text).str(), std::string("-"));
    rt::Destroy(menu);
  }

  // A destroyed menu's Qt side goes a moment later (its action may be the one being triggered):
  // meanwhile its action does nothing, and whatever watches the action and the submenu, as
  // Qt's accessibility cache does, learns when they are gone.
  void itsQtSideGoesAndTellsItsWatchers() {
    rt::Ref<m_quorvenda_frame> menu = rt::Create<m_quorvenda_frame>();
    QPointer<QAction> open = viewOf(menu->m_file->m_open)->action;
    QPointer<QMenu> file = viewOf(menu->m_file)->submenu();
    QVERIFY(open && file);
    QStringList told;
    QObject::connect(open, &QObject::destroyed, [&told] { told << "action"; });
    QObject::connect(file, &QObject::destroyed, [&told] { told << "submenu"; });
    rt::Destroy(menu);
    QVERIFY(open && file);
    open->trigger();  // reaches no item: it has been freed
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!open && !file);
    told.sort();
    QCOMPARE(told, QStringList({"action", "submenu"}));
  }

  // A frame shows one menu at a time: the menu it stops showing hands its Qt side on to the one
  // it shows next, also when code destroys it while it is shown. The menu bar and the toolbar
  // keep the same actions while sheets open and close.
  void shownMenusHandTheirQtSideOn() {
    qvtest::Session s;
    const QPointer<QAction> open = s.action({"&File", "&Open..."});
    QVERIFY(open);
    struct Step {
      const char* what;
      std::function<void()> run;
      int sheets;
    };
    const Step steps[] = {
        {"a sheet opens", [&s] { s.openSheet("Untitled for Sheet 1"); }, 1},
        {"a second sheet opens", [&s] { s.openSheet("Untitled for Sheet 1"); }, 2},
        {"a sheet closes",
         [&s] {
           s.choose({"&File", "&Close"});
         },
         1},
        {"code destroys the shown menu",
         [&s] {
           rt::Ref<n_quorvenda_sheetmanager> manager = s.frame()->inv_sheetmgt;
           rt::Destroy(manager->iw_opensheets[1]->menuid);
         },
         1},
        {"the sheet of the destroyed menu closes by its close box",
         [&s] { s.mdi()->currentSubWindow()->close(); }, 0},
        {"a sheet opens again", [&s] { s.openSheet("Untitled for Sheet 1"); }, 1},
    };
    for (const Step& step : steps) {
      step.run();
      qvtest::Session::settle();
      QCOMPARE(s.mdi()->subWindowList().size(), step.sheets);
      QVERIFY2(open && s.action({"&File", "&Open..."}) == open.data(), step.what);
      QVERIFY2(s.toolbar()->actions().contains(open.data()), step.what);
    }
  }

  // The Qt side a sheet's menu is handed shows that menu's own fields wherever they differ from
  // the menu it comes from: a field changed on the menu of a sheet in the background reads back
  // as the sheets take turns, and so does the same change made to the menu shown.
  void aHandedOnQtSideShowsTheMenusOwnFields() {
    using Item = std::function<rt::Menu&(m_quorvenda_sheet&)>;
    using Change = std::function<void(rt::Menu&)>;
    using Read = std::function<QString(const QAction&)>;
    struct Field {
      const char* what;
      QStringList shownAs;  // the item's path in the menu bar
      Item item;
      Change change;
      Read read;
      QString before, after;
    };
    const QStringList openPath = {"&File", "&Open..."}, newPath = {"&File", "&New"};
    const Item open = [](m_quorvenda_sheet& m) -> rt::Menu& { return *m.m_file->m_open; };
    // A submenu's title is the submenu's own action.
    const Item news = [](m_quorvenda_sheet& m) -> rt::Menu& { return *m.m_file->m_new; };
    const Read caption = [](const QAction& a) { return rt::shownCaption(&a); };
    const Read visible = [](const QAction& a) {
      return QString(a.isVisible() ? "shown" : "hidden");
    };
    const Read enabled = [](const QAction& a) {
      return QString(a.isEnabled() ? "enabled" : "disabled");
    };
    const Field fields[] = {
        {"caption", openPath, open, [](rt::Menu& i) { i.text = "&Fetch...\tCtrl+O"; }, caption,
         "&Open...\tCtrl+O", "&Fetch...\tCtrl+O"},
        {"caption without its shortcut", openPath, open, [](rt::Menu& i) { i.text = "&Fetch..."; },
         caption, "&Open...\tCtrl+O", "&Fetch..."},
        // The caption names the shortcut it was put beside only while the action has that one.
        {"shortcut", openPath, open, [](rt::Menu& i) { i.shortcut = rt::keys::ctrl('F'); },
         [](const QAction& a) {
           return a.shortcut().toString(QKeySequence::PortableText) + " | " + a.text();
         },
         "Ctrl+O | &Open...", "Ctrl+F | &Open...\tCtrl+O"},
        {"help line", openPath, open, [](rt::Menu& i) { i.microhelp = "Fetch a file"; },
         [](const QAction& a) { return a.statusTip(); }, "Open...", "Fetch a file"},
        {"toolbar text and tip", openPath, open,
         [](rt::Menu& i) { i.toolbaritemtext = "Fetch,Fetch a file"; },
         [](const QAction& a) { return a.iconText() + " | " + a.toolTip(); }, "Open | Open",
         "Fetch | Fetch a file"},
        {"visible", openPath, open, [](rt::Menu& i) { i.visible = false; }, visible, "shown",
         "hidden"},
        {"enabled", openPath, open, [](rt::Menu& i) { i.enabled = false; }, enabled, "enabled",
         "disabled"},
        {"submenu visible", newPath, news, [](rt::Menu& i) { i.visible = false; }, visible, "shown",
         "hidden"},
        {"submenu enabled", newPath, news, [](rt::Menu& i) { i.enabled = false; }, enabled,
         "enabled", "disabled"},
    };
    for (const Field& field : fields) {
      qvtest::Session s;
      QMdiSubWindow* first = s.openSheet("Untitled for Sheet 1");
      QMdiSubWindow* second = s.openSheet("Untitled for Sheet 1");
      qvtest::Session::settle();
      const QPointer<QAction> action = s.action(field.shownAs);
      QVERIFY2(action && first && second && s.mdi()->currentSubWindow() == second, field.what);
      rt::Ref<n_quorvenda_sheetmanager> manager = s.frame()->inv_sheetmgt;
      const auto itemOf = [&manager, &field](int sheet) -> rt::Menu& {
        return field.item(*rt::ref_cast<m_quorvenda_sheet>(manager->iw_opensheets[sheet]->menuid));
      };
      const auto show = [&s, &field, &action](QMdiSubWindow* sheet) {
        s.mdi()->setActiveSubWindow(sheet);
        qvtest::Session::settle();
        return action ? field.read(*action) : QString("gone");
      };
      field.change(itemOf(1));
      QVERIFY2(field.read(*action) == field.before, field.what);
      for (int turn = 0; turn < 2; ++turn) {
        QVERIFY2(show(first) == field.after, field.what);
        QVERIFY2(show(second) == field.before, field.what);
      }
      field.change(itemOf(2));
      QVERIFY2(field.read(*action) == field.after, field.what);
      QVERIFY2(show(first) == field.after && show(second) == field.after, field.what);
    }
  }

  void globalReferenceNamesTheMenuCreatedLast() {
    rt::Ref<m_quorvenda_frame> first = rt::Create<m_quorvenda_frame>();
    QVERIFY(global::m_quorvenda_frame == first);
    rt::Ref<m_quorvenda_sheet> sheet = rt::Create<m_quorvenda_sheet>();
    QVERIFY(global::m_quorvenda_frame == sheet);
    QVERIFY(global::m_quorvenda_sheet == sheet);
    rt::Destroy(sheet);
    // Destroying does not move the reference back; it now names a destroyed object.
    QVERIFY(!global::m_quorvenda_frame.isNull() && !rt::IsValid(global::m_quorvenda_frame));
    rt::Destroy(first);
  }

  void sheetMenuEnablesSevenItems() {
    rt::Ref<m_quorvenda_sheet> menu = rt::Create<m_quorvenda_sheet>();
    for (auto item :
         {rt::Ref<rt::Menu>(menu->m_file->m_close), rt::Ref<rt::Menu>(menu->m_file->m_print),
          rt::Ref<rt::Menu>(menu->m_window->m_tilevertical),
          rt::Ref<rt::Menu>(menu->m_window->m_tilehorizontal),
          rt::Ref<rt::Menu>(menu->m_window->m_layer), rt::Ref<rt::Menu>(menu->m_window->m_cascade),
          rt::Ref<rt::Menu>(menu->m_window->m_arrangeicons)})
      QVERIFY(isEnabled(item));
    for (auto item :
         {rt::Ref<rt::Menu>(menu->m_edit->m_undo), rt::Ref<rt::Menu>(menu->m_edit->m_paste),
          rt::Ref<rt::Menu>(menu->m_help->m_helpindex), rt::Ref<rt::Menu>(menu->m_help->m_search)})
      QVERIFY(!isEnabled(item));
    QCOMPARE(countItems(*menu), 46);
    rt::Destroy(menu);
  }

  void failedSubItemEndsItsParentsCreate() {
    rt::Ref<m_quorvenda_frame> menu;
    {
      rt::testing::ScopedMenuItemFailure failing(typeid(m_quorvenda_frame_items::m_close).name());
      menu = rt::Create<m_quorvenda_frame>();
    }
    // File stops at Close: New and Open exist, later items do not, and item[] stays empty.
    QVERIFY(rt::IsValid(menu->m_file->m_new) && rt::IsValid(menu->m_file->m_open));
    QVERIFY(menu->m_file->m_close.isNull() && menu->m_file->m_exit.isNull());
    QCOMPARE(rt::UpperBound(menu->m_file->item).value(), 0);
    // The rest of the tree is built as usual.
    QCOMPARE(rt::UpperBound(menu->item).value(), 5);
    QCOMPARE(rt::UpperBound(menu->m_edit->item).value(), 6);
    rt::Destroy(menu);  // null sub-items are skipped
  }

  void liveVisibleAndEnabledFollowCode() {
    qvtest::Session s;
    rt::Ref<m_quorvenda_frame> menu = rt::ref_cast<m_quorvenda_frame>(s.frame()->menuid);
    QAction* close = s.action({"&File", "&Close"});
    QVERIFY(!close->isEnabled());
    menu->m_file->m_close->enabled = true;
    QVERIFY(close->isEnabled());
    menu->m_file->m_close->visible = false;
    QVERIFY(!close->isVisible());
    menu->m_file->m_new->m_sheet1->text = "Renamed";
    QVERIFY(s.action({"&File", "&New", "Renamed"}) != nullptr);
  }

  void disabledShortcutsDoNothing() {
    qvtest::Session s;
    QVERIFY(QTest::qWaitForWindowActive(s.mainWindow()));
    QTest::keyClick(s.mainWindow(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(s.mainWindow(), Qt::Key_F1);
    qvtest::Session::settle();
    QVERIFY(s.errors.empty() && s.boxes.empty());
    // Ctrl+O is enabled and reaches File > Open.
    QTest::keyClick(s.mainWindow(), Qt::Key_O, Qt::ControlModifier);
    qvtest::Session::settle();
    QCOMPARE(s.boxes.size(), std::size_t(1));
  }
};

QTEST_MAIN(TestFrameMenu)
#include "test_frame_menu.moc"
