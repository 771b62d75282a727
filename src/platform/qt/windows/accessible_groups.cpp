#include "accessible_groups.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

namespace rt::a11y {

namespace {

using Members = std::function<QList<QWidget*>()>;

// What the factory answers for: the boxes, the widgets that hold them (with the role Qt gave
// them) and the buttons in them, until each goes.
struct Registry {
  QHash<const QObject*, Members> boxes;
  QHash<const QObject*, int> holders;                       // a QAccessible::Role
  QHash<const QObject*, QList<QPointer<QWidget>>> boxesOf;  // of a holder
  QObject forgetter;
};
Registry& registry() {
  static Registry r;
  return r;
}

void forgetWhenGone(QObject* object) {
  QObject::connect(object, &QObject::destroyed, &registry().forgetter, [object] {
    registry().boxes.remove(object);
    registry().holders.remove(object);
    registry().boxesOf.remove(object);
  });
}

// The box that holds `widget` now, or null.
QWidget* boxOf(const QWidget* widget) {
  const QWidget* holder = widget ? widget->parentWidget() : nullptr;
  if (!holder)
    return nullptr;
  for (const QPointer<QWidget>& box : registry().boxesOf.value(holder)) {
    const auto found = registry().boxes.constFind(box.data());
    if (box && found != registry().boxes.constEnd() && found.value()().contains(widget))
      return box.data();
  }
  return nullptr;
}

QString withoutAccessKey(QString text) {
  text.replace(QLatin1String("&&"), QLatin1String("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// A radio button in its group: what Qt's own interface for it reports, with the box as parent.
class MemberAccessible : public QAccessibleWidget {
 public:
  explicit MemberAccessible(QAbstractButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QAccessibleInterface* parent() const override {
    if (QWidget* box = boxOf(widget()))
      return QAccessible::queryAccessibleInterface(box);
    return QAccessibleWidget::parent();
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString own = widget()->accessibleName();
      return own.isEmpty() ? withoutAccessKey(button()->text()) : own;
    }
    if (t == QAccessible::Accelerator)
      return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State st = QAccessibleWidget::state();
    st.checkable = true;
    st.checked = button()->isChecked();
    return st;
  }
  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled())
      names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }
  // As a click does: the button is checked and its clicked signal goes out.
  void doAction(const QString& action) override {
    if (action == toggleAction()) {
      if (widget()->isEnabled())
        button()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    const QKeySequence key = QKeySequence::mnemonic(button()->text());
    if (action == toggleAction() && !key.isEmpty())
      return {key.toString(QKeySequence::NativeText)};
    return QAccessibleWidget::keyBindingsForAction(action);
  }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// The group box: its buttons are its children.
class BoxAccessible : public QAccessibleWidget {
 public:
  explicit BoxAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::Grouping) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      if (auto* box = qobject_cast<QGroupBox*>(widget()))
        return withoutAccessKey(box->title());
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return int(members().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> inside = members();
    return index >= 0 && index < inside.size()
               ? QAccessible::queryAccessibleInterface(inside[index])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    auto* object = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
    return object ? int(members().indexOf(object)) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (QWidget* member : members())
      if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(member))
        if (iface->rect().contains(x, y))
          return iface;
    return nullptr;
  }

 private:
  QList<QWidget*> members() const {
    const auto found = registry().boxes.constFind(widget());
    return found == registry().boxes.constEnd() ? QList<QWidget*>() : found.value()();
  }
};

// The widget that holds the controls: its children without the buttons that a box holds.
class HolderAccessible : public QAccessibleWidget {
 public:
  HolderAccessible(QWidget* holder, QAccessible::Role role) : QAccessibleWidget(holder, role) {}

  int childCount() const override { return int(shown().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAccessibleInterface*> list = shown();
    return index >= 0 && index < list.size() ? list[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return int(shown().indexOf(const_cast<QAccessibleInterface*>(child)));
  }

 private:
  QList<QAccessibleInterface*> shown() const {
    QList<QAccessibleInterface*> list;
    for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
      QAccessibleInterface* iface = QAccessibleWidget::child(i);
      if (iface && !boxOf(qobject_cast<QWidget*>(iface->object())))
        list << iface;
    }
    return list;
  }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || className != QLatin1String(widget->metaObject()->className()))
    return nullptr;
  const Registry& r = registry();
  if (r.boxes.contains(widget))
    return new BoxAccessible(widget);
  if (const auto role = r.holders.constFind(widget); role != r.holders.constEnd())
    return new HolderAccessible(widget, static_cast<QAccessible::Role>(role.value()));
  if (auto* button = qobject_cast<QAbstractButton*>(widget);
      button && button->parentWidget() && r.holders.contains(button->parentWidget()) &&
      boxOf(button))
    return new MemberAccessible(button);
  return nullptr;
}

// Qt may have made and kept an interface for the widget already: it goes, so that the next
// query reaches the factory.
void dropKept(QWidget* widget) {
  if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(widget))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
}

}  // namespace

void exposeGroup(QWidget* box, std::function<QList<QWidget*>()> members) {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
  QWidget* holder = box ? box->parentWidget() : nullptr;
  if (!holder)
    return;
  Registry& r = registry();
  const bool known = r.boxes.contains(box);
  r.boxes[box] = std::move(members);
  if (!known) {
    forgetWhenGone(box);
    r.boxesOf[holder] << box;
    dropKept(box);
  }
  if (!r.holders.contains(holder)) {
    // The role Qt gives it (a dialog's, a plain widget's), kept.
    QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(holder);
    r.holders.insert(holder, kept ? int(kept->role()) : int(QAccessible::Client));
    forgetWhenGone(holder);
    dropKept(holder);
  }
  for (QWidget* member : r.boxes.value(box)())
    dropKept(member);
}

}  // namespace rt::a11y
