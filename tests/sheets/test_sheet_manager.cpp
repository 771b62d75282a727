// The sheet manager: the register of kinds, File > New labelling, and the open-sheet list.

#include <QMdiSubWindow>
#include <QTest>

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "menus/m_quorvenda_frame.h"
#include "platform/qt/testing.h"
#include "sheets/n_quorvenda_sheetmanager.h"
#include "sheets/w_quorvenda_basesheet.h"
#include "support/test_support.h"

namespace {
rt::Ref<m_quorvenda_frame> frameMenu() {
  return rt::ref_cast<m_quorvenda_frame>(global::w_quorvenda_frame->menuid);
}
// text, tag and visible of the frame's ten File > New items.
struct Item {
  std::string text, tag;
  bool visible;
};
std::vector<Item> newItems() {
  std::vector<Item> items;
  rt::Array<rt::Ref<rt::Menu>> list = frameMenu()->m_file->m_new->item;
  for (rt::Long i = 1; i <= rt::UpperBound(list); i = i + 1) {
    rt::Ref<rt::Menu> item = list[i];
    items.push_back({rt::String(item->text).str(), rt::String(item->tag).str(),
                     rt::Boolean(item->visible).isTrue()});
  }
  return items;
}
n_quorvenda_sheetmanager& manager() {
  return *global::w_quorvenda_frame->inv_sheetmgt;
}
}  // namespace

class TestSheetManager : public QObject {
  Q_OBJECT
 private slots:
  void startUpRegistersThreeKinds() {
    qvtest::Session s;
    const auto items = newItems();
    QCOMPARE(items.size(), std::size_t(10));
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(items[i].text, "Untitled for Sheet " + std::to_string(i + 1));
      QCOMPARE(items[i].tag, "w_quorvenda_sheet" + std::to_string(i + 1));
      QVERIFY(items[i].visible);
    }
    for (int i = 3; i < 10; ++i)
      QVERIFY(!items[i].visible);
    QCOMPARE(rt::UpperBound(manager().im_items).value(), 10);
  }

  void resetMenuRestoresVisiblePlaceholders() {
    qvtest::Session s;
    QCOMPARE(manager().of_resetmenu().value(), 1);
    const auto items = newItems();
    for (int i = 0; i < 10; ++i) {
      const std::string placeholder = "<sheet" + std::to_string(i + 1) + ">";
      QCOMPARE(items[i].text, placeholder);
      QCOMPARE(items[i].tag, placeholder);
      QVERIFY(items[i].visible);
    }
  }

  void registerSheetRefusesADuplicateAndFillsTheNextItem() {
    qvtest::Session s;
    QCOMPARE(manager().of_registersheet("W_QUORVENDA_SHEET1", "again").value(), -1);
    QCOMPARE(rt::UpperBound(manager().is_sheets).value(), 3);
    QCOMPARE(newItems()[3].visible, false);
    QCOMPARE(manager().of_registersheet("W_Extra", "Extra").value(), 1);
    QCOMPARE(rt::String(manager().is_sheets[4]).str(), std::string("w_extra"));
    const auto items = newItems();
    QCOMPARE(items[3].tag, std::string("W_Extra"));  // the menu gets the name as passed
    QCOMPARE(items[3].text, std::string("Extra"));
    QVERIFY(items[3].visible);
    QVERIFY(!items[4].visible);
  }

  void eleventhKindIsRegisteredWithoutAnItem() {
    qvtest::Session s;
    for (int i = 4; i <= 10; ++i)
      QCOMPARE(manager().of_registersheet(rt::String("k" + std::to_string(i)), "K").value(), 1);
    QCOMPARE(manager().of_registersheet("k11", "K11").value(), 1);
    QCOMPARE(rt::UpperBound(manager().is_sheets).value(), 11);
    for (const auto& item : newItems()) {
      QVERIFY(item.visible);
      QVERIFY(item.tag != "k11");
    }
  }

  void unregisterRemovesEveryMatchButLeavesTheMenu() {
    qvtest::Session s;
    QCOMPARE(manager().of_unregistersheet("nothing").value(), 1);
    QCOMPARE(rt::UpperBound(manager().is_sheets).value(), 3);
    manager().is_sheets[4] = "w_quorvenda_sheet2";
    manager().is_display[4] = "dup";
    QCOMPARE(manager().of_unregistersheet("W_QUORVENDA_SHEET2").value(), 1);
    QCOMPARE(rt::UpperBound(manager().is_sheets).value(), 2);
    QCOMPARE(rt::String(manager().is_display[2]).str(), std::string("Untitled for Sheet 3"));
    QCOMPARE(newItems()[1].text, std::string("Untitled for Sheet 2"));
  }

  void registerSheetsWithFewerDisplayNames() {
    qvtest::Session s;
    rt::Array<rt::String> kinds{"a", "b"};
    rt::Array<rt::String> names{"A"};
    QCOMPARE(manager().of_registersheets(kinds, names).value(), 1);
    const auto items = newItems();
    QCOMPARE(items[0].text, std::string("A"));
    QCOMPARE(items[1].tag, std::string("b"));
    QVERIFY(rt::String(frameMenu()->m_file->m_new->m_sheet2->text).isNull());
    QVERIFY(!items[2].visible);
  }

  void openCountAndForget() {
    qvtest::Session s;
    QCOMPARE(manager().of_opensheet("no_such_class").value(), -1);
    QCOMPARE(manager().of_sheetcount().value(), 0);
    QCOMPARE(manager().of_opensheet("w_quorvenda_sheet1").value(), 1);
    QCOMPARE(manager().of_opensheet("w_quorvenda_sheet1").value(), 1);
    qvtest::Session::settle();
    rt::Ref<w_quorvenda_basesheet> first = manager().iw_opensheets[1];
    rt::Ref<w_quorvenda_basesheet> second = manager().iw_opensheets[2];
    QCOMPARE(manager().of_classcount(first).value(), 2);
    // A sheet that is not in the list changes nothing; null removes nothing.
    QCOMPARE(manager().of_sheetisclosing(rt::Ref<w_quorvenda_basesheet>()).value(), 2);
    rt::Close(first);
    QCOMPARE(manager().of_sheetcount().value(), 1);
    QCOMPARE(manager().of_classcount(second).value(), 1);
    rt::Close(second);
    QCOMPARE(s.frame()->of_getsheetcount().value(), 0);
  }

  void openAllSheets() {
    qvtest::Session s;
    QCOMPARE(manager().of_openallsheets().value(), 1);
    QCOMPARE(manager().of_sheetcount().value(), 3);
    QCOMPARE(rt::ClassName(manager().iw_opensheets[3].read()).str(),
             std::string("w_quorvenda_sheet3"));
    manager().is_sheets[4] = "missing";
    QCOMPARE(manager().of_openallsheets().value(), -1);
    QCOMPARE(manager().of_sheetcount().value(), 6);
    rt::Array<rt::String> none;
    manager().is_sheets = none;
    QCOMPARE(manager().of_openallsheets().value(), 1);
  }

  // A kind registered while a sheet is open shows on the frame's menu and on the menus of the
  // sheets opened afterwards; the menu of the sheet already open stays as it was copied.
  void aKindRegisteredLaterReachesTheSheetsOpenedAfterwards() {
    qvtest::Session s;
    QMdiSubWindow* before = s.openSheet("Untitled for Sheet 1");
    QCOMPARE(manager().of_unregistersheet("w_quorvenda_sheet2").value(), 1);
    QCOMPARE(manager().of_registersheet("w_quorvenda_sheet2", "Sheet 2 again").value(), 1);
    QMdiSubWindow* after = s.openSheet("Untitled for Sheet 1");
    QVERIFY(before && after && before != after);

    auto fourth = [](const rt::Ref<rt::Menu>& menu) {
      rt::Ref<rt::Menu> item = rt::ref_cast<m_quorvenda_frame>(menu)->m_file->m_new->item[4];
      return Item{rt::String(item->text).str(), rt::String(item->tag).str(),
                  rt::Boolean(item->visible).isTrue()};
    };
    const Item frame = fourth(global::w_quorvenda_frame->menuid);
    QCOMPARE(frame.text, std::string("Sheet 2 again"));
    QCOMPARE(frame.tag, std::string("w_quorvenda_sheet2"));
    QVERIFY(frame.visible);
    const Item old = fourth(rt::windowOfWidget(before)->menuid);
    QCOMPARE(old.text, std::string("<sheet4>"));
    QVERIFY(!old.visible);
    const Item fresh = fourth(rt::windowOfWidget(after)->menuid);
    QCOMPARE(fresh.text, std::string("Sheet 2 again"));
    QVERIFY(fresh.visible);

    // As the user sees it: the entry is on File > New while the later sheet is active only.
    s.mdi()->setActiveSubWindow(before);
    qvtest::Session::settle();
    QAction* entry = s.action({"&File", "&New", "Sheet 2 again"});
    QVERIFY(!entry || !entry->isVisible());
    s.mdi()->setActiveSubWindow(after);
    qvtest::Session::settle();
    s.choose({"&File", "&New", "Sheet 2 again"});
    QCOMPARE(s.mdi()->subWindowList().size(), 3);
    QCOMPARE(
        rt::ClassName(rt::Ref<rt::Window>(rt::windowOfWidget(s.mdi()->currentSubWindow()))).str(),
        std::string("w_quorvenda_sheet2"));
    QVERIFY(s.errors.empty());
  }

  // Chosen on a sheet's menu, a File > New item passes the tag of that menu's own item, not the
  // one of the frame menu's item at the same place.
  void aSheetMenusNewItemPassesItsOwnTag() {
    qvtest::Session s;
    s.openSheet("Untitled for Sheet 1");
    rt::Ref<rt::Menu> sheetMenu = rt::windowOfWidget(s.mdi()->currentSubWindow())->menuid;
    rt::ref_cast<m_quorvenda_frame>(sheetMenu)->m_file->m_new->m_sheet1->tag = "w_quorvenda_sheet3";
    s.choose({"&File", "&New", "Untitled for Sheet 1"});
    QCOMPARE(s.mdi()->subWindowList().size(), 2);
    QCOMPARE(
        rt::ClassName(rt::Ref<rt::Window>(rt::windowOfWidget(s.mdi()->currentSubWindow()))).str(),
        std::string("w_quorvenda_sheet3"));
    QCOMPARE(newItems()[0].tag, std::string("w_quorvenda_sheet1"));
    QVERIFY(s.errors.empty());
  }

  void menuFunctionsNeedTheFrame() {
    qvtest::Session s;
    rt::testing::ScopedValue noFrame(global::w_quorvenda_frame, rt::Ref<w_quorvenda_frame>());
    const rt::Ref<w_quorvenda_frame>& keep = noFrame.saved();
    int raised = 0;
    try {
      keep->inv_sheetmgt->of_resetmenu();
    } catch (const rt::RuntimeError& e) {
      raised += e.number() == rt::NullObjectReference;
    }
    try {
      keep->inv_sheetmgt->of_addtomenu("x", "X");
    } catch (const rt::RuntimeError& e) {
      raised += e.number() == rt::NullObjectReference;
    }
    QCOMPARE(raised, 2);
  }
};

QTEST_MAIN(TestSheetManager)
#include "test_sheet_manager.moc"
