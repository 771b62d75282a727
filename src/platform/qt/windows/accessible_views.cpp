#include "accessible_views.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/qt/core/core.h"

namespace rt::a11y {

namespace {

void announceInWindow(QWidget* window, const QString& text);

// How the widgets handed to setRole() and exposeTree() are reported, until they go.
struct Exposed {
  int role = -1;  // a QAccessible::Role; -1: the one Qt gives the widget's class
  bool tree = false;
};
QHash<const QObject*, Exposed>& exposedWidgets() {
  static QHash<const QObject*, Exposed> exposed;
  return exposed;
}
Exposed& exposedAs(QWidget* widget) {
  auto& exposed = exposedWidgets();
  if (!exposed.contains(widget))
    QObject::connect(widget, &QObject::destroyed, [widget] { exposedWidgets().remove(widget); });
  return exposed[widget];
}
constexpr char kAnnouncerName[] = "qvAnnouncer";

// One row of a tree view: its label, its states and, when it has a check box, "Toggle".
class TreeRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TreeRowAccessible(QTreeWidget* view, const QModelIndex& index) : view_(view), index_(index) {}

  bool isValid() const override { return view_ && index_.isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid())
      return QString();
    if (t == QAccessible::Name)
      return index_.data(Qt::DisplayRole).toString();
    if (t == QAccessible::Description) {
      const QString own = index_.data(Qt::AccessibleDescriptionRole).toString();
      return own.isEmpty() ? placeAndCheck() : own;
    }
    return QString();
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid())
      return QRect();
    const QRect r = view_->visualRect(index_);
    if (r.isEmpty())
      return QRect();
    return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }

  QAccessible::Role role() const override { return QAccessible::TreeItem; }

  QAccessible::State state() const override {
    QAccessible::State st;
    if (!isValid()) {
      st.invalid = true;
      return st;
    }
    const QRect area(view_->viewport()->mapToGlobal(QPoint(0, 0)), view_->viewport()->size());
    if (!view_->isVisible() || !area.intersects(rect()))
      st.invisible = true;
    const Qt::ItemFlags flags = index_.flags();
    if (!(flags & Qt::ItemIsEnabled))
      st.disabled = true;
    if (flags & Qt::ItemIsSelectable) {
      st.selectable = true;
      st.focusable = true;
    }
    if (view_->selectionModel() && view_->selectionModel()->isSelected(index_))
      st.selected = true;
    if (view_->currentIndex() == index_)
      st.focused = true;
    const QVariant check = index_.data(Qt::CheckStateRole);
    if ((flags & Qt::ItemIsUserCheckable) && check.isValid()) {
      st.checkable = true;
      st.checked = check.toInt() == Qt::Checked;
      st.checkStateMixed = check.toInt() == Qt::PartiallyChecked;
    }
    if (view_->model()->hasChildren(index_)) {
      st.expandable = true;
      st.expanded = view_->isExpanded(index_);
      st.collapsed = !st.expanded;
    }
    return st;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override {
    return checkable() ? QStringList{toggleAction()} : QStringList();
  }
  // Writes the new state through the model, the same way a click on the check box does.
  void doAction(const QString& action) override {
    if (action != toggleAction() || !checkable() || !(index_.flags() & Qt::ItemIsEnabled))
      return;
    const bool on = index_.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    view_->model()->setData(index_, int(on ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
  }
  QStringList keyBindingsForAction(const QString&) const override { return QStringList(); }

  QModelIndex index() const { return index_; }

 private:
  bool checkable() const {
    return isValid() && (index_.flags() & Qt::ItemIsUserCheckable) &&
           index_.data(Qt::CheckStateRole).isValid();
  }

  // What the label alone does not say: how deep the row is and whether its box is checked
  // (a screen reader reads the check state of a row that has rows under it nowhere else).
  QString placeAndCheck() const {
    int level = 1;
    for (QModelIndex up = index_.parent(); up.isValid(); up = up.parent())
      ++level;
    QString text = QStringLiteral("level %1").arg(level);
    if (checkable())
      text += index_.data(Qt::CheckStateRole).toInt() == Qt::Checked
                  ? QStringLiteral(", checked")
                  : QStringLiteral(", not checked");
    return text;
  }

  QPointer<QTreeWidget> view_;
  QPersistentModelIndex index_;
};

// The tree view: child 0 is the (hidden) header, as in Qt's own tree, so that the child numbers
// of the view's focus and selection events still name the right row; the rows follow in the
// order in which they show (the children of collapsed rows are not among them).
class TreeAccessible : public QAccessibleWidget {
 public:
  explicit TreeAccessible(QTreeWidget* view) : QAccessibleWidget(view, QAccessible::Tree) {
    QAbstractItemModel* model = view->model();
    auto structure = [this] { dirty_ = true; };
    auto removed = [this] {
      dirty_ = true;
      dropInvalidRows();
    };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &receiver_, structure);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, &receiver_, structure);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &receiver_, removed);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, &receiver_, structure);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &receiver_, structure);
    QObject::connect(model, &QAbstractItemModel::modelReset, &receiver_, removed);
    QObject::connect(view, &QTreeView::expanded, &receiver_, [this](const QModelIndex& index) {
      dirty_ = true;
      announceExpansion(index);
    });
    QObject::connect(view, &QTreeView::collapsed, &receiver_, [this](const QModelIndex& index) {
      dirty_ = true;
      announceExpansion(index);
    });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &receiver_,
                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles) { announce(topLeft, bottomRight, roles); });
  }
  ~TreeAccessible() override {
    for (QAccessible::Id id : std::as_const(rows_))
      QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override {
    rebuild();
    return 1 + static_cast<int>(shown_.size());
  }
  QAccessibleInterface* child(int index) const override {
    if (index == 0)
      return QAccessible::queryAccessibleInterface(tree()->header());
    rebuild();
    if (index < 0 || static_cast<std::size_t>(index) > shown_.size())
      return nullptr;
    return row(shown_[index - 1]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child)
      return -1;
    if (child->object() && child->object() == tree()->header())
      return 0;
    const auto* row = dynamic_cast<const TreeRowAccessible*>(child);
    if (!row || !row->isValid())
      return -1;
    rebuild();
    const auto found = position_.constFind(row->index());
    return found == position_.constEnd() ? -1 : found.value() + 1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QModelIndex index = tree()->indexAt(tree()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? row(index.siblingAtColumn(0)) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!tree()->hasFocus())
      return nullptr;
    const QModelIndex current = tree()->currentIndex();
    return current.isValid() ? row(current.siblingAtColumn(0)) : nullptr;
  }

 private:
  QTreeWidget* tree() const { return static_cast<QTreeWidget*>(widget()); }

  // The interface of a row, made once and kept while the row exists.
  QAccessibleInterface* row(const QModelIndex& index) const {
    QTreeWidgetItem* item = tree()->itemFromIndex(index);
    if (!item)
      return nullptr;
    if (const auto found = rows_.constFind(item); found != rows_.constEnd())
      return QAccessible::accessibleInterface(found.value());
    auto* iface = new TreeRowAccessible(tree(), index);
    rows_.insert(item, QAccessible::registerAccessibleInterface(iface));
    return iface;
  }

  // The rows in the order in which they show: depth first, into expanded rows only.
  void rebuild() const {
    if (!dirty_)
      return;
    dirty_ = false;
    shown_.clear();
    position_.clear();
    const QAbstractItemModel* model = tree()->model();
    struct Level {
      QModelIndex parent;
      int next;
      int count;
    };
    std::vector<Level> stack{{QModelIndex(), 0, model->rowCount()}};
    while (!stack.empty()) {
      Level& level = stack.back();
      if (level.next >= level.count) {
        stack.pop_back();
        continue;
      }
      const QModelIndex index = model->index(level.next++, 0, level.parent);
      position_.insert(index, static_cast<int>(shown_.size()));
      shown_.push_back(index);
      if (tree()->isExpanded(index) && model->hasChildren(index))
        stack.push_back({index, 0, model->rowCount(index)});
    }
  }

  // Rows that have left the model lose their interfaces before their items are freed.
  void dropInvalidRows() {
    for (auto it = rows_.begin(); it != rows_.end();) {
      QAccessibleInterface* iface = QAccessible::accessibleInterface(it.value());
      if (!iface || !iface->isValid()) {
        QAccessible::deleteAccessibleInterface(it.value());
        it = rows_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // The interface of a row that an assistive technology has already asked for, else null.
  QAccessibleInterface* known(const QModelIndex& index) const {
    const auto found = rows_.constFind(tree()->itemFromIndex(index.siblingAtColumn(0)));
    return found == rows_.constEnd() ? nullptr : QAccessible::accessibleInterface(found.value());
  }

  // Tells assistive technologies that a row was expanded or collapsed. Qt's AT-SPI bridge
  // (AtSpiAdaptor::notify) passes on changes of the checked, active, enabled and focused states
  // only: the row the user works on is announced in words as well (workaround
  // expansion-announced).
  void announceExpansion(const QModelIndex& index) {
    if (QAccessibleInterface* iface = known(index)) {
      QAccessible::State changed;
      changed.expanded = true;
      changed.collapsed = true;
      QAccessibleStateChangeEvent event(iface, changed);
      QAccessible::updateAccessibility(&event);
    }
    if (workaroundOn(Workaround::ExpansionAnnounced) && isWorkedOn(index))
      announceInWindow(
          tree()->window(),
          QStringLiteral("%1 %2").arg(index.data(Qt::DisplayRole).toString(),
                                      tree()->isExpanded(index) ? QStringLiteral("expanded")
                                                                : QStringLiteral("collapsed")));
  }

  // The row under the keyboard focus: a change to it is the user's doing.
  bool isWorkedOn(const QModelIndex& index) const {
    return tree()->hasFocus() &&
           tree()->currentIndex().siblingAtColumn(0) == index.siblingAtColumn(0);
  }

  // Tells assistive technologies that a row they know has a new check state or label.
  void announce(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                const QList<int>& roles) {
    if (!topLeft.isValid())
      return;
    // A tree widget item that holds no column data of its own reports an invalid bottom right.
    const int last = bottomRight.isValid() && bottomRight.parent() == topLeft.parent()
                         ? bottomRight.row()
                         : topLeft.row();
    const bool check = roles.isEmpty() || roles.contains(Qt::CheckStateRole);
    const bool label = roles.isEmpty() || roles.contains(Qt::DisplayRole);
    for (int r = topLeft.row(); r <= last; ++r) {
      QTreeWidgetItem* item = tree()->itemFromIndex(topLeft.siblingAtRow(r).siblingAtColumn(0));
      const auto found = rows_.constFind(item);
      if (found == rows_.constEnd())
        continue;  // nobody has asked for this row yet
      QAccessibleInterface* iface = QAccessible::accessibleInterface(found.value());
      if (!iface)
        continue;
      if (check) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(iface, changed);
        QAccessible::updateAccessibility(&event);
        QAccessibleEvent described(iface, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
        // A screen reader says nothing of a new check state of a row with rows under it.
        const QModelIndex index = topLeft.siblingAtRow(r).siblingAtColumn(0);
        if (isWorkedOn(index))
          announceInWindow(
              tree()->window(),
              QStringLiteral("%1 %2").arg(index.data(Qt::DisplayRole).toString(),
                                          index.data(Qt::CheckStateRole).toInt() == Qt::Checked
                                              ? QStringLiteral("checked")
                                              : QStringLiteral("not checked")));
      }
      if (label) {
        QAccessibleEvent event(iface, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
      }
    }
  }

  QObject receiver_;  // the model's and view's signals stop reaching this when it goes
  mutable bool dirty_ = true;
  mutable std::vector<QModelIndex> shown_;
  mutable QHash<QModelIndex, int> position_;
  mutable QHash<QTreeWidgetItem*, QAccessible::Id> rows_;
};

// A window's notification: an empty label of no size that shows again for every message, the
// way a screen reader expects news from a notification.
QLabel* announcerOf(QWidget* window) {
  if (auto* label =
          window->findChild<QLabel*>(QLatin1String(kAnnouncerName), Qt::FindDirectChildrenOnly))
    return label;
  auto* label = new QLabel(window);
  label->setObjectName(QLatin1String(kAnnouncerName));
  label->setGeometry(0, 0, 0, 0);
  label->hide();
  setRole(label, QAccessible::Notification);
  return label;
}

void announceInWindow(QWidget* window, const QString& text) {
  if (!window || text.isEmpty() || !QAccessible::isActive())
    return;
  QLabel* label = announcerOf(window);
  label->hide();
  label->setText(text);
  label->setAccessibleName(text);
  label->show();
}

QAccessibleInterface* factory(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  // Answer for the widget's own class only, before Qt's factories answer for a base class.
  if (!widget || className != QLatin1String(widget->metaObject()->className()))
    return nullptr;
  const auto found = exposedWidgets().constFind(widget);
  if (found == exposedWidgets().constEnd())
    return nullptr;
  if (found->tree)
    if (auto* tree = qobject_cast<QTreeWidget*>(widget))
      return new TreeAccessible(tree);
  if (found->role >= 0)
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(found->role));
  return nullptr;
}

void installFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
}

// Qt may have made and kept the default interface already (a view announces its model while it
// is being constructed): drop it, so that the next query reaches the factory.
template <class Ours>
void dropDefault(QWidget* widget, Ours ours) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (iface && !ours(iface))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

}  // namespace

void setRole(QWidget* widget, int role) {
  installFactory();
  exposedAs(widget).role = role;
  dropDefault(widget, [role](QAccessibleInterface* iface) { return iface->role() == role; });
}

void exposeTree(QTreeWidget* tree) {
  installFactory();
  exposedAs(tree).tree = true;
  dropDefault(tree, [](QAccessibleInterface* iface) {
    return dynamic_cast<TreeAccessible*>(iface) != nullptr;
  });
}

void announce(QWidget* widget, const QString& text) {
  if (widget)
    announceInWindow(widget->window(), text);
}

}  // namespace rt::a11y
