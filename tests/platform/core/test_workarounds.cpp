// The workarounds' switches, and the faults they are there for: each switched off shows its fault
// on the Qt versions that have it (docs/workarounds.md), and not on the others, where it is off.
// Run with QV_WORKAROUNDS_OFF=paste-guard (tests/platform/core/CMakeLists.txt).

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
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QTest>
#include <QTextEdit>
#include <memory>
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

// Switched off for the rest of the scope when `off`.
std::unique_ptr<ScopedWorkaroundOff> offIf(bool off, Workaround workaround) {
  return off ? std::make_unique<ScopedWorkaroundOff>(workaround) : nullptr;
}

// Says which way the check went: the fault is seen exactly where the workaround is off on a Qt
// that has the fault.
QByteArray expectation(Workaround workaround, bool off) {
  return QByteArray(rt::workaroundName(workaround).data()) + (off ? " off" : " on") + " on Qt " +
         qVersion() + (rt::qtHasFault(workaround) ? ", which has the fault" : ", which has it not");
}

}  // namespace

class TestWorkarounds : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { rt::prepareApplication(); }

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
    const auto scoped = offIf(off, Workaround::KeptIcons);
    const bool pushedOut = !qvtest::anotherCacheEntrySurvivesSheetButtonPaints();
    QVERIFY2(pushedOut == (off && rt::qtHasFault(Workaround::KeptIcons)),
             expectation(Workaround::KeptIcons, off));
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
    const auto scoped = offIf(off, Workaround::MenuBarFocus);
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
