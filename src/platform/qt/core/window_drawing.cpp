#include "window_drawing.h"

#include <unistd.h>

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <csignal>

#include "address_space.h"

namespace rt {

namespace {

// The first window draws within a second on a loaded machine; this leaves room for a slow one.
constexpr unsigned kFirstDrawSeconds = 10;

void onFirstDrawLate(int) {
  endForWantOfMemory("the first window was not drawn within 10 s");
}

// Whether a window's paint event has an image to paint into.
bool canDraw(QWidget* window) {
  QBackingStore* store = window->backingStore();
  if (!store)
    return true;  // not drawn through a store of Qt's: nothing to tell
  QPaintDevice* device = store->paintDevice();
  if (!device)
    return false;
  return device->devType() != QInternal::Image || !static_cast<QImage*>(device)->isNull();
}

class DrawingWatch final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
      return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow())
      return false;
    if (!canDraw(widget))
      endForWantOfMemory("a window cannot be drawn");
    if (!drawn_) {
      drawn_ = true;
      alarm(0);
    }
    return false;
  }

 private:
  bool drawn_ = false;
};

}  // namespace

void watchWindowDrawing() {
  static DrawingWatch* watch = nullptr;
  if (watch)
    return;
  watch = new DrawingWatch(qApp);
  qApp->installEventFilter(watch);
  if (addressSpaceLimited()) {
    std::signal(SIGALRM, onFirstDrawLate);
    alarm(kFirstDrawSeconds);
  }
}

}  // namespace rt
