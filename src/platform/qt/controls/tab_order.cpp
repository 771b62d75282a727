// A window's Tab sequence, settled once all of its controls exist: the window layer calls this
// when the window opens.

#include <algorithm>
#include <utility>
#include <vector>

#include "control_view.h"
#include "platform/control.h"

namespace rt {

// Puts the window's controls with a tab order into the Tab sequence, lowest first (declaration
// order among equals); a tab order of 0 keeps a control out of it.
void orderWindowTabs(Window* window) {
  std::vector<std::pair<int, QWidget*>> sequence;
  for (Long i = 1; i <= UpperBound(window->Control); i = i + 1) {
    ControlObject* control = window->Control[i].read().peek();
    if (!control || !viewOf(control) || !viewOf(control)->widget)
      continue;
    QWidget* widget = viewOf(control)->widget;
    if (control->taborder > 0) {
      if (widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
      for (QWidget* stop : viewOf(control)->tabSlot())
        sequence.emplace_back(control->taborder.value(), stop);
    } else if (widget->focusPolicy() != Qt::NoFocus) {
      widget->setFocusPolicy(Qt::ClickFocus);
    }
  }
  std::stable_sort(sequence.begin(), sequence.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < sequence.size(); ++i)
    QWidget::setTabOrder(sequence[i - 1].second, sequence[i].second);
}

}  // namespace rt
