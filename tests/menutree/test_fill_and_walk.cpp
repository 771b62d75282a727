// The menu-to-tree fill and the breadth-first tree walk, on synthetic menus and real tree views.

#include <QTest>
#include <string>
#include <vector>

#include "menutree/fill_tree_with_menu.h"
#include "menutree/uf_traverse_tree.h"
#include "menutree_fixtures.h"
#include "platform/qt/testing.h"
#include "platform/runtime_error.h"

using mttest::errorOf;
using mttest::toStrings;
using Strings = std::vector<std::string>;
Q_DECLARE_METATYPE(Strings)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

const Strings kWorkedExample{"A", ".A1", ".A2", "B", ".B1", "..B1a"};

struct Walk {
  rt::Array<rt::Long> hd;
  rt::Array<rt::String> rs;
};

Walk walkLabels(rt::Ref<rt::TreeView>& tv) {
  Walk w;
  uf_traverse_tree(tv, w.hd, false, w.rs);
  return w;
}

std::vector<int> toInts(const rt::Array<rt::Long>& list) {
  std::vector<int> out;
  for (rt::Long i = 1; i <= rt::UpperBound(list); i = i + 1)
    out.push_back(list[i].value());
  return out;
}

}  // namespace

class TestFillAndWalk : public QObject {
  Q_OBJECT
 private slots:
  void workedExample() {
    mttest::TreeFixture f;
    mttest::SyntheticMenu mu = mttest::menuFromOutline(kWorkedExample);
    QCOMPARE(fill_tree_with_menu(mu, f.tv).value(), 1);
    QCOMPARE(mttest::mirrorDifference(mu, *f.tv), std::string());

    Walk w = walkLabels(f.tv);
    QCOMPARE(toStrings(w.rs), (Strings{"A", "B", "A1", "A2", "B1", "B1a"}));
    // The walk meets the items in the order in which the fill inserted them.
    QCOMPARE(toInts(w.hd), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(f.tv->FindItem(rt::ParentTreeItem, w.hd[6]).value(), w.hd[5].read().value());
    QCOMPARE(f.tv->FindItem(rt::ParentTreeItem, w.hd[5]).value(), w.hd[2].read().value());
    QCOMPARE(f.tv->FindItem(rt::ParentTreeItem, w.hd[4]).value(), w.hd[1].read().value());
  }

  void fillMirrorsAndWalkListsBreadthFirst_data() {
    QTest::addColumn<Strings>("outline");
    QTest::newRow("menu without items") << Strings{};
    QTest::newRow("top-level items only") << Strings{"A", "B", "C", "D"};
    QTest::newRow("one item") << Strings{"only"};
    QTest::newRow("uneven nesting") << Strings{"A", ".A1", "..A1a", "...A1a1", "B", "C", "D"};
    // A level shorter than the one before reads only its own entries of curr_item.
    QTest::newRow("shrinking levels")
        << Strings{"A", ".A1", ".A2", ".A3", "B", ".B1", ".B2", "..B2a", "C", ".C1"};
    QTest::newRow("growing levels")
        << Strings{"A", ".A1", "..x", "..y", "..z", "...z1", "...z2", "...z3", "...z4"};
    QTest::newRow("separators, markers and tabs") << Strings{
        "&File",  ".&New", ".-", ".&Open...\tCtrl+O", ".-", ".E&xit", "-", "主演", ".主演1",
        "..歌曲", "&&",    ""};
    QTest::newRow("leaves between branches")
        << Strings{"a", "b", ".b1", "c", "d", ".d1", "..d1a", ".d2", "e"};
  }
  void fillMirrorsAndWalkListsBreadthFirst() {
    QFETCH(Strings, outline);
    mttest::TreeFixture f;
    mttest::SyntheticMenu mu = mttest::menuFromOutline(outline);
    const int n = mttest::itemCount(mu);
    QCOMPARE(fill_tree_with_menu(mu, f.tv).value(), 1);
    QCOMPARE(mttest::mirrorDifference(mu, *f.tv), std::string());

    rt::resetCallCounters(*f.tv);
    Walk w = walkLabels(f.tv);
    QCOMPARE(toStrings(w.rs), mttest::breadthFirstTexts(mu));
    QCOMPARE(rt::UpperBound(w.hd).value(), n);
    // Each item is found by one call; one more ends the roots and one the children of each item.
    QCOMPARE(rt::callCounters(*f.tv).findItem, std::uint64_t(2 * n + 1));
    QCOMPARE(rt::callCounters(*f.tv).getItem, std::uint64_t(n));
    for (int i = 1; i <= n; ++i) {
      rt::TreeViewItem tvi;
      QCOMPARE(f.tv->GetItem(w.hd[i], tvi).value(), 1);
      QCOMPARE(tvi.label.str(), w.rs[i].read().str());
    }
  }

  void fillEmptiesTheTreeFirst() {
    mttest::TreeFixture f;
    mttest::SyntheticMenu mu = mttest::menuFromOutline(kWorkedExample);
    QCOMPARE(fill_tree_with_menu(mu, f.tv).value(), 1);
    const Strings once = toStrings(walkLabels(f.tv).rs);
    QCOMPARE(fill_tree_with_menu(mu, f.tv).value(), 1);
    QCOMPARE(mttest::mirrorDifference(mu, *f.tv), std::string());
    QCOMPARE(toStrings(walkLabels(f.tv).rs), once);

    // Items of some other origin, nested and expanded, go as well.
    rt::Long x = f.tv->InsertItemLast(0, "x", 1);
    f.tv->InsertItemLast(f.tv->InsertItemLast(x, "x1", 1), "x1a", 1);
    f.tv->ExpandItem(x);
    QCOMPARE(fill_tree_with_menu(mu, f.tv).value(), 1);
    QCOMPARE(mttest::mirrorDifference(mu, *f.tv), std::string());

    mttest::SyntheticMenu empty = mttest::menuFromOutline({});
    QCOMPARE(fill_tree_with_menu(empty, f.tv).value(), 1);
    QCOMPARE(f.tv->FindItem(rt::RootTreeItem, 0).value(), -1);
    QCOMPARE(f.widget()->topLevelItemCount(), 0);
  }

  void fillLeavesCheckBoxesAndExpansionAtTheirDefaults() {
    mttest::TreeFixture f;
    mttest::SyntheticMenu mu = mttest::menuFromOutline(kWorkedExample);
    fill_tree_with_menu(mu, f.tv);
    for (QTreeWidgetItemIterator it(f.widget()); *it; ++it) {
      QCOMPARE((*it)->checkState(0), Qt::Unchecked);
      QVERIFY(!(*it)->isExpanded());
    }
    rt::TreeViewItem tvi;
    f.tv->GetItem(1, tvi);
    QCOMPARE(tvi.statepictureindex.value(), 1);
    QCOMPARE(tvi.pictureindex.value(), 1);
    QVERIFY(tvi.data.isNull());
  }

  void walkKeepsTheTailOfLongerLists() {
    mttest::TreeFixture f;
    mttest::SyntheticMenu mu = mttest::menuFromOutline(kWorkedExample);
    fill_tree_with_menu(mu, f.tv);
    rt::Array<rt::Long> hd;
    rt::Array<rt::String> rs;
    for (int i = 1; i <= 9; ++i) {
      hd[i] = 100 + i;
      rs[i] = rt::String("old" + std::to_string(i));
    }
    uf_traverse_tree(f.tv, hd, false, rs);
    QCOMPARE(toInts(hd), (std::vector<int>{1, 2, 3, 4, 5, 6, 107, 108, 109}));
    QCOMPARE(toStrings(rs), (Strings{"A", "B", "A1", "A2", "B1", "B1a", "old7", "old8", "old9"}));
  }

  void walkOfAnEmptyTreeTouchesNothing() {
    mttest::TreeFixture f;
    rt::Array<rt::Long> hd{rt::Long(7)};
    rt::Array<rt::String> rs{rt::String("kept")};
    rt::resetCallCounters(*f.tv);
    uf_traverse_tree(f.tv, hd, false, rs);
    QCOMPARE(toInts(hd), std::vector<int>{7});
    QCOMPARE(toStrings(rs), Strings{"kept"});
    QCOMPARE(rt::callCounters(*f.tv).findItem, std::uint64_t(1));
    QCOMPARE(rt::callCounters(*f.tv).getItem, std::uint64_t(0));

    Walk fresh = walkLabels(f.tv);
    QCOMPARE(rt::UpperBound(fresh.hd).value(), 0);
    QCOMPARE(rt::UpperBound(fresh.rs).value(), 0);
  }

  void walkFindsChildrenOfCollapsedItemsAndChangesNoExpansion() {
    mttest::TreeFixture f;
    mttest::SyntheticMenu mu = mttest::menuFromOutline(
        {"A", ".A1", "..A1a", ".A2", "B", ".B1", "..B1a", "...B1a1", "C", ".C1"});
    fill_tree_with_menu(mu, f.tv);
    // A expanded with its child A1 collapsed; B collapsed with B1 expanded below it; C collapsed.
    f.tv->ExpandItem(1);
    f.tv->ExpandItem(6);
    std::vector<bool> before;
    for (QTreeWidgetItemIterator it(f.widget()); *it; ++it)
      before.push_back((*it)->isExpanded());
    QCOMPARE(toStrings(walkLabels(f.tv).rs), mttest::breadthFirstTexts(mu));
    std::vector<bool> after;
    for (QTreeWidgetItemIterator it(f.widget()); *it; ++it)
      after.push_back((*it)->isExpanded());
    QCOMPARE(after, before);
  }

  void walkCollectsDataWhenAsked() {
    mttest::TreeFixture f;
    const rt::Any values[] = {rt::Any(42), rt::Any("text"), rt::Any(true), rt::Any()};
    for (const rt::Any& value : values) {
      rt::TreeViewItem item;
      item.label = "label";
      item.data = value;
      f.tv->InsertItemLast(0, item);
    }
    rt::Array<rt::Long> hd;
    rt::Array<rt::String> rs;
    uf_traverse_tree(f.tv, hd, true, rs);
    QCOMPARE(rt::UpperBound(rs).value(), 4);
    QCOMPARE(rs[1].read().str(), std::string("42"));
    QCOMPARE(rs[2].read().str(), std::string("text"));
    QCOMPARE(rs[3].read().str(), std::string("true"));
    QVERIFY(rs[4].read().isNull());

    // A null rstype collects labels.
    rt::Array<rt::Long> hd2;
    rt::Array<rt::String> rs2;
    uf_traverse_tree(f.tv, hd2, rt::Boolean(), rs2);
    QCOMPARE(toStrings(rs2), (Strings{"label", "label", "label", "label"}));
  }

  void dataThatCannotBeTextEndsTheWalk() {
    mttest::TreeFixture f;
    mttest::SyntheticMenu someObject = mttest::menuFromOutline({});
    f.tv->InsertItemLast(0, "first", 1);
    rt::Long second = f.tv->InsertItemLast(0, "second", 1);
    f.tv->InsertItemLast(0, "third", 1);
    rt::TreeViewItem item;
    f.tv->GetItem(second, item);
    item.data = rt::toAny(someObject);
    f.tv->SetItem(second, item);

    rt::Array<rt::Long> hd;
    rt::Array<rt::String> rs;
    QCOMPARE(errorOf([&] { uf_traverse_tree(f.tv, hd, true, rs); }), int(rt::ConversionError));
    // The first item stays recorded; the second got its handle before its data failed.
    QCOMPARE(toInts(hd), (std::vector<int>{1, 2}));
    QCOMPARE(rt::UpperBound(rs).value(), 1);
    QVERIFY(rs[1].read().isNull());  // the first item has no data
    // Labels still work on the same tree.
    QCOMPARE(toStrings(walkLabels(f.tv).rs), (Strings{"first", "second", "third"}));
  }

  void nullOrDestroyedReferencesRaise() {
    mttest::SyntheticMenu mu = mttest::menuFromOutline(kWorkedExample);
    rt::Array<rt::Long> hd{rt::Long(5)};
    rt::Array<rt::String> rs{rt::String("kept")};

    rt::Ref<rt::TreeView> none;
    QCOMPARE(errorOf([&] { fill_tree_with_menu(mu, none); }), int(rt::NullObjectReference));
    QCOMPARE(errorOf([&] { uf_traverse_tree(none, hd, false, rs); }), int(rt::NullObjectReference));

    rt::Ref<rt::TreeView> gone;
    {
      mttest::TreeFixture f;
      gone = f.tv;
      fill_tree_with_menu(mu, f.tv);
    }
    QVERIFY(!rt::IsValid(gone));
    QCOMPARE(errorOf([&] { fill_tree_with_menu(mu, gone); }), int(rt::NullObjectReference));
    QCOMPARE(errorOf([&] { uf_traverse_tree(gone, hd, false, rs); }), int(rt::NullObjectReference));
    QCOMPARE(toInts(hd), std::vector<int>{5});
    QCOMPARE(toStrings(rs), Strings{"kept"});
  }

  void nullMenuRaisesOnceTheTreeIsEmpty() {
    mttest::TreeFixture f;
    mttest::SyntheticMenu mu = mttest::menuFromOutline(kWorkedExample);
    fill_tree_with_menu(mu, f.tv);
    rt::Ref<rt::Menu> none;
    QCOMPARE(errorOf([&] { fill_tree_with_menu(none, f.tv); }), int(rt::NullObjectReference));
    QCOMPARE(f.tv->itemCount().value(), 0);
    QCOMPARE(f.widget()->topLevelItemCount(), 0);
  }

  void nullItemRaisesAndKeepsWhatWasInserted() {
    mttest::TreeFixture f;
    mttest::SyntheticMenu mu = mttest::menuFromOutline({"A", ".A1", "B", ".B1"});
    // B's child list gets a null entry between B1 and the end.
    mu->item[2].read()->item.append(rt::Ref<rt::Menu>());
    QCOMPARE(errorOf([&] { fill_tree_with_menu(mu, f.tv); }), int(rt::NullObjectReference));
    QCOMPARE(mttest::widgetBreadthFirst(f.widget()), (Strings{"A", "B", "A1", "B1"}));
    QCOMPARE(f.tv->itemCount().value(), 4);
  }

  // 32,767 items is the most the fill's 16-bit counters hold.
  void fillAndWalkTheLargestMenu_data() {
    QTest::addColumn<std::vector<int>>("shape");
    QTest::newRow("flat") << mttest::flatShape(32767);
    QTest::newRow("deep") << mttest::deepShape(32767);
    QTest::newRow("bushy") << mttest::bushyShape(32767, 8);
  }
  void fillAndWalkTheLargestMenu() {
    QFETCH(std::vector<int>, shape);
    mttest::TreeFixture f;
    mttest::SyntheticMenu mu = mttest::menuFromParents(shape);
    QCOMPARE(fill_tree_with_menu(mu, f.tv).value(), 1);
    QCOMPARE(f.tv->itemCount().value(), 32767);
    rt::resetCallCounters(*f.tv);
    Walk w = walkLabels(f.tv);
    QCOMPARE(rt::UpperBound(w.rs).value(), 32767);
    QCOMPARE(rt::callCounters(*f.tv).findItem, std::uint64_t(2 * 32767 + 1));
    QCOMPARE(rt::callCounters(*f.tv).getItem, std::uint64_t(32767));
    // Menus from parent lists are numbered breadth first, so the walk reads them in order.
    for (int n = 1; n <= 32767; n += 4681)
      QCOMPARE(w.rs[n].read().str(), "Item " + std::to_string(n));
    QCOMPARE(w.rs[32767].read().str(), std::string("Item 32767"));
    QCOMPARE(mttest::mirrorDifference(mu, *f.tv), std::string());
  }

  // One more item and the 16-bit item counter wraps to -32768, where the list index is out of
  // bounds: the array-bounds error, whatever the menu's shape (with all items under the menu
  // itself the child index wraps at the same item). A runtime error rather than a wrong tree.
  void fillOfMoreThan32767ItemsRaisesAnError_data() {
    QTest::addColumn<std::vector<int>>("shape");
    QTest::addColumn<int>("error");
    QTest::newRow("flat") << mttest::flatShape(32768) << int(rt::ArrayBounds);
    QTest::newRow("flat, more") << mttest::flatShape(40000) << int(rt::ArrayBounds);
    QTest::newRow("deep") << mttest::deepShape(32768) << int(rt::ArrayBounds);
    QTest::newRow("bushy") << mttest::bushyShape(32768, 8) << int(rt::ArrayBounds);
    QTest::newRow("bushy, more") << mttest::bushyShape(40000, 8) << int(rt::ArrayBounds);
  }
  void fillOfMoreThan32767ItemsRaisesAnError() {
    QFETCH(std::vector<int>, shape);
    QFETCH(int, error);
    mttest::TreeFixture f;
    mttest::SyntheticMenu mu = mttest::menuFromParents(shape);
    QCOMPARE(errorOf([&] { fill_tree_with_menu(mu, f.tv); }), error);
    QCOMPARE(f.tv->itemCount().value(), 32767);
  }

  // The walk's level index is 16-bit as well: where a level holds more than 32,767 items the
  // index would wrap to -32,768 and the level start over, for ever once the wrapped positions
  // still name recorded items. The loop ends the walk with the counter-overflow error instead,
  // every item recorded once.
  void walkOfALevelOfMoreThan32767ItemsRaisesCounterOverflow_data() {
    QTest::addColumn<int>("roots");
    QTest::addColumn<int>("second");  // children of the first root
    QTest::addColumn<int>("third");   // children of the first of those
    QTest::newRow("a root level of 32,768") << 32768 << 0 << 0;
    QTest::newRow("a third level of 32,768 behind 40,000") << 20000 << 20000 << 32768;
  }
  void walkOfALevelOfMoreThan32767ItemsRaisesCounterOverflow() {
    QFETCH(int, roots);
    QFETCH(int, second);
    QFETCH(int, third);
    mttest::TreeFixture f;
    rt::Long first = 0, firstChild = 0;
    for (int i = 1; i <= roots; ++i) {
      rt::Long h = f.tv->InsertItemLast(0, "r", 1);
      if (i == 1)
        first = h;
    }
    for (int i = 1; i <= second; ++i) {
      rt::Long h = f.tv->InsertItemLast(first, "s", 1);
      if (i == 1)
        firstChild = h;
    }
    for (int i = 1; i <= third; ++i)
      f.tv->InsertItemLast(firstChild, "t", 1);
    rt::Array<rt::Long> hd;
    rt::Array<rt::String> rs;
    QCOMPARE(errorOf([&] { uf_traverse_tree(f.tv, hd, false, rs); }), int(rt::CounterOverflow));
    QCOMPARE(rt::UpperBound(rs).value(), roots + second + third);
  }
};

QTEST_MAIN(TestFillAndWalk)
#include "test_fill_and_walk.moc"
