// The workarounds' switches, and the faults they are there for: each switched off shows its fault
// on the Qt versions that have it (docs/workarounds.md), and not on the others, where it is off.
// Run with QV_WORKAROUNDS_OFF=paste-guard (tests/platform/core/CMakeLists.txt), and once more
// for menuPointerStart alone with QV_WORKAROUNDS_OFF=menu-pointer-start.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionComplex>
#include <QTest>
#include <QTextEdit>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/testing.h"
#include "support/sheet_buttons_cache.h"

using rt::Workaround;
using rt::testing::ScopedWorkaroundOff;

Q_DECLARE_METATYPE(rt::Workaround)

namespace {

const std::vector<Workaround> kAll = rt::everyWorkaround();

// Says which way the check went: the fault is seen exactly where the workaround is off on a Qt
// that has the fault.
QByteArray expectation(Workaround workaround, bool off) {
  return QByteArray(rt::workaroundName(workaround).data()) + (off ? " off" : " on") + " on Qt " +
         qVersion() + (rt::qtHasFault(workaround) ? ", which has the fault" : ", which has it not");
}

// Whether QV_WORKAROUNDS_OFF names `workaround` for this process.
bool offFromEnvironment(Workaround workaround) {
  return qgetenv("QV_WORKAROUNDS_OFF").split(',').contains(rt::workaroundName(workaround).data());
}

}  // namespace

class TestWorkarounds : public QObject {
  Q_OBJECT

  // Qt's own limit of the pixmap cache, as it stands before the program sets one.
  const int qtCacheLimit_ = QPixmapCache::cacheLimit();

 private slots:
  void initTestCase() { rt::prepareApplication(); }

  // A menu opened from the keyboard before the program has had any mouse event, and the
  // pointer's first move onto another of its items: the highlight follows it. It has to come
  // first, before any other test moves the pointer; the switch acts when the application is
  // prepared, so the run without the workaround is a run of its own.
  void menuPointerStart() {
    const Workaround workaround = Workaround::MenuPointerStart;
    if (offFromEnvironment(workaround) && !rt::qtHasFault(workaround))
      QSKIP((expectation(workaround, true) + ": the highlight follows without it").constData());
    QMainWindow frame;
    QMenu menu;
    QList<QAction*> items;
    for (const char* text : {"&New", "&Open", "&Close", "&Print"})
      items << menu.addAction(QString::fromLatin1(text));
    frame.resize(400, 300);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    menu.popup(frame.mapToGlobal(QPoint(10, 30)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Down);
    QCOMPARE(menu.activeAction(), items[1]);
    QTest::mouseMove(&menu, menu.actionGeometry(items[3]).center());
    QTest::qWait(200);
    const bool kept = menu.activeAction() == items[1];
    QVERIFY2(kept == (!rt::workaroundOn(workaround) && rt::qtHasFault(workaround)),
             expectation(workaround, !rt::workaroundOn(workaround)));
    if (!kept)
      QCOMPARE(menu.activeAction(), items[3]);
    menu.hide();
  }

  // Every workaround has a name of its own; the environment and a test switch each one off
  // alone, and only on a Qt that has its fault is one on at all.
  void eachWorkaroundIsSwitchedByItsName() {
    std::set<std::string> names;
    for (const Workaround workaround : kAll) {
      const std::string name(rt::workaroundName(workaround));
      QVERIFY2(names.insert(name).second, name.c_str());
      // QV_WORKAROUNDS_OFF=paste-guard for this test's process.
      const bool fromEnvironment = workaround == Workaround::PasteGuard;
      QCOMPARE(rt::workaroundOn(workaround), rt::qtHasFault(workaround) && !fromEnvironment);
      {
        const ScopedWorkaroundOff off(workaround);
        QVERIFY(!rt::workaroundOn(workaround));
        for (const Workaround other : kAll) {
          if (other != workaround && other != Workaround::PasteGuard)
            QCOMPARE(rt::workaroundOn(other), rt::qtHasFault(other));
        }
      }
      QCOMPARE(rt::workaroundOn(workaround), rt::qtHasFault(workaround) && !fromEnvironment);
    }
  }

  // The register in docs/ has an entry for each, under its name, and names no other (in
  // whatever order it tells them).
  void theRegisterHasAnEntryForEach() {
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../../docs/workarounds.md"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression heading(QStringLiteral("^### `([a-z-]+)`"),
                                     QRegularExpression::MultilineOption);
    QStringList inRegister;
    for (auto match = heading.globalMatch(text); match.hasNext();)
      inRegister << match.next().captured(1);
    QStringList inCode;
    for (const Workaround workaround : kAll)
      inCode << QString::fromUtf8(rt::workaroundName(workaround).data());
    inRegister.sort();
    inCode.sort();
    QCOMPARE(inRegister, inCode);
  }

  // Fusion makes the buttons a maximized sheet shows in the menu bar anew on every paint, and
  // each new icon puts its pixmap in the cache under a key of its own: the cache fills with
  // pictures drawn once and pushes out what others keep there.
  void keptIcons_data() {
    QTest::addColumn<bool>("off");
    QTest::newRow("on") << false;
    QTest::newRow("off") << true;
  }
  void keptIcons() {
    QFETCH(bool, off);
    const ScopedWorkaroundOff scoped(Workaround::KeptIcons, off);
    const bool pushedOut = !qvtest::anotherCacheEntrySurvivesSheetButtonPaints();
    QVERIFY2(pushedOut == (off && rt::qtHasFault(Workaround::KeptIcons)),
             expectation(Workaround::KeptIcons, off));
  }

  // Fusion keeps what it draws for a palette under that palette's key: the button faces of
  // widgets with colours of their own (here 40, 80 kB each), long gone, stay in the cache until
  // it is full, and an entry put there before them stays too. Held at a screen's worth, the
  // cache lets them push that entry out.
  void pixmapCacheLimit_data() {
    QTest::addColumn<bool>("off");
    QTest::newRow("on") << false;
    QTest::newRow("off") << true;
  }
  void pixmapCacheLimit() {
    QFETCH(bool, off);
    const Workaround workaround = Workaround::PixmapCacheLimit;
    if (off && !rt::qtHasFault(workaround))
      QSKIP((expectation(workaround, off) + ": Qt's limit is the program's").constData());
    const ScopedWorkaroundOff scoped(workaround, off);
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(qtCacheLimit_);
    rt::limitPixmapCache();
    QPixmap earlier(16, 16);
    earlier.fill(Qt::red);
    QPixmapCache::insert(QStringLiteral("put there earlier"), earlier);
    QImage canvas(200, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    for (int i = 0; i < 40; ++i) {
      QStyleOptionButton option;
      option.rect = canvas.rect();
      option.state = QStyle::State_Enabled | QStyle::State_Raised;
      option.palette = QApplication::palette();
      option.palette.setColor(QPalette::Button, QColor::fromHsv(i * 9, 160, 220));
      QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
    }
    QPixmap found;
    const bool kept = QPixmapCache::find(QStringLiteral("put there earlier"), &found);
    QPixmapCache::setCacheLimit(limit);
    QPixmapCache::clear();
    QVERIFY2(kept == (off && rt::qtHasFault(workaround)), expectation(workaround, off));
  }

  // Qt's thread pool gives a piece of work to a thread as it starts it, and loses the piece when
  // the thread cannot start: the painter then waits for it for good. The probe (a process of its
  // own: Qt's teardown would wait too) leaves no room for a thread's stack, then hands the pool
  // work; with the painting threads kept, the threads that run already take it.
  void paintingThreadsKept_data() {
    QTest::addColumn<bool>("off");
    QTest::newRow("on") << false;
    QTest::newRow("off") << true;
  }
  void paintingThreadsKept() {
    QFETCH(bool, off);
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizers' reservations of address space do not fit such a limit");
#endif
    const Workaround workaround = Workaround::PaintingThreadsKept;
    if (off && !rt::qtHasFault(workaround))
      QSKIP((expectation(workaround, off) + ": the pool does not lose work").constData());
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QV_WORKAROUNDS_OFF"),
                       off ? QString::fromUtf8(rt::workaroundName(workaround).data()) : QString());
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(QV_PAINTING_THREADS_PROBE), {});
    QVERIFY(probe.waitForFinished(20000));
    const QByteArray said = probe.readAllStandardOutput() + probe.readAllStandardError();
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() <= 1, said);
    const bool lost = probe.exitCode() == 1;
    QVERIFY2(lost == (off && rt::qtHasFault(workaround)),
             expectation(workaround, off) + ": " + said);
  }

  // Escape in the menu bar, entered with the focus nowhere: Qt leaves the focus in the menu
  // bar, where no key reaches anything; with the workaround it goes to the active sheet.
  void menuBarFocus_data() {
    QTest::addColumn<bool>("off");
    QTest::newRow("on") << false;
    QTest::newRow("off") << true;
  }
  void menuBarFocus() {
    QFETCH(bool, off);
    const ScopedWorkaroundOff scoped(Workaround::MenuBarFocus, off);
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&New"));
    QMdiSubWindow* sheet = area->addSubWindow(new QTextEdit);
    rt::keepFrameFocus(&frame);
    frame.resize(400, 300);
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    area->setActiveSubWindow(sheet);
    QTest::qWait(500);  // what the activation queued is through
    if (QWidget* focus = QApplication::focusWidget())
      focus->clearFocus();
    frame.menuBar()->setFocus(Qt::ShortcutFocusReason);  // as Alt alone enters it
    QTRY_COMPARE(QApplication::focusWidget(), frame.menuBar());
    QTest::keyClick(frame.menuBar(), Qt::Key_Escape);
    QTest::qWait(100);
    QWidget* focus = QApplication::focusWidget();
    const bool leftInMenuBar = focus == frame.menuBar();
    QVERIFY2(leftInMenuBar == (off && rt::qtHasFault(Workaround::MenuBarFocus)),
             expectation(Workaround::MenuBarFocus, off));
    if (!leftInMenuBar)
      QVERIFY(focus && sheet->isAncestorOf(focus));
  }
};

QTEST_MAIN(TestWorkarounds)
#include "test_workarounds.moc"
