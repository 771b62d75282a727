#pragma once
// Driving the application's modal dialogs through their real widgets: a dialog opened by a menu
// choice or a direct Open is handed, shown, to a test function, and is closed afterwards if the
// test left it open.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <functional>

#include "platform/control.h"
#include "platform/qt/testing.h"
#include "support/test_support.h"

namespace dlgtest {

// The widget that shows a control.
template <class QW, class C>
QW* widgetOf(const rt::Ref<C>& control) {
  return qobject_cast<QW*>(viewOf(control)->widget.data());
}

inline QDialog* dialogOf(rt::Window& window) {
  rt::WindowHost* host = rt::hostOf(&window);
  return host && host->runsModally() ? qobject_cast<QDialog*>(host->top()) : nullptr;
}

// Runs `open` (a menu choice or an Open call) with `drive` in place of the modal loop; `drive`
// gets the dialog as class W, already shown and active. Answers how often the modal loop was
// entered with a window of class W.
template <class W>
int whileOpen(qvtest::Session& s, const std::function<void()>& open,
              const std::function<void(W&)>& drive) {
  int entered = 0;
  s.onModal = [&](rt::Window& window) {
    W* dialog = dynamic_cast<W*>(&window);
    if (!dialog)
      return;
    ++entered;
    if (QDialog* widget = dialogOf(window))
      qvtest::activate(widget);
    drive(*dialog);
  };
  open();
  s.onModal = {};
  qvtest::Session::settle();
  return entered;
}

// A key as the user types it: to the widget that has the focus, else to the dialog.
inline void typeKey(QWidget* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != dialog)
    target = dialog;
  QTest::keyClick(target, key, modifiers);
}

// The window reference still names an open window.
inline bool stillOpen(const rt::Ref<rt::Window>& window) {
  return window.isValid() && window->isOpen();
}

}  // namespace dlgtest
