#include "application_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <map>
#include <utility>

namespace rt {

namespace {

class DrawnIconEngine final : public QIconEngine {
 public:
  void paint(QPainter* p, const QRect& rect, QIcon::Mode, QIcon::State) override {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->translate(rect.topLeft());
    const qreal u = std::min(rect.width(), rect.height()) / 16.0;
    auto window = [&](QRectF r, QColor title) {
      p->setPen(QPen(QColor(40, 60, 90), std::max(1.0, u * 0.6)));
      p->setBrush(Qt::white);
      p->drawRoundedRect(r, u, u);
      p->setBrush(title);
      p->drawRoundedRect(QRectF(r.x(), r.y(), r.width(), 3 * u), u, u);
    };
    window(QRectF(1 * u, 1 * u, 10 * u, 9 * u), QColor(70, 110, 170));
    window(QRectF(5 * u, 6 * u, 10 * u, 9 * u), QColor(220, 120, 40));
    p->restore();
  }

  // Each size is drawn once: sub-window title bars ask for the icon on every paint.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const auto key = std::make_pair(size.width(), size.height());
    if (auto found = drawn_.find(key); found != drawn_.end())
      return found->second;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    {
      QPainter p(&pixmap);
      paint(&p, QRect(QPoint(0, 0), size), mode, state);
    }
    if (drawn_.size() >= kSizesKept)
      drawn_.clear();
    drawn_.emplace(key, pixmap);
    return pixmap;
  }

  // The sizes a window system gets when it wants them all. Every window the program creates,
  // each menu, context menu and tooltip included, converts all of them and sends them to the
  // X server twice (when it is created and when its icon is set): 96 kB of icon data each
  // time with a 128-pixel size, 32 kB without. Title bars, task bars and window switchers
  // draw the icon at 16 to 64 pixels; a desktop that shows it larger takes the installed
  // scalable icon its desktop entry names.
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
  }

  QIconEngine* clone() const override { return new DrawnIconEngine; }
  QString key() const override { return QStringLiteral("quorvenda-drawn"); }

 private:
  static constexpr std::size_t kSizesKept = 16;
  std::map<std::pair<int, int>, QPixmap> drawn_;
};

}  // namespace

QIcon applicationIcon() {
  return QIcon(new DrawnIconEngine);
}

void useApplicationIcon() {
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quorvenda"), applicationIcon()));
}

}  // namespace rt
