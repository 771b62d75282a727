// The toolbar settings dialog inside the running application, acting on the real frame toolbar.

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <climits>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "dialog_support.h"
#include "dialogs/w_quorvenda_toolbars.h"
#include "platform/application.h"
#include "platform/qt/testing.h"
#include "support/test_support.h"

using dlgtest::widgetOf;
using Dialog = w_quorvenda_toolbars;

namespace {

constexpr int kNull = INT_MIN;  // a table's stand-in for a null value

rt::Integer integerOrNull(int v) {
  return v == kNull ? rt::Integer() : rt::Integer(v);
}

// The five radio buttons with the alignment each stands for, top to bottom on screen.
struct Radio {
  const char* text;
  int alignment;
  QRadioButton* (*of)(Dialog&);
};
const Radio kRadios[] = {
    {"&Left", rt::AlignAtLeft, [](Dialog& d) { return widgetOf<QRadioButton>(d.rb_left); }},
    {"&Top", rt::AlignAtTop, [](Dialog& d) { return widgetOf<QRadioButton>(d.rb_top); }},
    {"&Right", rt::AlignAtRight, [](Dialog& d) { return widgetOf<QRadioButton>(d.rb_right); }},
    {"&Bottom", rt::AlignAtBottom, [](Dialog& d) { return widgetOf<QRadioButton>(d.rb_bottom); }},
    {"&Floating", rt::Floating, [](Dialog& d) { return widgetOf<QRadioButton>(d.rb_floating); }},
};

QRadioButton* radioFor(Dialog& d, int alignment) {
  for (const Radio& r : kRadios)
    if (r.alignment == alignment)
      return r.of(d);
  return nullptr;
}

// The labels of the checked radio buttons, as the widgets show them.
QStringList checkedRadios(Dialog& d) {
  QStringList out;
  for (const Radio& r : kRadios)
    if (r.of(d)->isChecked())
      out << r.of(d)->text();
  return out;
}

QPushButton* visibleButton(Dialog& d) {
  return widgetOf<QPushButton>(d.cb_visible);
}
QPushButton* doneButton(Dialog& d) {
  return widgetOf<QPushButton>(d.cb_done);
}
QCheckBox* textBox(Dialog& d) {
  return widgetOf<QCheckBox>(d.cbx_showtext);
}
QCheckBox* tipsBox(Dialog& d) {
  return widgetOf<QCheckBox>(d.cbx_showtips);
}

// A user's click on a button: radio buttons and check boxes react only on their indicator and
// label, not on the empty rest of their width.
void click(QAbstractButton* button) {
  QPoint at = button->rect().center();
  if (button->isCheckable())
    at.setX(qMin(at.x(), 8));
  QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

rt::FrameChrome* chromeOf(qvtest::Session& s) {
  return rt::frameHostOf(s.frame().peek())->chrome();
}

void settleFrame(qvtest::Session& s, int alignment, bool visible) {
  s.frame()->toolbaralignment = rt::Integer(alignment);
  s.frame()->toolbarvisible = visible;
  qvtest::Session::settle();
}

bool boolOf(const rt::Property<rt::Boolean>& p) {
  return p.get().isTrue();
}

// Where the frame's toolbar really is: docked on an edge of the main window, or alone in its
// floating tool window, titled with the application's toolbar title.
void verifyToolbarAt(qvtest::Session& s, int alignment) {
  rt::FrameChrome* chrome = chromeOf(s);
  QToolBar* bar = chrome->toolbar();
  QCOMPARE(chrome->alignment().value(), alignment);
  QCOMPARE(s.frame()->toolbaralignment.get().value(), alignment);
  if (alignment == rt::Floating) {
    QWidget* floating = chrome->floatingWindow();
    QVERIFY(floating);
    QVERIFY(bar->window() == floating);
    QVERIFY(floating->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(floating->windowTitle(), QString("MDI Application Toolbar"));
    QCOMPARE(s.mainWindow()->toolBarArea(bar), Qt::NoToolBarArea);
    return;
  }
  static const Qt::ToolBarArea kAreas[] = {Qt::LeftToolBarArea, Qt::TopToolBarArea,
                                           Qt::RightToolBarArea, Qt::BottomToolBarArea};
  QVERIFY(bar->window() == s.mainWindow());
  QCOMPARE(s.mainWindow()->toolBarArea(bar), kAreas[alignment]);
  const bool upright = alignment == rt::AlignAtLeft || alignment == rt::AlignAtRight;
  QCOMPARE(bar->orientation(), upright ? Qt::Vertical : Qt::Horizontal);
  if (QWidget* floating = chrome->floatingWindow())
    QVERIFY(!floating->isVisible());
}

// The toolbar is on screen (in the frame or in its floating window) or not.
bool toolbarShown(qvtest::Session& s) {
  rt::FrameChrome* chrome = chromeOf(s);
  if (QWidget* floating = chrome->floatingWindow();
      floating && chrome->toolbar()->window() == floating)
    return floating->isVisible();
  return chrome->toolbar()->isVisible();
}

// Opens the dialog as File > Toolbars... does.
int viaMenu(qvtest::Session& s, const std::function<void(Dialog&)>& drive) {
  return dlgtest::whileOpen<Dialog>(
      s,
      [&] {
        s.choose({"&File", "&Toolbars..."});
      },
      drive);
}

// Opens the dialog directly on `target`.
int onTarget(qvtest::Session& s, const rt::Ref<rt::Object>& target,
             const std::function<void(Dialog&)>& drive) {
  return dlgtest::whileOpen<Dialog>(
      s, [&] { rt::OpenWithParm(global::w_quorvenda_toolbars, target); }, drive);
}

// A window with no frame toolbar of its own: its toolbar properties are what was assigned.
class PlainWindow : public rt::Window {
 public:
  PlainWindow() : rt::Window("w_plain") { windowtype = rt::Main; }
};

}  // namespace

class TestToolbarsDialog : public QObject {
  Q_OBJECT
 private slots:
  void designStateAndLayout() {
    qvtest::Session s;
    const int entered = viaMenu(s, [&](Dialog& d) {
      QDialog* dialog = dlgtest::dialogOf(d);
      QVERIFY(dialog && dialog->isVisible() && dialog->isModal());
      QCOMPARE(dialog->windowTitle(), QString("Toolbars"));
      // Centred over the frame.
      QVERIFY(
          (dialog->geometry().center() - s.mainWindow()->geometry().center()).manhattanLength() <
          8);

      // The control list is the ten controls in declaration order.
      const std::vector<rt::ControlObject*> expected{
          d.rb_floating.get(),  d.rb_bottom.get(), d.rb_right.get(),   d.rb_top.get(),
          d.rb_left.get(),      d.cb_done.get(),   d.cb_visible.get(), d.cbx_showtips.get(),
          d.cbx_showtext.get(), d.gb_options.get()};
      QCOMPARE(rt::UpperBound(d.Control).value(), 10);
      for (int i = 0; i < 10; ++i)
        QVERIFY(d.Control[i + 1].read().get() == expected[i]);

      QCOMPARE(visibleButton(d)->text(), QString("&Hide"));
      QCOMPARE(doneButton(d)->text(), QString("&Done"));
      QCOMPARE(textBox(d)->text(), QString("Show Te&xt"));
      QCOMPARE(tipsBox(d)->text(), QString("Show &PowerTips"));
      auto* group = widgetOf<QGroupBox>(d.gb_options);
      QCOMPARE(group->title(), QString("Move"));
      QVERIFY(visibleButton(d)->isDefault());
      QVERIFY(!doneButton(d)->isDefault());

      // "Move" encloses the radio buttons, listed top to bottom Left, Top, Right, Bottom,
      // Floating; the check boxes lie below it, Text above Tips; the buttons stand to the right,
      // Hide above Done.
      int lastTop = INT_MIN;
      for (const Radio& r : kRadios) {
        QRadioButton* radio = r.of(d);
        QCOMPARE(radio->text(), QString(r.text));
        QVERIFY(radio->autoExclusive());
        QVERIFY2(group->geometry().contains(radio->geometry()), r.text);
        QVERIFY2(radio->geometry().top() > lastTop, r.text);
        lastTop = radio->geometry().top();
      }
      QVERIFY(textBox(d)->geometry().top() > group->geometry().bottom());
      QVERIFY(tipsBox(d)->geometry().top() > textBox(d)->geometry().bottom());
      QVERIFY(visibleButton(d)->geometry().left() > group->geometry().right());
      QVERIFY(visibleButton(d)->geometry().bottom() < doneButton(d)->geometry().top());

      // Font and colours: an 8-point face everywhere; the option controls on the dialog's own
      // background.
      const std::vector<QWidget*> all{
          kRadios[0].of(d), kRadios[1].of(d), kRadios[2].of(d), kRadios[3].of(d), kRadios[4].of(d),
          doneButton(d),    visibleButton(d), tipsBox(d),       textBox(d),       group};
      for (QWidget* w : all)
        QCOMPARE(w->font().pointSize(), 8);
      const QColor dialogBack = dialog->palette().color(QPalette::Window);
      for (QWidget* w : {static_cast<QWidget*>(kRadios[0].of(d)), static_cast<QWidget*>(group),
                         static_cast<QWidget*>(textBox(d)), static_cast<QWidget*>(tipsBox(d))})
        QCOMPARE(w->palette().color(QPalette::Window), dialogBack);
    });
    QCOMPARE(entered, 1);
    QVERIFY(s.errors.empty());
  }

  void opensOnWhatIsInForce_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("tips");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("label");
    QTest::newRow("left") << int(rt::AlignAtLeft) << true << false << true << "&Left"
                          << "&Hide";
    QTest::newRow("top") << int(rt::AlignAtTop) << true << true << false << "&Top"
                         << "&Hide";
    QTest::newRow("right") << int(rt::AlignAtRight) << true << true << true << "&Right"
                           << "&Hide";
    QTest::newRow("bottom") << int(rt::AlignAtBottom) << true << false << false << "&Bottom"
                            << "&Hide";
    QTest::newRow("floating") << int(rt::Floating) << true << false << true << "&Floating"
                              << "&Hide";
    QTest::newRow("hidden at the top") << int(rt::AlignAtTop) << false << false << true << "&Top"
                                       << "&Show";
    QTest::newRow("hidden floating") << int(rt::Floating) << false << true << false << "&Floating"
                                     << "&Show";
  }
  void opensOnWhatIsInForce() {
    QFETCH(int, alignment);
    QFETCH(bool, visible);
    QFETCH(bool, text);
    QFETCH(bool, tips);
    QFETCH(QString, checked);
    QFETCH(QString, label);
    qvtest::Session s;
    settleFrame(s, alignment, visible);
    rt::GetApplication()->toolbartext = text;
    rt::GetApplication()->toolbartips = tips;
    viaMenu(s, [&](Dialog& d) {
      QVERIFY(d.iw_window == s.frame());
      QCOMPARE(checkedRadios(d), QStringList{checked});
      QCOMPARE(visibleButton(d)->text(), label);
      QCOMPARE(textBox(d)->isChecked(), text);
      QCOMPARE(tipsBox(d)->isChecked(), tips);
    });
    // Opening reads and changes nothing.
    verifyToolbarAt(s, alignment);
    QCOMPARE(toolbarShown(s), visible);
    QCOMPARE(boolOf(rt::GetApplication()->toolbartext), text);
    QCOMPARE(boolOf(rt::GetApplication()->toolbartips), tips);
    QVERIFY(s.errors.empty());
  }

  // A target whose alignment is no alignment checks no button; a click then sets one.
  void noAlignmentChecksNone_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("visible");  // 0, 1 or kNull
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("clicked");
    QTest::newRow("null") << kNull << 1 << "&Hide" << int(rt::AlignAtRight);
    QTest::newRow("5") << 5 << 1 << "&Hide" << int(rt::AlignAtLeft);
    QTest::newRow("-1") << -1 << 0 << "&Show" << int(rt::Floating);
    QTest::newRow("largest") << 32767 << kNull << "&Show" << int(rt::AlignAtBottom);
    QTest::newRow("visible null") << int(rt::AlignAtTop) << kNull << "&Show" << int(rt::AlignAtTop);
  }
  void noAlignmentChecksNone() {
    QFETCH(int, alignment);
    QFETCH(int, visible);
    QFETCH(QString, label);
    QFETCH(int, clicked);
    qvtest::Session s;
    rt::Ref<PlainWindow> target = rt::Create<PlainWindow>();
    target->toolbaralignment = integerOrNull(alignment);
    target->toolbarvisible = visible == kNull ? rt::Boolean() : rt::Boolean(visible == 1);
    onTarget(s, rt::Ref<rt::Object>(target), [&](Dialog& d) {
      const bool known = alignment >= 0 && alignment <= 4;
      QCOMPARE(checkedRadios(d).size(), known ? 1 : 0);
      QCOMPARE(visibleButton(d)->text(), label);
      click(radioFor(d, clicked));
      QCOMPARE(checkedRadios(d), QStringList{radioFor(d, clicked)->text()});
      QCOMPARE(target->toolbaralignment.get().value(), clicked);
    });
    QCOMPARE(target->toolbaralignment.get().value(), clicked);
    QVERIFY(s.errors.empty());
    // The frame is no target here: its toolbar stays where it was.
    verifyToolbarAt(s, rt::AlignAtTop);
    rt::Destroy(target);
  }

  // Each radio button moves the frame's toolbar at once, while the dialog stays open.
  void eachRadioMovesTheToolbarAtOnce_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    for (const Radio& r : kRadios) {
      for (int from = rt::AlignAtLeft; from <= rt::Floating; ++from) {
        if (from == r.alignment)
          continue;
        QTest::addRow("%s from %d", r.text + 1, from) << from << r.alignment;
      }
    }
  }
  void eachRadioMovesTheToolbarAtOnce() {
    QFETCH(int, from);
    QFETCH(int, to);
    qvtest::Session s;
    settleFrame(s, from, true);
    viaMenu(s, [&](Dialog& d) {
      click(radioFor(d, to));
      QCOMPARE(checkedRadios(d), QStringList{radioFor(d, to)->text()});
      verifyToolbarAt(s, to);
      QVERIFY(toolbarShown(s));
      QVERIFY(d.isOpen());
    });
    verifyToolbarAt(s, to);
    QVERIFY(s.errors.empty());
  }

  void movesAroundAndBackInOneOpening() {
    qvtest::Session s;
    viaMenu(s, [&](Dialog& d) {
      for (int to : {int(rt::Floating), int(rt::AlignAtLeft), int(rt::Floating),
                     int(rt::AlignAtBottom), int(rt::AlignAtRight), int(rt::AlignAtTop)}) {
        click(radioFor(d, to));
        verifyToolbarAt(s, to);
        if (QTest::currentTestFailed())
          return;
      }
    });
    verifyToolbarAt(s, rt::AlignAtTop);
    QVERIFY(s.errors.empty());
  }

  // Only the frame's own toolbar properties change; a sheet keeps its own.
  void sheetsKeepTheirToolbarProperties() {
    qvtest::Session s;
    s.openSheet("Untitled for Sheet 1");
    rt::Ref<rt::Window> sheet = s.frame()->GetActiveSheet();
    QVERIFY(sheet.isValid());
    sheet->toolbaralignment = rt::Integer(rt::AlignAtRight);
    viaMenu(s, [&](Dialog& d) {
      QVERIFY(d.iw_window == s.frame());
      click(radioFor(d, rt::AlignAtBottom));
      click(visibleButton(d));
    });
    verifyToolbarAt(s, rt::AlignAtBottom);
    QVERIFY(!toolbarShown(s));
    QCOMPARE(sheet->toolbaralignment.get().value(), int(rt::AlignAtRight));
    QVERIFY(boolOf(sheet->toolbarvisible));
    QVERIFY(s.errors.empty());
  }

  // The label decides what a click does, and names what the next one will do.
  void hideAndShowFollowTheLabel_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("visible");
    QTest::newRow("shown at the top") << int(rt::AlignAtTop) << true;
    QTest::newRow("hidden on the left") << int(rt::AlignAtLeft) << false;
    QTest::newRow("shown floating") << int(rt::Floating) << true;
    QTest::newRow("hidden floating") << int(rt::Floating) << false;
  }
  void hideAndShowFollowTheLabel() {
    QFETCH(int, alignment);
    QFETCH(bool, visible);
    qvtest::Session s;
    settleFrame(s, alignment, visible);
    QCOMPARE(toolbarShown(s), visible);
    viaMenu(s, [&](Dialog& d) {
      bool shown = visible;
      for (int n = 0; n < 3; ++n) {
        QCOMPARE(visibleButton(d)->text(), QString(shown ? "&Hide" : "&Show"));
        click(visibleButton(d));
        shown = !shown;
        QCOMPARE(toolbarShown(s), shown);
        QCOMPARE(boolOf(s.frame()->toolbarvisible), shown);
        QCOMPARE(visibleButton(d)->text(), QString(shown ? "&Hide" : "&Show"));
        QCOMPARE(rt::String(d.cb_visible->text).str(), std::string(shown ? "&Hide" : "&Show"));
        verifyToolbarAt(s, alignment);
      }
    });
    QCOMPARE(toolbarShown(s), !visible);
    QVERIFY(s.errors.empty());
  }

  void theLabelNotTheToolbarDecides() {
    qvtest::Session s;
    viaMenu(s, [&](Dialog& d) {
      // Hidden behind the dialog's back: the label still says Hide, and Hide it does.
      s.frame()->toolbarvisible = false;
      click(visibleButton(d));
      QVERIFY(!toolbarShown(s));
      QCOMPARE(visibleButton(d)->text(), QString("&Show"));
      // Any label other than Hide shows, null included.
      d.cb_visible->text = rt::String();
      click(visibleButton(d));
      QVERIFY(toolbarShown(s));
      QCOMPARE(visibleButton(d)->text(), QString("&Hide"));
      d.cb_visible->text = "hide";
      s.frame()->toolbarvisible = false;
      click(visibleButton(d));
      QVERIFY(toolbarShown(s));
      QCOMPARE(visibleButton(d)->text(), QString("&Hide"));
    });
    QVERIFY(s.errors.empty());
  }

  // Closing the floating toolbar's own window hides it; the next opening reads it as hidden.
  void aToolbarClosedWhileFloatingOpensOnShow() {
    qvtest::Session s;
    settleFrame(s, rt::Floating, true);
    QWidget* floating = chromeOf(s)->floatingWindow();
    QVERIFY(floating && floating->isVisible());
    floating->close();
    qvtest::Session::settle();
    QVERIFY(!toolbarShown(s));
    viaMenu(s, [&](Dialog& d) {
      QCOMPARE(checkedRadios(d), QStringList{"&Floating"});
      QCOMPARE(visibleButton(d)->text(), QString("&Show"));
      click(visibleButton(d));
      QVERIFY(toolbarShown(s));
    });
    QVERIFY(s.errors.empty());
  }

  // A hidden toolbar moved by the dialog stays hidden where it lands; showing it shows it there.
  void movingAHiddenToolbarKeepsItHidden() {
    qvtest::Session s;
    settleFrame(s, rt::AlignAtTop, false);
    viaMenu(s, [&](Dialog& d) {
      click(radioFor(d, rt::Floating));
      QVERIFY(!toolbarShown(s));
      click(radioFor(d, rt::AlignAtRight));
      QVERIFY(!toolbarShown(s));
      click(visibleButton(d));
      QVERIFY(toolbarShown(s));
      verifyToolbarAt(s, rt::AlignAtRight);
    });
    QVERIFY(s.errors.empty());
  }

  // The check boxes set the application's options at once; the toolbar's buttons follow.
  void checkBoxesSetTheApplicationOptions() {
    qvtest::Session s;
    rt::GetApplication()->toolbartext = false;
    rt::GetApplication()->toolbartips = true;
    QToolBar* bar = chromeOf(s)->toolbar();
    viaMenu(s, [&](Dialog& d) {
      click(textBox(d));
      QVERIFY(textBox(d)->isChecked());
      QVERIFY(boolOf(rt::GetApplication()->toolbartext));
      QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
      QVERIFY(boolOf(rt::GetApplication()->toolbartips));

      click(tipsBox(d));
      QVERIFY(!tipsBox(d)->isChecked());
      QVERIFY(!boolOf(rt::GetApplication()->toolbartips));
      QVERIFY(boolOf(rt::GetApplication()->toolbartext));

      click(textBox(d));
      QVERIFY(!boolOf(rt::GetApplication()->toolbartext));
      QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
      click(tipsBox(d));
      QVERIFY(boolOf(rt::GetApplication()->toolbartips));
      // The boxes touch neither the toolbar's place nor its visibility.
      verifyToolbarAt(s, rt::AlignAtTop);
      QVERIFY(toolbarShown(s));
    });
    QVERIFY(s.errors.empty());
  }

  // Every opening starts from what is in force, including what the last opening changed.
  void reopeningReadsAfresh() {
    qvtest::Session s;
    viaMenu(s, [&](Dialog& d) {
      QVERIFY(!textBox(d)->isChecked());
      click(textBox(d));
      click(tipsBox(d));
      click(radioFor(d, rt::Floating));
      click(visibleButton(d));
      click(doneButton(d));
    });
    viaMenu(s, [&](Dialog& d) {
      QVERIFY(textBox(d)->isChecked());
      QVERIFY(!tipsBox(d)->isChecked());
      QCOMPARE(checkedRadios(d), QStringList{"&Floating"});
      QCOMPARE(visibleButton(d)->text(), QString("&Show"));
      click(textBox(d));
      click(radioFor(d, rt::AlignAtLeft));
    });
    // Changed behind the dialog between openings.
    s.frame()->toolbarvisible = true;
    viaMenu(s, [&](Dialog& d) {
      QVERIFY(!textBox(d)->isChecked());
      QCOMPARE(checkedRadios(d), QStringList{"&Left"});
      QCOMPARE(visibleButton(d)->text(), QString("&Hide"));
    });
    QVERIFY(s.errors.empty());
  }

  // Done, the close box and Escape close the dialog; nothing is restored.
  void closingKeepsEveryChange_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Done") << "done";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Escape") << "escape";
  }
  void closingKeepsEveryChange() {
    QFETCH(QString, how);
    qvtest::Session s;
    settleFrame(s, rt::AlignAtLeft, true);
    rt::Ref<rt::Window> seen;
    bool closedAtOnce = false;
    viaMenu(s, [&](Dialog& d) {
      seen = rt::Ref<rt::Window>(&d);
      click(radioFor(d, rt::AlignAtTop));
      click(textBox(d));
      click(visibleButton(d));
      QDialog* dialog = dlgtest::dialogOf(d);
      if (how == "done")
        click(doneButton(d));
      else if (how == "close box")
        dialog->close();
      else
        dlgtest::typeKey(dialog, Qt::Key_Escape);
      closedAtOnce = !dlgtest::stillOpen(seen);
    });
    QVERIFY(closedAtOnce);
    QVERIFY(!dlgtest::stillOpen(seen));
    verifyToolbarAt(s, rt::AlignAtTop);
    QVERIFY(!toolbarShown(s));
    QVERIFY(boolOf(rt::GetApplication()->toolbartext));
    QVERIFY(s.errors.empty());
    QVERIFY(s.mainWindow()->isVisible());
  }

  // Enter presses "Hide"/"Show" wherever the focus is, except on "Done", which it presses.
  void enterPressesTheDefaultButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("closes");
    QTest::newRow("as opened") << "" << false;
    QTest::newRow("on a radio button") << "radio" << false;
    QTest::newRow("on a check box") << "check box" << false;
    QTest::newRow("on Hide") << "hide" << false;
    QTest::newRow("on Done") << "done" << true;
  }
  void enterPressesTheDefaultButton() {
    QFETCH(QString, focus);
    QFETCH(bool, closes);
    qvtest::Session s;
    rt::Ref<rt::Window> seen;
    bool openAfter = true;
    viaMenu(s, [&](Dialog& d) {
      seen = rt::Ref<rt::Window>(&d);
      QDialog* dialog = dlgtest::dialogOf(d);
      QWidget* target = focus == "radio"       ? static_cast<QWidget*>(radioFor(d, rt::AlignAtTop))
                        : focus == "check box" ? static_cast<QWidget*>(tipsBox(d))
                        : focus == "hide"      ? static_cast<QWidget*>(visibleButton(d))
                        : focus == "done"      ? static_cast<QWidget*>(doneButton(d))
                                               : nullptr;
      if (target) {
        target->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
      }
      dlgtest::typeKey(dialog, Qt::Key_Return);
      openAfter = dlgtest::stillOpen(seen);
      if (openAfter) {
        QVERIFY(!toolbarShown(s));
        QCOMPARE(visibleButton(d)->text(), QString("&Show"));
        // Keypad Enter does the same.
        dlgtest::typeKey(dialog, Qt::Key_Enter);
        QVERIFY(toolbarShown(s));
        QCOMPARE(visibleButton(d)->text(), QString("&Hide"));
      }
    });
    QCOMPARE(openAfter, !closes);
    QVERIFY(toolbarShown(s));
    verifyToolbarAt(s, rt::AlignAtTop);
    QVERIFY(s.errors.empty());
  }

  // The mnemonics reach every control; radio buttons and check boxes are reached no other way
  // from the keyboard.
  void mnemonicsReachEveryControl() {
    qvtest::Session s;
    rt::Ref<rt::Window> seen;
    viaMenu(s, [&](Dialog& d) {
      seen = rt::Ref<rt::Window>(&d);
      QDialog* dialog = dlgtest::dialogOf(d);
      QVERIFY(QTest::qWaitForWindowActive(dialog));
      const struct {
        Qt::Key key;
        int alignment;
      } moves[] = {{Qt::Key_B, rt::AlignAtBottom},
                   {Qt::Key_L, rt::AlignAtLeft},
                   {Qt::Key_F, rt::Floating},
                   {Qt::Key_R, rt::AlignAtRight},
                   {Qt::Key_T, rt::AlignAtTop}};
      for (const auto& move : moves) {
        dlgtest::typeKey(dialog, move.key, Qt::AltModifier);
        QTRY_COMPARE(chromeOf(s)->alignment().value(), move.alignment);
        verifyToolbarAt(s, move.alignment);
        // The modal dialog keeps the keyboard while the toolbar moves behind it.
        QCOMPARE(QApplication::activeWindow(), dialog);
      }
      dlgtest::typeKey(dialog, Qt::Key_X, Qt::AltModifier);
      QTRY_VERIFY(boolOf(rt::GetApplication()->toolbartext));
      dlgtest::typeKey(dialog, Qt::Key_P, Qt::AltModifier);
      QTRY_VERIFY(!boolOf(rt::GetApplication()->toolbartips));
      dlgtest::typeKey(dialog, Qt::Key_H, Qt::AltModifier);
      QTRY_VERIFY(!toolbarShown(s));
      dlgtest::typeKey(dialog, Qt::Key_D, Qt::AltModifier);
      QTRY_VERIFY(!dlgtest::stillOpen(seen));
    });
    QVERIFY(!dlgtest::stillOpen(seen));
    QVERIFY(s.errors.empty());
  }

  // A radio button reached by its access key is already checked when the focus arrives: a
  // screen reader names the focused button with its state once, at that moment.
  void aRadioAccessKeyChecksBeforeTheFocusArrives() {
    struct FocusState : QObject {
      QHash<QObject*, bool> checkedAtFocus;
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
          checkedAtFocus[watched] = static_cast<QRadioButton*>(watched)->isChecked();
        return false;
      }
    };
    qvtest::Session s;
    rt::Ref<rt::Window> seen;
    viaMenu(s, [&](Dialog& d) {
      seen = rt::Ref<rt::Window>(&d);
      QDialog* dialog = dlgtest::dialogOf(d);
      QVERIFY(QTest::qWaitForWindowActive(dialog));
      FocusState focus;
      QHash<QString, QRadioButton*> radios;
      for (QRadioButton* radio : dialog->findChildren<QRadioButton*>()) {
        radio->installEventFilter(&focus);
        radios[radio->text()] = radio;
      }
      const struct {
        Qt::Key key;
        const char* caption;
      } presses[] = {{Qt::Key_L, "&Left"}, {Qt::Key_B, "&Bottom"}, {Qt::Key_T, "&Top"}};
      for (const auto& press : presses) {
        QRadioButton* radio = radios.value(QString::fromUtf8(press.caption));
        QVERIFY2(radio, press.caption);
        focus.checkedAtFocus.remove(radio);
        dlgtest::typeKey(dialog, press.key, Qt::AltModifier);
        QTRY_VERIFY(radio->hasFocus());
        QVERIFY2(focus.checkedAtFocus.value(radio, false), press.caption);
        QVERIFY(radio->isChecked());
      }
      for (QRadioButton* radio : radios)
        radio->removeEventFilter(&focus);
      dlgtest::typeKey(dialog, Qt::Key_D, Qt::AltModifier);
    });
    QVERIFY(!dlgtest::stillOpen(seen));
    QVERIFY(s.errors.empty());
  }

  // Tab visits the group (its checked button), "Hide" and "Done", in that order, and nothing
  // else.
  void tabVisitsGroupHideAndDone() {
    qvtest::Session s;
    settleFrame(s, rt::AlignAtRight, true);
    viaMenu(s, [&](Dialog& d) {
      QDialog* dialog = dlgtest::dialogOf(d);
      QVERIFY(QTest::qWaitForWindowActive(dialog));
      QVERIFY(!(textBox(d)->focusPolicy() & Qt::TabFocus));
      QVERIFY(!(tipsBox(d)->focusPolicy() & Qt::TabFocus));

      // The group stands in the Tab sequence for its checked radio button.
      doneButton(d)->setFocus(Qt::OtherFocusReason);
      dlgtest::typeKey(dialog, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), radioFor(d, rt::AlignAtRight));
      dlgtest::typeKey(dialog, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), visibleButton(d));
      const QWidget* expected[] = {doneButton(d), radioFor(d, rt::AlignAtRight), visibleButton(d),
                                   doneButton(d), radioFor(d, rt::AlignAtRight)};
      for (const QWidget* next : expected) {
        dlgtest::typeKey(dialog, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
      }
      // And back.
      const QWidget* backwards[] = {doneButton(d), visibleButton(d), radioFor(d, rt::AlignAtRight)};
      for (const QWidget* previous : backwards) {
        dlgtest::typeKey(dialog, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), previous);
      }
      // Tabbing changed nothing.
      verifyToolbarAt(s, rt::AlignAtRight);
    });
    QVERIFY(s.errors.empty());
  }

  // Without a target the open script ends at its first read: the controls keep their design
  // state, the buttons that use the target raise the same error, the others still work.
  void aNullTargetReportsAndLeavesTheDesignState() {
    qvtest::Session s;
    rt::GetApplication()->toolbartext = true;
    rt::GetApplication()->toolbartips = true;
    rt::Ref<rt::Window> seen;
    onTarget(s, rt::Ref<rt::Object>(), [&](Dialog& d) {
      seen = rt::Ref<rt::Window>(&d);
      QCOMPARE(s.errorNumbers(), std::vector<int>{rt::NullObjectReference});
      QCOMPARE(s.errors[0].object, std::string("w_quorvenda_toolbars"));
      QCOMPARE(s.errors[0].event, std::string("open"));
      QVERIFY(d.iw_window.isNull());
      QVERIFY(checkedRadios(d).isEmpty());
      QCOMPARE(visibleButton(d)->text(), QString("&Hide"));
      QVERIFY(!textBox(d)->isChecked());
      QVERIFY(!tipsBox(d)->isChecked());

      std::vector<int> expected{rt::NullObjectReference};
      for (const Radio& r : kRadios) {
        click(r.of(d));
        expected.push_back(rt::NullObjectReference);
        QCOMPARE(s.errorNumbers(), expected);
        QCOMPARE(s.errors.back().event, std::string("clicked"));
      }
      click(visibleButton(d));
      expected.push_back(rt::NullObjectReference);
      QCOMPARE(s.errorNumbers(), expected);
      QCOMPARE(visibleButton(d)->text(), QString("&Hide"));

      click(textBox(d));
      QVERIFY(boolOf(rt::GetApplication()->toolbartext));
      click(textBox(d));
      QVERIFY(!boolOf(rt::GetApplication()->toolbartext));
      click(tipsBox(d));
      QVERIFY(boolOf(rt::GetApplication()->toolbartips));
      QCOMPARE(s.errorNumbers(), expected);

      click(doneButton(d));
      QVERIFY(!dlgtest::stillOpen(seen));
      QCOMPARE(s.errorNumbers(), expected);
    });
    // The frame was never touched.
    verifyToolbarAt(s, rt::AlignAtTop);
    QVERIFY(toolbarShown(s));
  }

  // File > Toolbars... with no frame reference passes the null on.
  void theMenuPassesANullFrameOn() {
    qvtest::Session s;
    QAction* toolbars = s.action({"&File", "&Toolbars..."});
    QVERIFY(toolbars);
    rt::testing::ScopedValue noFrame(global::w_quorvenda_frame, rt::Ref<w_quorvenda_frame>());
    const int entered = dlgtest::whileOpen<Dialog>(
        s, [&] { toolbars->trigger(); },
        [&](Dialog& d) {
          QVERIFY(d.iw_window.isNull());
          QVERIFY(checkedRadios(d).isEmpty());
        });
    QCOMPARE(entered, 1);
    QCOMPARE(s.errorNumbers(), std::vector<int>{rt::NullObjectReference});
  }

  // A click anywhere in a radio button's or check box's rectangle takes, also far right of its
  // caption and at its corners, as on the indicator.
  void clickAnywhereInTheControlTakes() {
    qvtest::Session s;
    viaMenu(s, [&](Dialog& d) {
      QCheckBox* text = widgetOf<QCheckBox>(d.cbx_showtext);
      QVERIFY(text->width() > text->sizeHint().width() + 20);  // room right of the caption
      const QPoint spots[] = {QPoint(text->width() - 2, text->height() / 2),
                              QPoint(text->width() - 1, 0), QPoint(1, text->height() - 1)};
      bool expected = boolOf(rt::GetApplication()->toolbartext);
      for (const QPoint& spot : spots) {
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, spot);
        expected = !expected;
        QCOMPARE(text->isChecked(), expected);
        QCOMPARE(boolOf(rt::GetApplication()->toolbartext), expected);
      }
      for (const Radio& r : kRadios) {
        QRadioButton* radio = r.of(d);
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier,
                          QPoint(radio->width() - 2, radio->height() - 2));
        QVERIFY(radio->isChecked());
        QCOMPARE(s.frame()->toolbaralignment.get().value(), r.alignment);
      }
    });
    QVERIFY(s.errors.empty());
  }
};

QTEST_MAIN(TestToolbarsDialog)
#include "test_w_quorvenda_toolbars.moc"
