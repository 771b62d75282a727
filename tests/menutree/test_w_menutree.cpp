// The menu tree window inside the running application.

#include <QApplication>
#include <QFontInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "menus/m_quorvenda_frame.h"
#include "menutree/fill_tree_with_menu.h"
#include "menutree/w_menutree.h"
#include "menutree_fixtures.h"
#include "platform/qt/testing.h"
#include "support/test_support.h"

using Strings = std::vector<std::string>;

namespace {

// The frame menu's items breadth first, File > New as the sheet manager labels it at start-up.
const Strings kFrameMenu{
    "&File", "主演", "&Edit", "&Window", "&Help",
    // File
    "&New", "&Open...\tCtrl+O", "&Close\tCtrl+W", "-", "&Print\tCtrl+P", "Print Set&up...", "-",
    "&Toolbars...", "-", "E&xit",
    // 主演
    "主演0", "主演1", "主演2",
    // Edit
    "&Undo\tCtrl+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "Clear",
    // Window
    "Tile &Vertical", "Tile &Horizontal", "&Layer", "&Cascade", "-", "Arrange &Icons",
    // Help
    "Help &Index\tF1", "&Search for Help on...", "-", "&About...",
    // File > New
    "Untitled for Sheet 1", "Untitled for Sheet 2", "Untitled for Sheet 3", "<sheet4>", "<sheet5>",
    "<sheet6>", "<sheet7>", "<sheet8>", "<sheet9>", "<sheet10>",
    // 主演 > 主演1
    "歌曲", "音乐"};

std::string lines(const Strings& labels) {
  std::string text;
  for (const std::string& label : labels)
    text += label + "\r\n";
  return text;
}

QTreeWidget* treeOf(const rt::Ref<w_menutree>& w) {
  return static_cast<QTreeWidget*>(viewOf(w->tv_1)->widget.data());
}
QPlainTextEdit* editOf(const rt::Ref<w_menutree>& w) {
  return static_cast<QPlainTextEdit*>(viewOf(w->mle_1)->widget.data());
}
QPushButton* buttonOf(const rt::Ref<w_menutree>& w) {
  return static_cast<QPushButton*>(viewOf(w->cb_1)->widget.data());
}

void press(const rt::Ref<w_menutree>& w) {
  QTest::mouseClick(buttonOf(w), Qt::LeftButton);
  qvtest::Session::settle();
}

void openMenuTree(qvtest::Session& s) {
  s.choose({"主演", "主演1", "歌曲"});
}

}  // namespace

class TestMenuTreeWindow : public QObject {
  Q_OBJECT
 private slots:
  void opensAsASheetMirroringTheFrameMenu() {
    qvtest::Session s;
    openMenuTree(s);
    QVERIFY(s.errors.empty());
    rt::Ref<w_menutree> w = global::w_menutree;
    QVERIFY(rt::IsValid(w) && w->isOpen());
    QCOMPARE(s.mdi()->subWindowList().size(), 1);
    QCOMPARE(s.mdi()->currentSubWindow()->windowTitle(), QString("Untitled"));
    QCOMPARE(s.frame()->of_getsheetcount().value(), 0);

    QCOMPARE(mttest::widgetBreadthFirst(treeOf(w)), kFrameMenu);
    QCOMPARE(mttest::mirrorDifference(rt::Ref<rt::Menu>(global::m_quorvenda_frame), *w->tv_1),
             std::string());
    for (QTreeWidgetItemIterator it(treeOf(w)); *it; ++it) {
      QCOMPARE((*it)->checkState(0), Qt::Unchecked);
      QVERIFY(!(*it)->isExpanded());
    }
  }

  void eachPressAppendsTheWholeListAfterWhatTheBoxHolds() {
    qvtest::Session s;
    openMenuTree(s);
    rt::Ref<w_menutree> w = global::w_menutree;
    QCOMPARE(w->mle_1->text.get().str(), std::string());
    QTest::keyClicks(editOf(w), "typed by hand");
    press(w);
    QCOMPARE(w->mle_1->text.get().str(), "typed by hand" + lines(kFrameMenu));
    // Ticking boxes and editing the text change nothing of what a press adds.
    QTreeWidgetItem* first = treeOf(w)->topLevelItem(0);
    first->setCheckState(0, Qt::Checked);
    press(w);
    QCOMPARE(w->mle_1->text.get().str(), "typed by hand" + lines(kFrameMenu) + lines(kFrameMenu));
    QVERIFY(s.errors.empty());
  }

  // The script adds line after line and reads each back at once, but the box takes the text
  // once, when the script is through: every change of a box is a burst of news for a screen
  // reader, which drops everything else while a flood of them waits.
  void aPressChangesTheBoxOnce() {
    qvtest::Session s;
    openMenuTree(s);
    rt::Ref<w_menutree> w = global::w_menutree;
    mttest::SyntheticMenu mu = mttest::menuFromOutline({"A", ".A1", ".A2", "B", ".B1", "..B1a"});
    fill_tree_with_menu(mu, w->tv_1);
    QSignalSpy changes(editOf(w), &QPlainTextEdit::textChanged);
    press(w);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(editOf(w)->toPlainText(), QString("A\nB\nA1\nA2\nB1\nB1a\n"));
    QVERIFY(s.errors.empty());
  }

  // While the box has yet to take a text, reading it gives what the box will give once it has:
  // after a text already read, whether the new one extends it or not.
  void aTextWaitingForTheBoxReadsBackAsTheBoxWillGiveIt_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    const auto row = [](const char* name, QByteArray first, QByteArray second) {
      QTest::newRow(name) << first << second;
    };
    row("a line added", "a\r\n", "a\r\n\xe6\xad\x8c\r\n");
    row("malformed UTF-8 added", "a\r\n", "a\r\n\xe6\xad");
    row("a lone line feed added", "a\r\n", "a\r\nb\nc");
    row("a CR LF split over two texts", "a\r", "a\r\n");
    row("a no-break space added", "a", "a\xc2\xa0");
    row("the start changed", "ab\r\n",
        "\xc2\xa0"
        "abcd");
    row("malformed from the start", "\xff", "\xff\r\n");
    row("shorter", "ab\r\ncd", "a\x80");
  }
  void aTextWaitingForTheBoxReadsBackAsTheBoxWillGiveIt() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    qvtest::Session s;
    openMenuTree(s);
    rt::Ref<w_menutree> w = global::w_menutree;
    w->mle_1->text = rt::String(first.toStdString());
    (void)w->mle_1->text.get();
    w->mle_1->text = rt::String(second.toStdString());
    const std::string waiting = w->mle_1->text.get().str();
    qvtest::Session::settle();
    const std::string shown = w->mle_1->text.get().str();
    QCOMPARE(QByteArray::fromStdString(waiting), QByteArray::fromStdString(shown));
    QCOMPARE(
        QByteArray::fromStdString(shown),
        editOf(w)->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8());
  }

  // The box reads back what was set, whatever else holds the text: a text read earlier stays
  // what it was when the box's text grows from it, a sum of a read never set back leaves the
  // box as it was, a null text reads back empty; while the text waits for the box and once the
  // box holds it.
  void theBoxReadsBackWhatWasSetWhateverElseHoldsIt_data() {
    QTest::addColumn<bool>("settle");  // the box takes each text before the next step
    QTest::newRow("waiting") << false;
    QTest::newRow("held by the box") << true;
  }
  void theBoxReadsBackWhatWasSetWhateverElseHoldsIt() {
    QFETCH(bool, settle);
    qvtest::Session s;
    openMenuTree(s);
    rt::Ref<w_menutree> w = global::w_menutree;
    rt::Property<rt::String>& text = w->mle_1->text;
    const auto step = [&] {
      if (settle)
        qvtest::Session::settle();
    };
    const auto held = [&] {
      return editOf(w)->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    };
    const std::string first = "歌曲 a\r\n";
    const std::string second = first + "\xf0\x9f\x98\x80 b\r\n";  // an astral character
    text = rt::String(first);
    step();
    const rt::String earlier = text;
    text = text + rt::String("\xf0\x9f\x98\x80 b") + rt::Char(13) + rt::Char(10);
    QCOMPARE(earlier.str(), first);
    QCOMPARE(text.get().str(), second);
    step();
    const rt::String notSet = text + rt::String("c\r\n");
    QCOMPARE(text.get().str(), second);
    QCOMPARE(notSet.str(), second + "c\r\n");
    step();
    // The same start built apart, then a line added to it.
    text = rt::String(second + "d");
    text = text + rt::String("\r\n");
    QCOMPARE(text.get().str(), second + "d\r\n");
    QCOMPARE(earlier.str(), first);
    qvtest::Session::settle();
    QCOMPARE(held(), QString::fromStdString(second + "d\r\n"));
    text = rt::String();
    QVERIFY(!text.get().isNull());
    QCOMPARE(text.get().str(), std::string());
    step();
    text = text + rt::String("e");
    QCOMPARE(text.get().str(), std::string("e"));
    qvtest::Session::settle();
    QCOMPARE(held(), QString("e"));
    QCOMPARE(text.get().str(), std::string("e"));
    QVERIFY(s.errors.empty());
  }

  void aPressListsTheWorkedExampleOnSixLines() {
    qvtest::Session s;
    openMenuTree(s);
    rt::Ref<w_menutree> w = global::w_menutree;
    mttest::SyntheticMenu mu = mttest::menuFromOutline({"A", ".A1", ".A2", "B", ".B1", "..B1a"});
    fill_tree_with_menu(mu, w->tv_1);
    press(w);
    QCOMPARE(w->mle_1->text.get().str(), lines({"A", "B", "A1", "A2", "B1", "B1a"}));
    QCOMPARE(editOf(w)->toPlainText(), QString("A\nB\nA1\nA2\nB1\nB1a\n"));

    // An empty tree leaves the box as it is.
    mttest::SyntheticMenu empty = mttest::menuFromOutline({});
    fill_tree_with_menu(empty, w->tv_1);
    press(w);
    QCOMPARE(w->mle_1->text.get().str(), lines({"A", "B", "A1", "A2", "B1", "B1a"}));
  }

  void opensOnTheMenuOfTheSheetOpenedLast() {
    qvtest::Session s;
    s.openSheet("Untitled for Sheet 1");
    QCOMPARE(s.frame()->of_getsheetcount().value(), 1);
    rt::Ref<m_quorvenda_frame> sheetMenu = global::m_quorvenda_frame;
    QVERIFY(!(sheetMenu == s.frame()->menuid));
    sheetMenu->m_主演->m_主演0->text = "changed on the sheet";

    openMenuTree(s);
    QVERIFY(s.errors.empty());
    Strings expected = kFrameMenu;
    expected[15] = "changed on the sheet";
    QCOMPARE(mttest::widgetBreadthFirst(treeOf(global::w_menutree)), expected);
    QCOMPARE(s.frame()->of_getsheetcount().value(), 1);
  }

  // Another sheet is the active one, its menu shown: the tree still mirrors the menu of the sheet
  // opened last, which the global reference names.
  void opensOnTheMenuOfTheSheetOpenedLastWhileAnotherIsActive() {
    qvtest::Session s;
    QMdiSubWindow* first = s.openSheet("Untitled for Sheet 1");
    QMdiSubWindow* last = s.openSheet("Untitled for Sheet 2");
    rt::Ref<m_quorvenda_frame> lastMenu = global::m_quorvenda_frame;
    QVERIFY(lastMenu == rt::windowOfWidget(last)->menuid);
    lastMenu->m_主演->m_主演0->text = "on the sheet opened last";
    s.mdi()->setActiveSubWindow(first);
    qvtest::Session::settle();
    QCOMPARE(s.mdi()->currentSubWindow(), first);

    openMenuTree(s);  // through the first sheet's menu, the one shown
    QVERIFY(s.errors.empty());
    Strings expected = kFrameMenu;
    expected[15] = "on the sheet opened last";
    QCOMPARE(mttest::widgetBreadthFirst(treeOf(global::w_menutree)), expected);
    QCOMPARE(s.frame()->of_getsheetcount().value(), 2);
  }

  // The sheet opened last has closed and its menu with it: the tree mirrors the frame's own
  // menu, without an error, and stays the same however often it is opened again.
  void opensOnTheFrameMenuOnceTheSheetOpenedLastHasClosed() {
    qvtest::Session s;
    s.openSheet("Untitled for Sheet 1");
    QMdiSubWindow* last = s.openSheet("Untitled for Sheet 2");
    rt::Ref<m_quorvenda_frame> gone = global::m_quorvenda_frame;
    last->close();
    qvtest::Session::settle();
    QVERIFY(!gone.isNull() && !rt::IsValid(gone));
    s.frame()->menuid.get()->item[1].read()->text = "&File of the frame";

    for (int round = 0; round < 2; ++round) {
      openMenuTree(s);
      QVERIFY(s.errors.empty());
      Strings expected = kFrameMenu;
      expected[0] = "&File of the frame";
      QCOMPARE(mttest::widgetBreadthFirst(treeOf(global::w_menutree)), expected);
      rt::Close(rt::Ref<rt::Window>(global::w_menutree));
      qvtest::Session::settle();
    }
    QCOMPARE(s.frame()->of_getsheetcount().value(), 1);
  }

  void aNullMenuReferenceEndsTheOpenScript() {
    qvtest::Session s;
    {
      rt::testing::ScopedValue noMenu(global::m_quorvenda_frame, rt::Ref<m_quorvenda_frame>());
      openMenuTree(s);
    }
    QCOMPARE(s.errorNumbers(), std::vector<int>{rt::NullObjectReference});
    QCOMPARE(treeOf(global::w_menutree)->topLevelItemCount(), 0);
  }

  // The menu that the global reference names has gone with its sheet, and the frame's global
  // reference is null too: the open script ends at the first of the two, with one error.
  void aGoneMenuAndANullFrameReferenceEndTheOpenScriptWithOneError() {
    qvtest::Session s;
    s.openSheet("Untitled for Sheet 1")->close();
    qvtest::Session::settle();
    QVERIFY(!global::m_quorvenda_frame.isNull() && !rt::IsValid(global::m_quorvenda_frame));
    rt::Ref<rt::Window> frame = global::w_quorvenda_frame;
    {
      rt::testing::ScopedValue noFrame(global::w_quorvenda_frame, rt::Ref<w_quorvenda_frame>());
      rt::runScript("m_歌曲", "clicked", [&] { rt::OpenSheet(global::w_menutree, frame, 1); });
    }
    QCOMPARE(s.errorNumbers(), std::vector<int>{rt::NullObjectReference});
    QCOMPARE(s.errors[0].object, std::string("w_menutree"));
    QCOMPARE(s.errors[0].event, std::string("open"));
    QCOMPARE(treeOf(global::w_menutree)->topLevelItemCount(), 0);
  }

  // A walk that meets a level of more than 32,767 items ends with the counter-overflow report:
  // its number, text, object and event, the box left as it was; the program goes on, and the
  // next press lists the tree.
  void aWalkPastTheCounterReportsTheErrorAndTheProgramGoesOn() {
    qvtest::Session s;
    openMenuTree(s);
    rt::Ref<w_menutree> w = global::w_menutree;
    mttest::SyntheticMenu empty = mttest::menuFromOutline({});
    fill_tree_with_menu(empty, w->tv_1);
    for (int i = 0; i < 32768; ++i)
      w->tv_1->InsertItemLast(0, "r", 1);
    press(w);
    QCOMPARE(s.errorNumbers(), std::vector<int>{rt::CounterOverflow});
    QCOMPARE(rt::errorReportText(s.errors[0]),
             std::string("Error 20512: Loop counter exceeds the range of its type.\n"
                         "Object: cb_1\nEvent: clicked\n\n"
                         "The script was ended; the program goes on."));
    QCOMPARE(w->mle_1->text.get().str(), std::string());

    mttest::SyntheticMenu small = mttest::menuFromOutline({"A", ".A1", "B"});
    fill_tree_with_menu(small, w->tv_1);
    press(w);
    QCOMPARE(w->mle_1->text.get().str(), lines({"A", "B", "A1"}));
    s.openSheet("Untitled for Sheet 1");
    QCOMPARE(s.frame()->of_getsheetcount().value(), 1);
    QCOMPARE(s.errors.size(), std::size_t(1));
  }

  void initialPropertiesAndLayout() {
    qvtest::Session s;
    openMenuTree(s);
    rt::Ref<w_menutree> w = global::w_menutree;
    QCOMPARE(rt::UpperBound(w->Control).value(), 3);
    QVERIFY(w->Control[1].read() == w->mle_1);
    QVERIFY(w->Control[2].read() == w->cb_1);
    QVERIFY(w->Control[3].read() == w->tv_1);
    QCOMPARE(buttonOf(w)->text(), QString("none"));

    QTreeWidget* tree = treeOf(w);
    QVERIFY(tree->rootIsDecorated());
    QCOMPARE(tree->font().pointSize(), 12);
    QCOMPARE(QFontInfo(tree->font()).family(), QString("AR PL UMing CN"));
    QCOMPARE(editOf(w)->font().pointSize(), 12);
    QCOMPARE(QFontInfo(editOf(w)->font()).family(), QString("Liberation Sans"));
    QCOMPARE(buttonOf(w)->font().pointSize(), 12);

    // Tree on the left, the text box to its right at the same top, the button under the box.
    const QRect t = tree->geometry(), e = editOf(w)->geometry(), b = buttonOf(w)->geometry();
    QVERIFY(t.right() < e.left());
    QCOMPARE(t.top(), e.top());
    QVERIFY(b.top() > e.bottom());
    QVERIFY(b.left() >= e.left() && b.right() <= e.right());

    // The tree takes the first tab stop, then the text box, then the button.
    QCOMPARE(tree->focusPolicy(), Qt::StrongFocus);
    std::vector<QWidget*> order;
    const std::vector<QWidget*> controls{tree, editOf(w), buttonOf(w)};
    // The window's client widget starts its part of the focus chain.
    QWidget* next = tree->parentWidget();
    for (int step = 0; step < 50 && order.size() < 3; ++step, next = next->nextInFocusChain())
      if (std::find(controls.begin(), controls.end(), next) != controls.end() &&
          std::find(order.begin(), order.end(), next) == order.end())
        order.push_back(next);
    QCOMPARE(order, controls);
  }

  void closesAndOpensAgain() {
    qvtest::Session s;
    openMenuTree(s);
    QCOMPARE(rt::Close(rt::Ref<rt::Window>(global::w_menutree)).value(), 1);
    qvtest::Session::settle();
    QCOMPARE(s.mdi()->subWindowList().size(), 0);
    openMenuTree(s);
    QVERIFY(s.errors.empty());
    QCOMPARE(mttest::widgetBreadthFirst(treeOf(global::w_menutree)), kFrameMenu);
    QCOMPARE(s.frame()->of_getsheetcount().value(), 0);
  }
};

QTEST_MAIN(TestMenuTreeWindow)
#include "test_w_menutree.moc"
