#include "platform/control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/controls/controls.h"
#include "platform/qt/core/core.h"
#include "platform/qt/frame/frame.h"
#include "platform/qt/look/look.h"
#include "platform/qt/windows/windows.h"

namespace rt {

namespace {

// Puts the window's controls with a tab order into the Tab sequence, lowest first (declaration
// order among equals); a tab order of 0 keeps a control out of it.
void orderTabs(Window* window) {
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

// Text that a script puts into a text box while the user works elsewhere (a button filled it)
// is news that the focus does not reveal: a screen reader is told how many lines it holds now.
void announceNewText(QPlainTextEdit* edit) {
  if (edit->hasFocus() || QApplication::activeWindow() != edit->window())
    return;
  const QString plain = edit->toPlainText();
  const int lines = plain.isEmpty() ? 0 : int(plain.count('\n')) + (plain.endsWith('\n') ? 0 : 1);
  const QString name = edit->accessibleName();
  const QString count =
      lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines);
  a11y::announce(edit, name.isEmpty() ? count : QStringLiteral("%1: %2").arg(name, count));
}

}  // namespace

QList<QWidget*> ControlView::tabSlot() {
  return {widget.data()};
}

void ControlView::apply(ControlObject& control) {
  QWidget* w = widget;
  if (!w)
    return;
  w->setFont(layout::toFont(control.facename, control.textsize, control.weight, control.fontcharset,
                            control.fontpitch, control.fontfamily));
  // The faces here are not the ones the sizes were made for: a button whose caption would not
  // fit grows to the right rather than clipping it.
  int width = layout::toPixelsX(control.width);
  if (auto* button = qobject_cast<QAbstractButton*>(w))
    width = std::max(width, button->sizeHint().width());
  w->setGeometry(layout::toPixelsX(control.x), layout::toPixelsY(control.y), width,
                 layout::toPixelsY(control.height));
  if (!control.accessiblename.str().empty())
    w->setAccessibleName(qs(control.accessiblename));
  w->setEnabled(control.enabled.stored().isTrue());
  w->setVisible(control.visible.stored().isTrue());
}

ControlObject::ControlObject(std::string className) : Object(std::move(className)) {
  declareEvent(events::clicked, [this](const std::vector<Any>&) {
    clicked();
    return Any();
  });
  enabled.follow([this](const Boolean& v) {
    if (view_ && view_->widget)
      view_->widget->setEnabled(v.isTrue());
  });
  visible.follow([this](const Boolean& v) {
    if (view_ && view_->widget)
      view_->widget->setVisible(v.isTrue());
  });
}

ControlObject::~ControlObject() = default;

ControlView* viewOf(const ControlObject* control) {
  return control ? control->view_.get() : nullptr;
}

void ControlObject::create() {
  view_ = makeView();
  Window* window = dynamic_cast<Window*>(owner());
  if (QWidget* client = clientWidgetOf(window); client && view_->widget) {
    view_->widget->setParent(client);
  }
  view_->apply(*this);
}

void ControlObject::destroy() {
  // The widget goes once the event that is running has finished with it.
  if (view_ && view_->widget) {
    view_->widget->hide();
    view_->widget->deleteLater();
    view_->widget = nullptr;
  }
}

Ref<Window> ControlObject::parentWindow() const {
  return Ref<Window>(dynamic_cast<Window*>(owner()));
}

Integer ControlObject::SetFocus() {
  if (!view_ || !view_->widget)
    return -1;
  view_->widget->setFocus(Qt::OtherFocusReason);
  return 1;
}

void clickControl(ControlObject* control) {
  runScript(control->className(), "clicked", [control] { control->triggerEvent(events::clicked); });
}

// Tab order is settled once all of a window's controls exist; the window layer calls this when
// the window opens.
void orderWindowTabs(Window* window) {
  orderTabs(window);
}

// --- Command button -------------------------------------------------------------------------

CommandButton::CommandButton(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> CommandButton::makeView() {
  auto view = std::make_unique<ControlView>();
  auto* button = new QPushButton(widgetText(text.stored()));
  button->setDefault(default_.isTrue());
  view->widget = button;
  QObject::connect(button, &QPushButton::clicked, [this] { clickControl(this); });
  text.follow(
      [button = QPointer<QPushButton>(button)](const String& v) {
        if (button)
          showCaption(button.data(), v);
      },
      [this, button = QPointer<QPushButton>(button)]() -> String {
        return button ? String(u8(button->text())) : text.stored();
      });
  return view;
}

// --- Check box ------------------------------------------------------------------------------

namespace {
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
}  // namespace

CheckBox::CheckBox(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> CheckBox::makeView() {
  auto view = std::make_unique<ControlView>();
  auto* box = new WholeAreaButton<QCheckBox>(widgetText(text.stored()));
  box->setChecked(checked.stored().isTrue());
  applyColours(box, *this);
  view->widget = box;
  QPointer<QCheckBox> guard(box);
  // The state changes first, then `clicked` runs; a change from code runs no script.
  QObject::connect(box, &QCheckBox::toggled, [this] {
    if (!settingFromCode)
      clickControl(this);
  });
  checked.follow(
      [guard](const Boolean& v) {
        if (!guard)
          return;
        FromCode quiet;
        guard->setChecked(v.isTrue());
      },
      [this, guard]() -> Boolean {
        return guard ? Boolean(guard->isChecked()) : checked.stored();
      });
  followText(text, guard.data());
  return view;
}

// --- Radio button ---------------------------------------------------------------------------

RadioButton::RadioButton(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> RadioButton::makeView() {
  auto view = std::make_unique<ControlView>();
  auto* radio = new WholeAreaButton<QRadioButton>(widgetText(text.stored()));
  radio->setChecked(checked.stored().isTrue());
  applyColours(radio, *this);
  view->widget = radio;
  new CheckBeforeFocus(radio);
  QPointer<QRadioButton> guard(radio);
  // The runtime makes the clicked button the checked one of its group before `clicked` runs.
  QObject::connect(radio, &QRadioButton::toggled, [this](bool on) {
    if (on && !settingFromCode)
      clickControl(this);
  });
  checked.follow(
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
      [this, guard]() -> Boolean {
        return guard ? Boolean(guard->isChecked()) : checked.stored();
      });
  followText(text, guard.data());
  return view;
}

// --- Group box ------------------------------------------------------------------------------

GroupBox::GroupBox(std::string className) : ControlObject(std::move(className)) {}

namespace {
// A group box stands behind the controls it encloses. In the Tab sequence it stands for its
// radio buttons: Tab reaches the checked one (or the first), as users of dialogs expect.
struct GroupBoxView : ControlView {
  void apply(ControlObject& control) override {
    ControlView::apply(control);
    if (widget)
      widget->lower();
  }
  QList<QRadioButton*> radios() const {
    QList<QRadioButton*> inside;
    if (!widget || !widget->parentWidget())
      return inside;
    for (auto* radio :
         widget->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (widget->geometry().contains(radio->geometry()))
        inside << radio;
    std::stable_sort(inside.begin(), inside.end(), [](QRadioButton* a, QRadioButton* b) {
      return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    });
    return inside;
  }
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

std::unique_ptr<ControlView> GroupBox::makeView() {
  auto view = std::make_unique<GroupBoxView>();
  auto* box = new QGroupBox(widgetText(text.stored()));
  applyColours(box, *this);
  view->widget = box;
  QPointer<QGroupBox> guard(box);
  text.follow([guard](const String& v) {
    if (guard)
      guard->setTitle(widgetText(v));
  });
  return view;
}

// --- Static text ----------------------------------------------------------------------------

StaticText::StaticText(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> StaticText::makeView() {
  auto view = std::make_unique<ControlView>();
  auto* label = new QLabel(widgetText(text.stored()));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment((alignment == 1   ? Qt::AlignHCenter
                       : alignment == 2 ? Qt::AlignRight
                                        : Qt::AlignLeft) |
                      Qt::AlignTop);
  label->setFocusPolicy(Qt::NoFocus);
  applyColours(label, *this);
  // A disabled text keeps its own colour rather than the greyed one.
  QPalette palette = label->palette();
  palette.setColor(QPalette::Disabled, QPalette::WindowText,
                   palette.color(QPalette::Active, QPalette::WindowText));
  label->setPalette(palette);
  view->widget = label;
  QPointer<QLabel> guard(label);
  followText(text, guard.data());
  return view;
}

// --- Multi-line edit ------------------------------------------------------------------------

MultiLineEdit::MultiLineEdit(std::string className) : ControlObject(std::move(className)) {}

std::unique_ptr<ControlView> MultiLineEdit::makeView() {
  auto view = std::make_unique<ControlView>();
  auto* edit = new TextEdit;
  edit->setLineWrapMode(hscrollbar.isTrue() ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  edit->setHorizontalScrollBarPolicy(hscrollbar.isTrue() ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(vscrollbar.isTrue() ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
  edit->setTabChangesFocus(true);
  QPalette palette = edit->palette();
  layout::applyColor(palette, QPalette::Text, textcolor);
  edit->setPalette(palette);
  view->widget = edit;
  QPointer<TextEdit> guard(edit);
  // A script that adds line after line reads back what it set at once, but the box takes only
  // the last text, once the script is through: each change of a text box sends assistive
  // technologies a burst of events, and a screen reader drops everything else (the news of the
  // change among it) while hundreds of them wait. A text waiting to be shown reads back as set
  // where that is what the box would give; else it is shown at once and read from the box.
  struct Pending {
    std::optional<std::string> text;
    // How much of `text` is known to read back as set: a script adding lines has only the new
    // line checked on each read, and a text that extends the waiting one takes only its tail.
    std::size_t checked = 0;
    bool shown = false;  // a text went into the box since the last announcement
  };
  auto pending = std::make_shared<Pending>();
  auto show = [](TextEdit* box, Pending& waiting) {
    box->setText(*waiting.text);
    waiting.text.reset();
    waiting.shown = true;
  };
  text.follow(
      [guard, pending, show](const String& v) {
        if (!guard)
          return;
        const bool queued = pending->text.has_value();
        if (queued) {
          std::string& waiting = *pending->text;
          const std::string& next = v.str();
          if (next.size() >= waiting.size() && next.compare(0, waiting.size(), waiting) == 0) {
            waiting.append(next, waiting.size());
          } else {
            waiting = next;
            pending->checked = 0;
          }
          return;
        }
        pending->text = v.str();
        pending->checked = 0;
        QMetaObject::invokeMethod(
            guard,
            [guard, pending, show] {
              if (!guard)
                return;
              if (pending->text)
                show(guard.data(), *pending);
              if (pending->shown)
                announceNewText(guard.data());
              pending->shown = false;
            },
            Qt::QueuedConnection);
      },
      [this, guard, pending, show]() -> String {
        if (!guard)
          return text.stored();
        if (pending->text) {
          const std::string& waiting = *pending->text;
          if (TextEdit::readsBackAsSet(std::string_view(waiting).substr(pending->checked))) {
            pending->checked = waiting.size();
            // Read to be added to, as a rule: room for a few lines more saves growing it at once.
            std::string copy;
            copy.reserve(waiting.size() + 256);
            copy.append(waiting);
            return String(std::move(copy));
          }
          show(guard.data(), *pending);
        }
        return String(guard->text());
      });
  return view;
}

// --- MDI client -----------------------------------------------------------------------------

MdiClient::MdiClient(std::string className) : ControlObject(std::move(className)) {
  backcolor = Long(colors::kAppWorkspace);
}

std::unique_ptr<ControlView> MdiClient::makeView() {
  auto view = std::make_unique<ControlView>();
  auto* area = new QMdiArea;
  // Named as the class that owns it names the control.
  area->setObjectName(QString::fromStdString(className()));
  if (auto colour = layout::toColor(backcolor, area->palette()))
    area->setBackground(*colour);
  area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  // Sheets that lie partly outside the client area stay reachable.
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  view->widget = area;
  return view;
}

void MdiClient::create() {
  ControlObject::create();
  if (Window* frame = dynamic_cast<Window*>(owner()))
    attachMdiClient(frame, static_cast<QMdiArea*>(viewOf(this)->widget.data()));
}

}  // namespace rt
