#include "key_path.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <utility>

namespace rt {

namespace {

QPointer<KeyPath>& theKeyPath() {
  static QPointer<KeyPath> path;
  return path;
}

bool isKey(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

}  // namespace

KeyPath::KeyPath(QObject* parent) : QObject(parent) {
  steps_[static_cast<std::size_t>(KeyStep::MenuClosed)] = [this](QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->windowType() == Qt::Popup && qobject_cast<QMenu*>(watched))
      emit menuClosed();
    return false;
  };
}

KeyPath& KeyPath::get() {
  QPointer<KeyPath>& path = theKeyPath();
  if (!path) {
    path = new KeyPath(qApp);
    qApp->installEventFilter(path);
  }
  return *path;
}

KeyPath* KeyPath::existing() {
  return theKeyPath().data();
}

bool KeyPath::beforeFilters(QObject* receiver, QEvent* event) {
  // Everything the application dispatches comes here, on every thread: only keys go on.
  if (!isKey(event->type()))
    return false;
  const KeyPath* path = theKeyPath().data();
  return path && path->run(KeyStep::ScreenReaderHold, receiver, event);
}

KeyPath::Step KeyPath::set(KeyStep step, Step work) {
  return std::exchange(steps_[static_cast<std::size_t>(step)], std::move(work));
}

bool KeyPath::run(KeyStep step, QObject* receiver, QEvent* event) const {
  const Step& work = steps_[static_cast<std::size_t>(step)];
  return work && work(receiver, event);
}

bool KeyPath::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      break;
    default:
      return false;  // no step looks at any other event
  }
  // In the order of KeyStep; the screen reader's step ran in notify(), before any filter.
  return run(KeyStep::PostedEventsFirst, watched, event) ||
         run(KeyStep::TypedAheadOfMenu, watched, event) ||
         run(KeyStep::SubmenuOnTop, watched, event) || run(KeyStep::LateAlt, watched, event) ||
         run(KeyStep::MenuClosed, watched, event) ||
         run(KeyStep::PopupActivation, watched, event) ||
         run(KeyStep::CloseWhileBounded, watched, event);
}

}  // namespace rt
