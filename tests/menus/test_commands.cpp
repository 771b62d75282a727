// Every command of the menus, including their failure paths.

#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "menus/m_quorvenda_frame.h"
#include "platform/printing.h"
#include "sheets/n_quorvenda_sheetmanager.h"
#include "support/test_support.h"

namespace {
const QString k1 = "Untitled for Sheet 1";

// Calls back when a watched widget is hidden.
class OnHide : public QObject {
 public:
  explicit OnHide(std::function<void()> call) : call_(std::move(call)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide)
      call_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> call_;
};

rt::Ref<m_quorvenda_frame> frameMenu() {
  return rt::ref_cast<m_quorvenda_frame>(global::w_quorvenda_frame->menuid);
}
// A frame whose Open logic answers what the test asks. Never created: File > Open reaches it
// through the global reference only.
class FrameOpeningWith : public w_quorvenda_frame {
 public:
  explicit FrameOpeningWith(rt::Integer answer) : answer_(answer) {}
  rt::Integer ue_open() override {
    ++calls;
    return answer_;
  }
  int calls = 0;

 private:
  rt::Integer answer_;
};

constexpr int kNull = -32768;  // stands for a null answer in the tables
}  // namespace

class TestCommands : public QObject {
  Q_OBJECT
 private slots:
  void openShowsTheMenuErrorBox() {
    qvtest::Session s;
    s.choose({"&File", "&Open..."});
    QCOMPARE(s.boxes.size(), std::size_t(1));
    QCOMPARE(s.boxes[0].title, std::string("Menu Error"));
    QCOMPARE(s.boxes[0].text, std::string("No 'Open' logic defined.  Add logic to the ue_open "
                                          "event in w_quorvenda_frame"));
    s.choose({"&File", "&Open..."});
    QCOMPARE(s.boxes.size(), std::size_t(2));
  }

  // 1 means that something was opened, and a null answer is taken the same way: no box. Any
  // other answer tells that there is no open logic.
  void openShowsTheBoxForEveryAnswerButOneAndNull_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("box");
    QTest::newRow("1") << 1 << false;
    QTest::newRow("null") << kNull << false;
    QTest::newRow("-1") << -1 << true;
    QTest::newRow("0") << 0 << true;
    QTest::newRow("2") << 2 << true;
  }
  void openShowsTheBoxForEveryAnswerButOneAndNull() {
    QFETCH(int, answer);
    QFETCH(bool, box);
    qvtest::Session s;
    FrameOpeningWith frame(answer == kNull ? rt::Integer() : rt::Integer(answer));
    QAction* open = s.action({"&File", "&Open..."});
    {
      rt::testing::ScopedValue other(global::w_quorvenda_frame, rt::Ref<w_quorvenda_frame>(&frame));
      open->trigger();
      qvtest::Session::settle();
    }
    QCOMPARE(frame.calls, 1);
    QCOMPARE(s.boxes.size(), std::size_t(box ? 1 : 0));
    if (box)
      QCOMPARE(s.boxes[0].title, std::string("Menu Error"));
    QVERIFY(s.errors.empty());
  }

  void placeholderItemOpensNothing() {
    qvtest::Session s(/*settle=*/false);
    s.choose({"&File", "&New", "<sheet1>"});
    QCOMPARE(s.mdi()->subWindowList().size(), 0);
    QVERIFY(s.errors.empty() && s.boxes.empty());
  }

  void commandsWithoutTheFrameRaise() {
    qvtest::Session s;
    rt::Ref<m_quorvenda_frame> menu = frameMenu();
    rt::testing::ScopedValue noFrame(global::w_quorvenda_frame, rt::Ref<w_quorvenda_frame>());
    for (rt::Menu* item :
         std::vector<rt::Menu*>{menu->m_file->m_new->m_sheet1.peek(), menu->m_file->m_open.peek(),
                                menu->m_file->m_close.peek(), menu->m_file->m_print.peek(),
                                menu->m_edit->m_undo.peek(), menu->m_window->m_cascade.peek()})
      item->choose();
    QCOMPARE(s.errorNumbers(), std::vector<int>(6, rt::NullObjectReference));
    QCOMPARE(s.errors[1].event, std::string("clicked"));
    // Exit passes the null frame on to Close, which does nothing.
    menu->m_file->m_exit->choose();
    QCOMPARE(s.errors.size(), std::size_t(6));
    QCOMPARE(s.quits, 0);
  }

  void editAndHelpCommandsDoNothing() {
    qvtest::Session s;
    rt::Ref<m_quorvenda_frame> menu = frameMenu();
    menu->m_edit->m_undo->choose();  // no sheet: nothing
    s.openSheet(k1);
    rt::Ref<m_quorvenda_frame> sheetMenu = global::m_quorvenda_frame;
    for (rt::Menu* item : std::vector<rt::Menu*>{
             sheetMenu->m_edit->m_undo.peek(), sheetMenu->m_edit->m_cut.peek(),
             sheetMenu->m_edit->m_copy.peek(), sheetMenu->m_edit->m_paste.peek(),
             sheetMenu->m_edit->m_clear.peek(), sheetMenu->m_help->m_helpindex.peek(),
             sheetMenu->m_help->m_search.peek()})
      item->choose();
    QVERIFY(s.errors.empty() && s.boxes.empty());
    QCOMPARE(s.mdi()->subWindowList().size(), 1);
  }

  void exitClosesEverySheetThenEnds() {
    qvtest::Session s;
    s.openSheet(k1);
    s.openSheet(k1);
    s.openSheet("Untitled for Sheet 3");
    rt::Ref<n_quorvenda_sheetmanager> manager = s.frame()->inv_sheetmgt;
    std::vector<rt::Ref<w_quorvenda_basesheet>> sheets;
    for (int i = 1; i <= 3; ++i)
      sheets.push_back(manager->iw_opensheets[i]);
    // Each sheet reports its closing to the manager before it goes: the manager's count, read
    // as each sheet's window is hidden, falls one by one.
    std::vector<long> remaining;
    OnHide onHide([&] {
      remaining.push_back(rt::IsValid(manager) ? long(manager->of_sheetcount().value()) : -1);
    });
    for (QMdiSubWindow* sub : s.mdi()->subWindowList())
      sub->installEventFilter(&onHide);
    s.choose({"&File", "E&xit"});
    QCOMPARE(remaining, std::vector<long>({2, 1, 0}));
    for (const auto& sheet : sheets)
      QVERIFY(!rt::IsValid(sheet));
    QVERIFY(!rt::IsValid(global::w_quorvenda_frame));
    QCOMPARE(s.quits, 1);
    QVERIFY(s.errors.empty());
  }

  void arrangementsLayOutTheClientArea() {
    qvtest::Session s;
    s.mainWindow()->showNormal();
    s.mainWindow()->resize(1000, 700);
    qvtest::Session::settle();
    QMdiSubWindow* a = s.openSheet(k1);
    QMdiSubWindow* b = s.openSheet(k1);
    QMdiSubWindow* c = s.openSheet(k1);
    QMdiSubWindow* m = s.openSheet(k1);
    m->showMinimized();
    s.mdi()->setActiveSubWindow(b);
    qvtest::Session::settle();
    const QRect client = s.mdi()->viewport()->rect();
    // The others fill the client area above the row of icons, which none of them covers.
    const QRect above(0, 0, client.width(), client.height() - m->height());
    const QPoint icon = m->pos();

    s.choose({"&Window", "Tile &Vertical"});
    QCOMPARE(a->geometry().left(), 0);
    QCOMPARE(a->width() + b->width() + c->width(), client.width());
    QCOMPARE(b->height(), above.height());
    QCOMPARE(b->geometry().left(), a->geometry().right() + 1);
    QVERIFY(m->isMinimized());
    QCOMPARE(m->pos(), icon);

    s.choose({"&Window", "Tile &Horizontal"});
    QCOMPARE(a->width(), client.width());
    QCOMPARE(a->height() + b->height() + c->height(), above.height());
    QCOMPARE(c->geometry().bottom(), above.bottom());
    QCOMPARE(m->pos(), icon);

    s.choose({"&Window", "&Layer"});
    for (QMdiSubWindow* w : {a, b, c})
      QCOMPARE(w->geometry(), above);
    QVERIFY(m->isMinimized());
    QCOMPARE(m->pos(), icon);

    s.choose({"&Window", "&Cascade"});
    QVERIFY(c->pos().x() > a->pos().x() && c->pos().y() > a->pos().y());
    // The active sheet ends up in front, furthest down and right.
    QVERIFY(b->pos().x() > c->pos().x());
    QCOMPARE(s.mdi()->subWindowList(QMdiArea::StackingOrder).last(), b);

    s.choose({"&Window", "Arrange &Icons"});
    QCOMPARE(m->geometry().bottom(), client.bottom());
    QCOMPARE(m->geometry().left(), 0);
  }

  void printRendersTheActiveSheetIntoAJob() {
    qvtest::Session s;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    const rt::testing::ScopedPrinterFactory printerHook(
        [pdf] { return std::make_unique<QPdfWriter>(pdf); });
    std::vector<std::string> seen;
    const rt::testing::ScopedPrintFailureHandler failuresHook(
        [&](const std::string& m) { seen.push_back(m); });
    s.frame()->SetMicroHelp("Ready");
    s.choose({"&File", "&Print"});  // no sheet: nothing, the line stays
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(s.frame()->microHelp().str(), std::string("Ready"));
    s.openSheet(k1);
    s.choose({"&File", "&Print"});
    QVERIFY(QFile::exists(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QCOMPARE(s.frame()->microHelp().str(), std::string());
    QVERIFY(seen.empty());
  }

  // The status line says what is going on while the job is being made, and is empty after.
  void printShowsPrintingActiveSheetDuringThePrint() {
    qvtest::Session s;
    QTemporaryDir dir;
    QLabel* line = s.mainWindow()->findChild<QLabel*>("microHelp");
    QVERIFY(line);
    int jobs = 0;
    std::string during;
    QString shownDuring;
    bool visibleDuring = false;
    const rt::testing::ScopedPrinterFactory printerHook([&] {
      ++jobs;
      during = s.frame()->microHelp().str();
      shownDuring = line->text();
      // Nothing (an item's help line) stands over the micro-help.
      visibleDuring = line->isVisible() && s.mainWindow()->statusBar()->currentMessage().isEmpty();
      return std::make_unique<QPdfWriter>(dir.filePath("sheet.pdf"));
    });
    const rt::testing::ScopedPrintFailureHandler failuresHook([](const std::string&) {});
    s.openSheet(k1);
    s.frame()->SetMicroHelp("Ready");
    s.choose({"&File", "&Print"});
    QCOMPARE(jobs, 1);
    QCOMPARE(during, std::string("Printing active sheet..."));
    QCOMPARE(shownDuring, QString("Printing active sheet..."));
    QVERIFY(visibleDuring);
    QCOMPARE(line->text(), QString());
    QVERIFY(s.errors.empty());
  }

  void printWithNoPrinterTellsTheUserOnce() {
    qvtest::Session s;
    const rt::testing::ScopedPrinterFactory printerHook(
        [] { return std::unique_ptr<QPdfWriter>(); });  // no printer at all
    std::vector<std::string> seen;
    const rt::testing::ScopedPrintFailureHandler failuresHook(
        [&](const std::string& m) { seen.push_back(m); });
    s.openSheet(k1);
    QCOMPARE(s.frame()->ue_print().value(), 1);
    QCOMPARE(seen.size(), std::size_t(1));
    QVERIFY2(seen.front().find("no printer") != std::string::npos, seen.front().c_str());
    QCOMPARE(s.frame()->microHelp().str(), std::string());
  }

  void printSetupOpensThePrinterDialog() {
    qvtest::Session s;
    int opened = 0;
    const rt::testing::ScopedPrintSetupHandler setupHook(
        [&](rt::PrintSettings&) { return ++opened; });
    s.choose({"&File", "Print Set&up..."});
    QCOMPARE(opened, 1);
  }
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
