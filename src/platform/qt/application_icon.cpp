#include "application_icon.h"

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

  // The sizes a window system gets when it wants them all: those the toolkit gives for a
  // scalable icon. Each window the program creates, every menu and tooltip included, sends
  // the X server all of them; a 256-pixel size would be 256 of its 352 kB.
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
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

}  // namespace rt
