// The tree view control: its handle table, its functions and the widget that mirrors it.

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "menutree_fixtures.h"
#include "platform/qt/testing.h"
#include "platform/runtime_error.h"

using mttest::errorOf;
using mttest::TreeFixture;

namespace {

// Roots A, B, C; A1, A2 under A; A1a under A1: handles 1 to 6 in this order.
void insertSample(rt::TreeView& tv) {
  rt::Long a = tv.InsertItemLast(0, "A", 1);
  tv.InsertItemLast(0, "B", 1);
  tv.InsertItemLast(0, "C", 1);
  rt::Long a1 = tv.InsertItemLast(a, "A1", 1);
  tv.InsertItemLast(a, "A2", 1);
  tv.InsertItemLast(a1, "A1a", 1);
}

QTreeWidgetItem* rowOf(QTreeWidget* w, const QString& label) {
  const auto found = w->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// Where the check box of a row is drawn, in viewport coordinates.
QPoint checkBoxCentre(QTreeWidget* w, QTreeWidgetItem* row) {
  QStyleOptionViewItem option;
  option.initFrom(w->viewport());
  option.rect = w->visualItemRect(row);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.checkState = row->checkState(0);
  option.text = row->text(0);
  option.font = w->font();
  option.fontMetrics = w->fontMetrics();
  option.showDecorationSelected = true;
  const QRect box = w->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, w);
  return box.center();
}

}  // namespace

class TestTreeView : public QObject {
  Q_OBJECT
 private slots:
  void findItemNavigates_data() {
    QTest::addColumn<int>("navigation");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected");
    QTest::newRow("root") << int(rt::RootTreeItem) << 0 << 1;
    QTest::newRow("root ignores the handle") << int(rt::RootTreeItem) << 5 << 1;
    QTest::newRow("next root") << int(rt::NextTreeItem) << 1 << 2;
    QTest::newRow("after the last root") << int(rt::NextTreeItem) << 3 << -1;
    QTest::newRow("next child") << int(rt::NextTreeItem) << 4 << 5;
    QTest::newRow("after the last child") << int(rt::NextTreeItem) << 5 << -1;
    QTest::newRow("previous") << int(rt::PreviousTreeItem) << 3 << 2;
    QTest::newRow("before the first") << int(rt::PreviousTreeItem) << 4 << -1;
    QTest::newRow("parent") << int(rt::ParentTreeItem) << 6 << 4;
    QTest::newRow("parent of a root") << int(rt::ParentTreeItem) << 2 << -1;
    QTest::newRow("first child") << int(rt::ChildTreeItem) << 1 << 4;
    QTest::newRow("grandchild") << int(rt::ChildTreeItem) << 4 << 6;
    QTest::newRow("child of a leaf") << int(rt::ChildTreeItem) << 6 << -1;
    QTest::newRow("children of the root level") << int(rt::ChildTreeItem) << 0 << 1;
    QTest::newRow("next of no item") << int(rt::NextTreeItem) << 99 << -1;
    QTest::newRow("child of no item") << int(rt::ChildTreeItem) << -1 << -1;
    QTest::newRow("next of the root level") << int(rt::NextTreeItem) << 0 << -1;
    QTest::newRow("next visible, collapsed") << int(rt::NextVisibleTreeItem) << 1 << 2;
    QTest::newRow("previous visible, collapsed") << int(rt::PreviousVisibleTreeItem) << 2 << 1;
    QTest::newRow("no current item") << int(rt::CurrentTreeItem) << 0 << -1;
    QTest::newRow("unknown code") << 42 << 1 << -1;
  }
  void findItemNavigates() {
    QFETCH(int, navigation);
    QFETCH(int, from);
    QFETCH(int, expected);
    TreeFixture f;
    insertSample(*f.tv);
    QCOMPARE(f.tv->FindItem(rt::Integer(navigation), rt::Long(from)).value(), expected);
  }

  void visibleNavigationFollowsExpansion() {
    TreeFixture f;
    insertSample(*f.tv);
    f.tv->ExpandItem(1);
    f.tv->ExpandItem(4);
    QCOMPARE(f.tv->FindItem(rt::NextVisibleTreeItem, 1).value(), 4);
    QCOMPARE(f.tv->FindItem(rt::NextVisibleTreeItem, 4).value(), 6);
    QCOMPARE(f.tv->FindItem(rt::NextVisibleTreeItem, 6).value(), 5);
    QCOMPARE(f.tv->FindItem(rt::NextVisibleTreeItem, 5).value(), 2);
    QCOMPARE(f.tv->FindItem(rt::NextVisibleTreeItem, 3).value(), -1);
    QCOMPARE(f.tv->FindItem(rt::PreviousVisibleTreeItem, 2).value(), 5);
    QCOMPARE(f.tv->FindItem(rt::PreviousVisibleTreeItem, 5).value(), 6);
    QCOMPARE(f.tv->FindItem(rt::PreviousVisibleTreeItem, 4).value(), 1);
    QCOMPARE(f.tv->FindItem(rt::FirstVisibleTreeItem, 0).value(), 1);
  }

  void nullArgumentsAnswerNull() {
    TreeFixture f;
    insertSample(*f.tv);
    rt::TreeViewItem item;
    QVERIFY(f.tv->FindItem(rt::Integer(), 1).isNull());
    QVERIFY(f.tv->FindItem(rt::NextTreeItem, rt::Long()).isNull());
    QVERIFY(f.tv->GetItem(rt::Long(), item).isNull());
    QVERIFY(f.tv->InsertItemLast(rt::Long(), "x", 1).isNull());
    QVERIFY(f.tv->InsertItemLast(0, rt::String(), 1).isNull());
    QVERIFY(f.tv->DeleteItem(rt::Long()).isNull());
    QCOMPARE(f.tv->itemCount().value(), 6);
  }

  void insertAnswersHandlesInOrderOrMinusOne() {
    TreeFixture f;
    insertSample(*f.tv);
    QCOMPARE(f.tv->InsertItemLast(0, "D", 1).value(), 7);
    QCOMPARE(f.tv->InsertItemLast(99, "orphan", 1).value(), -1);
    QCOMPARE(f.tv->InsertItemLast(-1, "orphan", 1).value(), -1);
    f.tv->DeleteItem(2);
    QCOMPARE(f.tv->InsertItemLast(2, "under a deleted item", 1).value(), -1);
    // A deleted item's handle is not given out again while the tree has items.
    QCOMPARE(f.tv->InsertItemLast(0, "E", 1).value(), 8);
    QCOMPARE(f.widget()->topLevelItemCount(), 4);
  }

  void getItemReadsTheItem() {
    TreeFixture f;
    insertSample(*f.tv);
    rt::TreeViewItem item;
    QCOMPARE(f.tv->GetItem(4, item).value(), 1);
    QCOMPARE(item.itemhandle.value(), 4);
    QCOMPARE(item.label.str(), std::string("A1"));
    QCOMPARE(item.level.value(), 2);
    QVERIFY(item.children.isTrue());
    QVERIFY(!item.expanded.isTrue());
    QCOMPARE(item.pictureindex.value(), 1);
    QCOMPARE(item.statepictureindex.value(), 1);  // unchecked
    QCOMPARE(f.tv->GetItem(6, item).value(), 1);
    QCOMPARE(item.level.value(), 3);
    QVERIFY(!item.children.isTrue());

    // No such item: the record keeps what it had.
    for (int h : {0, -1, 7, 1000}) {
      QCOMPARE(f.tv->GetItem(h, item).value(), -1);
      QCOMPARE(item.label.str(), std::string("A1a"));
    }
  }

  void labelsAreKeptExactly_data() {
    QTest::addColumn<QString>("label");
    QTest::newRow("access key") << QString("&File");
    QTest::newRow("tab and shortcut") << QString("&Open...\tCtrl+O");
    QTest::newRow("separator") << QString("-");
    QTest::newRow("doubled ampersand") << QString("&&");
    QTest::newRow("Chinese") << QString("主演");
    QTest::newRow("empty") << QString("");
    QTest::newRow("quotes") << QString("Display \"About\" window");
  }
  void labelsAreKeptExactly() {
    QFETCH(QString, label);
    TreeFixture f;
    const std::string text = rt::u8(label);
    rt::Long plain = f.tv->InsertItemLast(0, "plain", 1);
    rt::Long h = f.tv->InsertItemLast(0, rt::String(text), 1);
    rt::TreeViewItem item;
    f.tv->GetItem(h, item);
    QCOMPARE(item.label.str(), text);
    QTreeWidgetItem* row = f.widget()->topLevelItem(1);
    QCOMPARE(row->text(0), label);
    // One row of the usual height, whatever the label holds.
    QCOMPARE(f.widget()->visualItemRect(row).height(),
             f.widget()->visualItemRect(f.widget()->topLevelItem(0)).height());
    QVERIFY(plain == 1);
  }

  void checkBoxesStartUncheckedAndTheUserTicksThem() {
    TreeFixture f;
    insertSample(*f.tv);
    QTreeWidget* w = f.widget();
    for (QTreeWidgetItemIterator it(w); *it; ++it)
      QCOMPARE((*it)->checkState(0), Qt::Unchecked);

    QTreeWidgetItem* b = rowOf(w, "B");
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, checkBoxCentre(w, b));
    rt::TreeViewItem item;
    f.tv->GetItem(2, item);
    QCOMPARE(item.statepictureindex.value(), 2);
    QCOMPARE(b->checkState(0), Qt::Checked);

    // The keyboard toggles the current row's box.
    w->setFocus();
    w->setCurrentItem(b);
    QTest::keyClick(w, Qt::Key_Space);
    f.tv->GetItem(2, item);
    QCOMPARE(item.statepictureindex.value(), 1);
    f.tv->GetItem(1, item);
    QCOMPARE(item.statepictureindex.value(), 1);
  }

  void checkBoxesCanBeSwitched() {
    TreeFixture f(/*checkboxes=*/false);
    insertSample(*f.tv);
    QTreeWidget* w = f.widget();
    QVERIFY(!w->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    rt::TreeViewItem item;
    f.tv->GetItem(1, item);
    QCOMPARE(item.statepictureindex.value(), 0);
    f.tv->checkboxes = true;
    QCOMPARE(w->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QVERIFY(w->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
  }

  // The view repaints a row, and a screen reader learns of its new label or check state, only
  // from the model's dataChanged for that row: every way a row changes must send it. Without
  // tree-row-column a row holds no column, and Qt tells of its change over none: an invalid
  // range (6.4.2, 6.8.2) or nothing at all (6.11.2).
  void everyChangeOfARowReachesTheModel_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("off");
    for (const bool off : {false, true}) {
      const char* without = off ? ", without tree-row-column" : "";
      QTest::addRow("a click on the box%s", without) << "click" << off;
      QTest::addRow("Space on the current row%s", without) << "space" << off;
      QTest::addRow("SetItem with a new label%s", without) << "label" << off;
      QTest::addRow("SetItem with a new check state%s", without) << "state" << off;
    }
  }
  void everyChangeOfARowReachesTheModel() {
    QFETCH(QString, how);
    QFETCH(bool, off);
    if (off && !rt::qtHasFault(rt::Workaround::TreeRowColumn))
      QSKIP("this Qt tells of a change of a row with no columns");
    rt::testing::ScopedWorkaroundOff switchedOff(rt::Workaround::TreeRowColumn, off);
    TreeFixture f;
    insertSample(*f.tv);
    QTreeWidget* w = f.widget();
    QTreeWidgetItem* b = rowOf(w, "B");
    const QPersistentModelIndex index = w->indexFromItem(b);
    QSignalSpy changes(w->model(), &QAbstractItemModel::dataChanged);
    rt::TreeViewItem item;
    f.tv->GetItem(2, item);
    if (how == "click") {
      QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, checkBoxCentre(w, b));
    } else if (how == "space") {
      w->setFocus();
      w->setCurrentItem(b);
      changes.clear();
      QTest::keyClick(w, Qt::Key_Space);
    } else if (how == "label") {
      item.label = "B renamed";
      f.tv->SetItem(2, item);
    } else {
      item.statepictureindex = 2;
      f.tv->SetItem(2, item);
    }
    f.tv->GetItem(2, item);
    QVERIFY2(how == "label" ? item.label.str() == "B renamed" : item.statepictureindex.value() == 2,
             "the row changed");
    bool told = false;
    for (const QList<QVariant>& change : std::as_const(changes)) {
      const auto topLeft = change.at(0).value<QModelIndex>();
      const auto bottomRight = change.at(1).value<QModelIndex>();
      told = told || (topLeft == index && bottomRight.isValid() &&
                      bottomRight.parent() == index.parent() && bottomRight.row() == index.row());
    }
    if (off) {
      QVERIFY2(!told, qPrintable(QStringLiteral("Qt %1 told of the change of a row with no "
                                                "columns: the fault is gone there")
                                     .arg(QLatin1String(qVersion()))));
      return;
    }
    QVERIFY2(
        told,
        qPrintable(
            QStringLiteral("no dataChanged for the row among %1 signal(s)").arg(changes.size())));
  }

  void setItemWritesThrough() {
    TreeFixture f;
    insertSample(*f.tv);
    rt::TreeViewItem item;
    f.tv->GetItem(2, item);
    item.label = "B renamed";
    item.data = rt::Any(7);
    item.bold = true;
    item.statepictureindex = 2;
    QCOMPARE(f.tv->SetItem(2, item).value(), 1);
    QCOMPARE(f.tv->SetItem(77, item).value(), -1);
    rt::TreeViewItem back;
    f.tv->GetItem(2, back);
    QCOMPARE(back.label.str(), std::string("B renamed"));
    QCOMPARE(back.data.toLong().value(), 7);
    QTreeWidgetItem* row = f.widget()->topLevelItem(1);
    QCOMPARE(row->text(0), QString("B renamed"));
    QCOMPARE(row->checkState(0), Qt::Checked);
    QVERIFY(row->font(0).bold());
    QVERIFY(!f.widget()->topLevelItem(0)->font(0).bold());
  }

  void expansionIsSharedWithTheWidget() {
    TreeFixture f;
    insertSample(*f.tv);
    QTreeWidget* w = f.widget();
    rt::TreeViewItem item;
    QCOMPARE(f.tv->ExpandItem(1).value(), 1);
    QVERIFY(rowOf(w, "A")->isExpanded());
    f.tv->GetItem(1, item);
    QVERIFY(item.expanded.isTrue() && item.expandedonce.isTrue());

    // The user opens A1 and closes A.
    w->expandItem(rowOf(w, "A1"));
    w->collapseItem(rowOf(w, "A"));
    f.tv->GetItem(4, item);
    QVERIFY(item.expanded.isTrue());
    f.tv->GetItem(1, item);
    QVERIFY(!item.expanded.isTrue() && item.expandedonce.isTrue());
    QCOMPARE(f.tv->CollapseItem(4).value(), 1);
    QVERIFY(!rowOf(w, "A1")->isExpanded());
    QCOMPARE(f.tv->ExpandItem(99).value(), -1);
  }

  void selectionIsSharedWithTheWidget() {
    TreeFixture f;
    insertSample(*f.tv);
    QTreeWidget* w = f.widget();
    QCOMPARE(f.tv->SelectItem(3).value(), 1);
    QCOMPARE(w->currentItem(), rowOf(w, "C"));
    QCOMPARE(f.tv->FindItem(rt::CurrentTreeItem, 0).value(), 3);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(rowOf(w, "B")).center());
    QCOMPARE(f.tv->FindItem(rt::CurrentTreeItem, 0).value(), 2);
    rt::TreeViewItem item;
    f.tv->GetItem(2, item);
    QVERIFY(item.selected.isTrue());
    f.tv->GetItem(3, item);
    QVERIFY(!item.selected.isTrue());
  }

  void deleteItemTakesTheSubtree() {
    TreeFixture f;
    insertSample(*f.tv);
    QTreeWidget* w = f.widget();
    QCOMPARE(f.tv->DeleteItem(4).value(), 1);  // A1 with A1a
    rt::TreeViewItem item;
    QCOMPARE(f.tv->GetItem(4, item).value(), -1);
    QCOMPARE(f.tv->GetItem(6, item).value(), -1);
    QCOMPARE(f.tv->FindItem(rt::ChildTreeItem, 1).value(), 5);
    QCOMPARE(f.tv->FindItem(rt::PreviousTreeItem, 5).value(), -1);
    QCOMPARE(rowOf(w, "A")->childCount(), 1);
    QCOMPARE(f.tv->DeleteItem(4).value(), -1);

    QCOMPARE(f.tv->DeleteItem(2).value(), 1);  // the middle root
    QCOMPARE(f.tv->FindItem(rt::NextTreeItem, 1).value(), 3);
    QCOMPARE(f.tv->FindItem(rt::PreviousTreeItem, 3).value(), 1);
    QCOMPARE(f.tv->DeleteItem(3).value(), 1);  // the last root
    QCOMPARE(f.tv->FindItem(rt::NextTreeItem, 1).value(), -1);
    QCOMPARE(f.tv->itemCount().value(), 2);
    QCOMPARE(mttest::widgetBreadthFirst(w), (std::vector<std::string>{"A", "A2"}));

    QCOMPARE(f.tv->DeleteItem(0).value(), 1);
    QCOMPARE(f.tv->FindItem(rt::RootTreeItem, 0).value(), -1);
    QCOMPARE(w->topLevelItemCount(), 0);
    QCOMPARE(f.tv->DeleteItem(0).value(), 1);
    // An empty tree hands out handles from 1 again.
    QCOMPARE(f.tv->InsertItemLast(0, "again", 1).value(), 1);
  }

  void deletingTheCurrentItemClearsIt() {
    TreeFixture f;
    insertSample(*f.tv);
    f.tv->SelectItem(6);
    f.tv->DeleteItem(1);
    const rt::Long current = f.tv->FindItem(rt::CurrentTreeItem, 0);
    QVERIFY(current == -1 || current == 2 || current == 3);
    QCOMPARE(f.tv->itemCount().value(), 2);
  }

  void countersCountCalls() {
    TreeFixture f;
    rt::resetCallCounters(*f.tv);
    insertSample(*f.tv);
    rt::TreeViewItem item;
    f.tv->FindItem(rt::RootTreeItem, 0);
    f.tv->FindItem(rt::NextTreeItem, 99);
    f.tv->GetItem(1, item);
    f.tv->DeleteItem(6);
    const auto& c = rt::callCounters(*f.tv);
    QCOMPARE(c.insertItemLast, std::uint64_t(6));
    QCOMPARE(c.findItem, std::uint64_t(2));
    QCOMPARE(c.getItem, std::uint64_t(1));
    QCOMPARE(c.deleteItem, std::uint64_t(1));
    rt::resetCallCounters(*f.tv);
    QCOMPARE(rt::callCounters(*f.tv).findItem, std::uint64_t(0));
  }

  void nullOrDestroyedTreeViewRaises() {
    rt::Ref<rt::TreeView> none;
    rt::TreeViewItem item;
    QCOMPARE(errorOf([&] { none->FindItem(rt::RootTreeItem, 0); }), int(rt::NullObjectReference));
    rt::Ref<rt::TreeView> gone;
    {
      TreeFixture f;
      gone = f.tv;
      insertSample(*f.tv);
    }
    QCOMPARE(errorOf([&] { gone->GetItem(1, item); }), int(rt::NullObjectReference));
    QCOMPARE(errorOf([&] { gone->InsertItemLast(0, "x", 1); }), int(rt::NullObjectReference));
    QCOMPARE(errorOf([&] { gone->DeleteItem(0); }), int(rt::NullObjectReference));
  }

  void destroyingTheControlFreesItsRows() {
    TreeFixture f;
    insertSample(*f.tv);
    QPointer<QTreeWidget> w = f.widget();
    rt::Destroy(f.tv);
    QVERIFY(!rt::IsValid(f.tv));
    // The widget waits for deferred deletion, but holds no rows that read the freed table.
    if (w)
      QCOMPARE(w->topLevelItemCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
  }

  // Trees as deep or as wide as the fill can make them: no recursion on the stack, and the
  // widget stays in step.
  void deepAndWideTrees_data() {
    QTest::addColumn<bool>("deep");
    QTest::newRow("one chain of 32,767") << true;
    QTest::newRow("32,767 roots") << false;
  }
  void deepAndWideTrees() {
    QFETCH(bool, deep);
    const int n = 32767;
    {
      TreeFixture f;
      rt::Long last = 0;
      for (int i = 1; i <= n; ++i)
        last = f.tv->InsertItemLast(deep ? last : rt::Long(0), "x", 1);
      QCOMPARE(last.value(), n);
      rt::TreeViewItem item;
      f.tv->GetItem(last, item);
      QCOMPARE(item.level.value(), deep ? n : 1);
      QCOMPARE(f.widget()->topLevelItemCount(), deep ? 1 : n);
      QCoreApplication::processEvents();  // lets the view lay itself out

      // Cut the tree in the middle, then empty it.
      QCOMPARE(f.tv->DeleteItem(n / 2).value(), 1);
      QCOMPARE(f.tv->itemCount().value(), deep ? n / 2 - 1 : n - 1);
      QCOMPARE(f.tv->FindItem(deep ? rt::ChildTreeItem : rt::NextTreeItem, n / 2 - 1).value(),
               deep ? -1 : n / 2 + 1);
      QCOMPARE(f.tv->DeleteItem(0).value(), 1);
      QCOMPARE(f.widget()->topLevelItemCount(), 0);

      // Left full for the window to close.
      last = 0;
      for (int i = 1; i <= n; ++i)
        last = f.tv->InsertItemLast(deep ? last : rt::Long(0), "x", 1);
    }
    QVERIFY(true);
  }

  // Qt's row destructor deletes the rows under it recursively, a few frames of stack a level: the
  // deepest chain a tree can hold, 32,767 rows, needs more than 2 MB of it that way (6.4.2), where
  // a script's event may find less left. Deleted one row at a time, it needs none. Run in a child
  // process, whose stack is limited to 2 MB before the chain is deleted.
  void aDeepChainIsDeletedInLittleStack_data() {
    QTest::addColumn<bool>("off");
    QTest::newRow("one row at a time") << false;
    QTest::newRow("without tree-delete-unrecursed: Qt's recursion") << true;
  }
  void aDeepChainIsDeletedInLittleStack() {
    QFETCH(bool, off);
    if (off && !rt::qtHasFault(rt::Workaround::TreeDeleteUnrecursed))
      QSKIP("this Qt deletes a row's children without recursion");
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      if (off) {
        rt::setWorkaroundOff(rt::Workaround::TreeDeleteUnrecursed, true);
        // The overflow is the expected end: its report (the sanitizers') is not the test's.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
          dup2(null, STDERR_FILENO);
      }
      TreeFixture f;
      rt::Long last = 0;
      for (int i = 1; i <= 32767; ++i)
        last = f.tv->InsertItemLast(last, "x", 1);
      const rlimit little{2 << 20, 2 << 20};
      setrlimit(RLIMIT_STACK, &little);
      const bool deleted = f.tv->DeleteItem(1).value() == 1 && f.widget()->topLevelItemCount() == 0;
      _exit(deleted ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    const bool survived = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (off) {
      QVERIFY2(!survived, qPrintable(QStringLiteral("Qt %1 deleted the chain in 2 MB of stack")
                                         .arg(QLatin1String(qVersion()))));
    } else {
      QVERIFY2(survived, qPrintable(QStringLiteral("the child ended with status %1, signal %2")
                                        .arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1)
                                        .arg(WIFSIGNALED(status) ? WTERMSIG(status) : 0)));
    }
  }

  void widgetLooksLikeATreeView() {
    TreeFixture f;
    insertSample(*f.tv);
    QTreeWidget* w = f.widget();
    QVERIFY(w->isHeaderHidden());
    QVERIFY(!w->rootIsDecorated());
    f.tv->linesatroot = true;
    QVERIFY(w->rootIsDecorated());
    QCOMPARE(w->frameShadow(), QFrame::Sunken);
    QVERIFY(w->isVisible());
  }
};

QTEST_MAIN(TestTreeView)
#include "test_treeview.moc"
