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
#include <thread>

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
// it as a window event.)
class HeldCloses : public QObject {
 public:
  HeldCloses() { qApp->installEventFilter(this); }
  ~HeldCloses() override {
    qApp->removeEventFilter(this);
    for (const QPointer<QWidget>& window : held_)
      if (window)
        QTimer::singleShot(0, window, [window] { window->close(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close || !event->spontaneous() || !watched->isWidgetType())
      return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!held_.contains(window))
      held_.append(window);
    event->ignore();
    return true;
  }

 private:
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
  std::thread([shared, work = std::move(work)] {
    work();
    std::lock_guard lock(shared->mutex);
    shared->done = true;
    if (shared->loop)
      QMetaObject::invokeMethod(shared->loop, &QEventLoop::quit, Qt::QueuedConnection);
  }).detach();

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
