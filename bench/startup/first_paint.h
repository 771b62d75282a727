#pragma once
// Where both start-up programs stop: once the frame has painted for the first time and, for the
// program, the start-up it posts has run. Both pay for the same work up to there (the first
// expose, the layout and paint of the menu bar, toolbar, status bar and client area); a side that
// quit before its first paint would be compared against work it never did.

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

namespace bench {

// Ends the event loop with status 0 once the frame (the program's one main window) has painted
// and `ready()` holds (checked after that paint and then after every posted event), or with
// status 2 when that has not happened within `limitMs`. Made before the frame exists: it watches
// the whole application, so no paint comes before it looks; the application owns it.
class QuitAfterFirstPaint : public QObject {
 public:
  explicit QuitAfterFirstPaint(std::function<bool()> ready, int limitMs = 20000)
      : QObject(QCoreApplication::instance()), ready_(std::move(ready)) {
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(limitMs, this, [] { QCoreApplication::exit(2); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!painted_ && event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched)) {
      painted_ = true;
      // After the paint event is through: the backing store is flushed behind it.
      QTimer::singleShot(0, this, [this] { quitWhenReady(); });
    }
    return false;
  }

 private:
  void quitWhenReady() {
    if (ready_())
      QCoreApplication::exit(0);
    else
      QTimer::singleShot(0, this, [this] { quitWhenReady(); });
  }

  std::function<bool()> ready_;
  bool painted_ = false;
};

}  // namespace bench
