#include "bounded_wait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

// What the worker and the waiting thread share; the worker may outlive the wait.
struct Shared {
  std::mutex mutex;
  bool done = false;
  QEventLoop* loop = nullptr;
};

// Holds back the window manager's close of a window during the wait, to close it afterwards.
// (Qt on X11 holds that close back with the user's input already; other platforms deliver
// it as a window event.) The key path's step while it lasts; a wait inside a wait holds the
// closes itself and gives the step back to the outer one when it ends.
class HeldCloses {
 public:
  HeldCloses()
      : outer_(KeyPath::get().set(
            KeyStep::CloseWhileBounded,
            [this](QObject* watched, QEvent* event) { return take(watched, event); })) {}
  ~HeldCloses() {
    if (KeyPath* path = KeyPath::existing())
      path->set(KeyStep::CloseWhileBounded, std::move(outer_));
    for (const QPointer<QWidget>& window : held_)
      if (window)
        QTimer::singleShot(0, window, [window] { window->close(); });
  }
  HeldCloses(const HeldCloses&) = delete;
  HeldCloses& operator=(const HeldCloses&) = delete;

 private:
  bool take(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || !event->spontaneous() || !watched->isWidgetType())
      return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!held_.contains(window))
      held_.append(window);
    event->ignore();
    return true;
  }

  KeyPath::Step outer_;
  QList<QPointer<QWidget>> held_;
};

// A busy pointer once the wait has lasted long enough to be noticed.
constexpr std::chrono::milliseconds kBusyPointerAfter{300};

}  // namespace

bool runBounded(std::function<void()> work, std::chrono::milliseconds bound) {
  auto shared = std::make_shared<Shared>();
  QEventLoop loop;
  {
    std::lock_guard lock(shared->mutex);
    shared->loop = &loop;
  }
  try {
    std::thread([shared, work = std::move(work)] {
      work();
      std::lock_guard lock(shared->mutex);
      shared->done = true;
      if (shared->loop)
        QMetaObject::invokeMethod(shared->loop, &QEventLoop::quit, Qt::QueuedConnection);
    }).detach();
  } catch (const std::system_error&) {
    // No thread can start (short of memory): the work did not end within the bound, as when
    // the other side does not answer.
    return false;
  }

  bool busy = false;
  {
    HeldCloses closes;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(bound);
    QTimer pointer;
    pointer.setSingleShot(true);
    QObject::connect(&pointer, &QTimer::timeout, [&busy] {
      QApplication::setOverrideCursor(Qt::BusyCursor);
      busy = true;
    });
    pointer.start(kBusyPointerAfter);
    bool finished = false;
    while (!finished && limit.isActive()) {
      loop.exec(QEventLoop::ExcludeUserInputEvents);
      std::lock_guard lock(shared->mutex);
      finished = shared->done;
    }
  }
  if (busy)
    QApplication::restoreOverrideCursor();
  std::lock_guard lock(shared->mutex);
  shared->loop = nullptr;
  return shared->done;
}

}  // namespace rt
