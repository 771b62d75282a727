// The controls that show a caption: command button, check box, radio button, group box and
// static text.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <algorithm>
#include <memory>

#include "control_views.h"
#include "platform/qt/core/core.h"
#include "platform/qt/look/look.h"
#include "platform/qt/windows/windows.h"

namespace rt {

namespace {

QString widgetText(const String& text) {
  return qs(text);
}

// While code sets a check state, the widgets' change signals run no script: `clicked` is the
// user's. (The signals still reach the rest of the window layer, such as the Tab order.)
bool settingFromCode = false;
class FromCode {
 public:
  FromCode() : previous_(settingFromCode) { settingFromCode = true; }
  ~FromCode() { settingFromCode = previous_; }
  FromCode(const FromCode&) = delete;
  FromCode& operator=(const FromCode&) = delete;

 private:
  bool previous_;
};

// Shows a control's text as the widget's one caption. A caption that changes under the keyboard
// focus (Hide becomes Show as it is pressed) is news that a screen reader does not tell by
// itself: it is announced.
template <class W>
void showCaption(W* widget, const String& text) {
  const QString caption = widgetText(text);
  const bool changed = widget->text() != caption;
  widget->setText(caption);
  if (changed && widget->hasFocus())
    a11y::announce(widget, QString(caption).remove(QLatin1Char('&')));
}

// The control's text follows onto a widget that shows one caption (button, label).
template <class W>
void followText(Property<String>& text, W* widget) {
  QPointer<W> guard(widget);
  text.follow([guard](const String& v) {
    if (guard)
      showCaption(guard.data(), v);
  });
}

// Check boxes and radio buttons take a click anywhere in the control's rectangle, not only on
// the indicator and the caption.
template <class Button>
class WholeAreaButton : public Button {
 public:
  using Button::Button;

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A radio button's access key checks it before the focus moves to it. Qt focuses the button at
// once and clicks it a moment later (its press animation): a screen reader, which names the
// focused button with its state and takes no later check of a radio button for news, would
// say "not selected" of the button just chosen.
class CheckBeforeFocus : public QObject {
 public:
  explicit CheckBeforeFocus(QRadioButton* radio) : QObject(radio) {
    radio->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The event's type first: the button is whole when it gets its access key, not while it is
    // being destroyed (and still sends this filter its last events).
    if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous())
      return QObject::eventFilter(watched, event);
    QPointer<QRadioButton> radio = static_cast<QRadioButton*>(watched);
    if (!radio->isEnabled())
      return QObject::eventFilter(watched, event);
    if (!radio->isChecked())
      radio->click();
    if (radio)
      radio->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
};

void applyColours(QWidget* widget, const ControlObject& control) {
  QPalette palette = widget->palette();
  layout::applyColor(palette, QPalette::WindowText, control.textcolor);
  layout::applyColor(palette, QPalette::Window, control.backcolor);
  widget->setPalette(palette);
  // A desktop colour is what the window behind shows already (a group box panel may be drawn
  // lighter): only a colour of the control's own is painted.
  const bool ownColour =
      !control.backcolor.isNull() && colors::paletteRole(control.backcolor.value()) == 0;
  widget->setAutoFillBackground(ownColour);
}

// A group box stands behind the controls it encloses. In the Tab sequence it stands for its
// radio buttons: Tab reaches the checked one (or the first), as users of dialogs expect.
struct GroupBoxView : ControlView {
  void apply(ControlObject& control) override {
    ControlView::apply(control);
    if (widget)
      widget->lower();
  }
  // The radio buttons that `box` encloses, top to bottom, left to right.
  static QList<QRadioButton*> radiosIn(const QWidget* box) {
    QList<QRadioButton*> inside;
    if (!box || !box->parentWidget())
      return inside;
    for (auto* radio : box->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (box->geometry().contains(radio->geometry()))
        inside << radio;
    std::stable_sort(inside.begin(), inside.end(), [](QRadioButton* a, QRadioButton* b) {
      return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    });
    return inside;
  }
  QList<QRadioButton*> radios() const { return radiosIn(widget.data()); }
  // Puts the group's radio buttons where the box stands in the Tab sequence; only the one that
  // Tab should reach takes Tab focus.
  QList<QWidget*> tabSlot() override {
    QList<QWidget*> slot;
    widget->setFocusPolicy(Qt::NoFocus);
    for (QRadioButton* radio : radios()) {
      slot << radio;
      // A screen reader names the group with each of its buttons.
      radio->setAccessibleDescription(static_cast<QGroupBox*>(widget.data())->title().remove('&'));
      QObject::connect(radio, &QRadioButton::toggled, widget, [this] { passTabFocus(); });
    }
    passTabFocus();
    // A screen reader finds the buttons in their group, and their places in it.
    a11y::exposeGroup(widget, [box = QPointer<QWidget>(widget.data())] {
      QList<QWidget*> members;
      for (QRadioButton* radio : radiosIn(box.data()))
        members << radio;
      return members;
    });
    return slot;
  }
  void passTabFocus() {
    const QList<QRadioButton*> group = radios();
    QRadioButton* target = group.isEmpty() ? nullptr : group.first();
    for (QRadioButton* radio : group)
      if (radio->isChecked())
        target = radio;
    for (QRadioButton* radio : group)
      radio->setFocusPolicy(radio == target ? Qt::StrongFocus : Qt::ClickFocus);
  }
};

}  // namespace

// --- Command button -------------------------------------------------------------------------

std::unique_ptr<ControlView> makeControlView(CommandButton& control) {
  auto view = std::make_unique<ControlView>();
  auto* button = new QPushButton(widgetText(control.text.stored()));
  button->setDefault(control.default_.isTrue());
  view->widget = button;
  QObject::connect(button, &QPushButton::clicked, [c = &control] { clickControl(c); });
  control.text.follow(
      [button = QPointer<QPushButton>(button)](const String& v) {
        if (button)
          showCaption(button.data(), v);
      },
      [c = &control, button = QPointer<QPushButton>(button)]() -> String {
        return button ? String(u8(button->text())) : c->text.stored();
      });
  return view;
}

// --- Check box ------------------------------------------------------------------------------

std::unique_ptr<ControlView> makeControlView(CheckBox& control) {
  auto view = std::make_unique<ControlView>();
  auto* box = new WholeAreaButton<QCheckBox>(widgetText(control.text.stored()));
  box->setChecked(control.checked.stored().isTrue());
  applyColours(box, control);
  view->widget = box;
  QPointer<QCheckBox> guard(box);
  // The state changes first, then `clicked` runs; a change from code runs no script.
  QObject::connect(box, &QCheckBox::toggled, [c = &control] {
    if (!settingFromCode)
      clickControl(c);
  });
  control.checked.follow(
      [guard](const Boolean& v) {
        if (!guard)
          return;
        FromCode quiet;
        guard->setChecked(v.isTrue());
      },
      [c = &control, guard]() -> Boolean {
        return guard ? Boolean(guard->isChecked()) : c->checked.stored();
      });
  followText(control.text, guard.data());
  return view;
}

// --- Radio button ---------------------------------------------------------------------------

std::unique_ptr<ControlView> makeControlView(RadioButton& control) {
  auto view = std::make_unique<ControlView>();
  auto* radio = new WholeAreaButton<QRadioButton>(widgetText(control.text.stored()));
  radio->setChecked(control.checked.stored().isTrue());
  applyColours(radio, control);
  view->widget = radio;
  new CheckBeforeFocus(radio);
  QPointer<QRadioButton> guard(radio);
  // The runtime makes the clicked button the checked one of its group before `clicked` runs.
  QObject::connect(radio, &QRadioButton::toggled, [c = &control](bool on) {
    if (on && !settingFromCode)
      clickControl(c);
  });
  control.checked.follow(
      [guard](const Boolean& v) {
        if (!guard)
          return;
        FromCode quiet;
        if (v.isTrue()) {
          guard->setChecked(true);
        } else {
          // Unchecking one button of an exclusive group needs the group's exclusivity off.
          guard->setAutoExclusive(false);
          guard->setChecked(false);
          guard->setAutoExclusive(true);
        }
      },
      [c = &control, guard]() -> Boolean {
        return guard ? Boolean(guard->isChecked()) : c->checked.stored();
      });
  followText(control.text, guard.data());
  return view;
}

// --- Group box ------------------------------------------------------------------------------

std::unique_ptr<ControlView> makeControlView(GroupBox& control) {
  auto view = std::make_unique<GroupBoxView>();
  auto* box = new QGroupBox(widgetText(control.text.stored()));
  applyColours(box, control);
  view->widget = box;
  QPointer<QGroupBox> guard(box);
  control.text.follow([guard](const String& v) {
    if (guard)
      guard->setTitle(widgetText(v));
  });
  return view;
}

// --- Static text ----------------------------------------------------------------------------

std::unique_ptr<ControlView> makeControlView(StaticText& control) {
  auto view = std::make_unique<ControlView>();
  auto* label = new QLabel(widgetText(control.text.stored()));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment((control.alignment == 1   ? Qt::AlignHCenter
                       : control.alignment == 2 ? Qt::AlignRight
                                                : Qt::AlignLeft) |
                      Qt::AlignTop);
  label->setFocusPolicy(Qt::NoFocus);
  applyColours(label, control);
  // A disabled text keeps its own colour rather than the greyed one.
  QPalette palette = label->palette();
  palette.setColor(QPalette::Disabled, QPalette::WindowText,
                   palette.color(QPalette::Active, QPalette::WindowText));
  label->setPalette(palette);
  view->widget = label;
  QPointer<QLabel> guard(label);
  followText(control.text, guard.data());
  return view;
}

}  // namespace rt
