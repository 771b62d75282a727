#include "toolbar_palette.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "platform/qt/desktop/desktop.h"
#include "platform/qt/windows/windows.h"

namespace rt {

namespace {

QFont titleFont(const QWidget* widget) {
  QFont bold = widget->font();
  bold.setBold(true);
  return bold;
}

// The close box's cross, drawn in the button's text colour so that it shows in every style.
QIcon crossIcon(const QSize& size, const QColor& colour) {
  QPixmap pixmap(size * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
  const QRectF box(1, 1, size.width() - 2, size.height() - 2);
  painter.drawLine(box.topLeft(), box.bottomRight());
  painter.drawLine(box.topRight(), box.bottomLeft());
  return QIcon(pixmap);
}

// Where the window system places windows itself, the palette asks it to move them.
bool placesWindowsItself() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The palette's caption: its title, drawn as an active window's, and the close box. The mouse
// on it moves the palette, as a title bar does.
class PaletteTitleBar : public QWidget {
 public:
  PaletteTitleBar(ToolbarPalette* palette) : QWidget(palette), palette_(palette) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 1, 1);
    layout->addStretch(1);
    close_ = new QToolButton(this);
    close_->setObjectName("paletteCloseBox");
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setAccessibleName(QStringLiteral("Close"));
    const int side = QFontMetrics(titleFont(this)).height();
    close_->setFixedSize(side, side);
    close_->setIconSize(QSize(side - 6, side - 6));
    close_->setIcon(crossIcon(close_->iconSize(), close_->palette().color(QPalette::ButtonText)));
    layout->addWidget(close_);
    connect(close_, &QToolButton::clicked, palette_, &QWidget::close);
    setAutoFillBackground(false);
  }
  QToolButton* closeBox() const { return close_; }
  QSize minimumSizeHint() const override {
    const QFontMetrics metrics(titleFont(this));
    return QSize(metrics.horizontalAdvance(palette_->windowTitle()) + close_->width() + 24,
                 close_->height() + 2);
  }
  QSize sizeHint() const override { return minimumSizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Active, QPalette::Highlight));
    painter.setFont(titleFont(this));
    painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    const QRect text = rect().adjusted(4, 0, -close_->width() - 4, 0);
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(palette_->windowTitle(), Qt::ElideRight, text.width()));
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton)
      return QWidget::mousePressEvent(event);
    if (placesWindowsItself() && !palette_->isPopup() && palette_->windowHandle()) {
      palette_->windowHandle()->startSystemMove();
      return;
    }
    // The pointer as the display server has it: the event's global position is worked out from
    // where Qt last heard the window was, which lags behind while the window moves with the
    // pointer (a drop would then be judged a step short of where the pointer let go).
    pressedAt_ = QCursor::pos();
    // Where in the palette it was taken hold of, from the press itself: the palette's own
    // position as Qt knows it can be stale (see showEvent).
    grabOffset_ = mapTo(palette_, event->position().toPoint());
    pressed_ = true;
    dragging_ = false;
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton))
      return;
    const QPoint pointer = QCursor::pos();
    if (!dragging_ && (pointer - pressedAt_).manhattanLength() < QApplication::startDragDistance())
      return;
    if (palette_->isPopup()) {
      // A popup follows the pointer only once let go (see mouseReleaseEvent); till then the
      // pointer shows that it is held.
      if (!dragging_)
        setCursor(Qt::SizeAllCursor);
      dragging_ = true;
      return;
    }
    dragging_ = true;
    palette_->dragTo(pointer - grabOffset_);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !pressed_)
      return;
    pressed_ = false;
    if (!dragging_)
      return;
    dragging_ = false;
    const QPoint pointer = QCursor::pos();
    if (!palette_->isPopup()) {
      emit palette_->droppedAt(pointer);
      return;
    }
    // The popup moves where it was let go, unless it docked there. It stays put while it is
    // dragged: the pointer's positions are given inside it, so they stay true only as long as
    // it has not moved (one moved while the compositor has not yet placed it would be taken
    // for elsewhere, and the popup would run away from the pointer).
    unsetCursor();
    emit palette_->droppedAt(pointer);
    if (palette_->isVisible())
      palette_->dragTo(pointer - grabOffset_);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton)
      return;
    pressed_ = false;
    emit palette_->dockRequested();
  }

 private:
  ToolbarPalette* palette_;
  QToolButton* close_ = nullptr;
  QPoint pressedAt_;
  QPoint grabOffset_;
  bool pressed_ = false;
  bool dragging_ = false;
};

}  // namespace

ToolbarPalette::ToolbarPalette(QWidget* frame)
    // A tool window of the frame: the window manager keeps it above the frame and gives it no
    // buttons of its own; the palette draws its caption and its one close box itself.
    : QFrame(frame, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      // On Wayland a popup of the frame, which the compositor does not activate.
      popup_(desktop().floatAsPopup(this)) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  auto* title = new PaletteTitleBar(this);
  titleBar_ = title;
  // The title bar keeps the height of its text, whatever room the palette has.
  titleBar_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  closeBox_ = title->closeBox();
  layout->addWidget(titleBar_);
  setAttribute(Qt::WA_DeleteOnClose, false);
  settle_.setSingleShot(true);
  settle_.setInterval(300);
  connect(&settle_, &QTimer::timeout, this, &ToolbarPalette::checkPosition);
  // Showing it must not take the keyboard from the dialog that floated it.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // A Wayland compositor gives it the keyboard all the same, as a window of its own: there it
  // hands the keyboard back. (On X the window manager keeps the keyboard off a window that
  // does not accept focus.)
  if (!popup_ && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    desktop().leaveKeyboardToOwner(this, [this] { destroy(); });
  // A window of its own, not a filler, to a screen reader.
  a11y::setRole(this, QAccessible::Window);
}

void ToolbarPalette::hold(QToolBar* bar) {
  if (bar_ != bar) {
    if (bar_)
      bar_->removeEventFilter(this);
    bar_ = bar;
    bar->installEventFilter(this);
  }
  layout()->addWidget(bar);
  bar->setMovable(false);  // no handle: the title bar is what moves the palette
  bar->setOrientation(Qt::Horizontal);
  bar->show();
  fit();
}

void ToolbarPalette::setTitle(const QString& title) {
  setWindowTitle(title);
  titleBar_->updateGeometry();
  titleBar_->update();
  fit();
}

void ToolbarPalette::fit() {
  // The toolbar lays its buttons out again only when its posted layout request comes: asked
  // at once after its button style changed, it still gives its old size, and the palette kept
  // that size, the spare height going to the title bar. So its layout, and the palette's, are
  // worked out now, free of the size fixed last time.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (bar_ && bar_->layout()) {
    bar_->layout()->invalidate();
    bar_->layout()->activate();
    bar_->updateGeometry();
  }
  layout()->invalidate();
  layout()->activate();
  if (bar_)
    fittedTo_ = bar_->sizeHint();
  const QSize size = sizeHint().expandedTo(minimumSizeHint());
  setFixedSize(size);
}

bool ToolbarPalette::eventFilter(QObject* watched, QEvent* event) {
  // Buttons come and go with the menu shown, or change their texts: the palette fits them,
  // once the toolbar has laid them out.
  if (watched == bar_ && event->type() == QEvent::LayoutRequest && !fitting_) {
    fitting_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          fitting_ = false;
          if (bar_ && bar_->parentWidget() == this && bar_->sizeHint() != fittedTo_)
            fit();
        },
        Qt::QueuedConnection);
  }
  return QFrame::eventFilter(watched, event);
}

void ToolbarPalette::moveOnScreen(const QPoint& corner) {
  QScreen* screen = QGuiApplication::screenAt(corner + QPoint(width() / 2, 0));
  if (!screen && parentWidget())
    screen = parentWidget()->screen();
  if (!screen) {
    place(corner);
    return;
  }
  // Its title bar never leaves the screen, so the user can always take hold of it.
  const QRect room = screen->availableGeometry();
  const int x = std::clamp(corner.x(), room.left(), std::max(room.left(), room.right() - width()));
  const int y = std::clamp(corner.y(), room.top(), std::max(room.top(), room.bottom() - height()));
  place(QPoint(x, y));
}

void ToolbarPalette::place(const QPoint& corner) {
  if (!popup_ || !desktop().movePopup(this, corner))
    move(corner);
}

void ToolbarPalette::dragTo(const QPoint& corner) {
  moveOnScreen(corner);
}

void ToolbarPalette::showEvent(QShowEvent* event) {
  // The native window exists now and is not yet mapped: the hints are in place before the
  // window manager first looks.
  desktop().restrictWindowManagerActions(this);
  QFrame::showEvent(event);
  settle_.start();  // see moveEvent
}

void ToolbarPalette::moveEvent(QMoveEvent* event) {
  QFrame::moveEvent(event);
  // Under load, openbox maps a palette where it was asked to, but Qt may take the position of
  // the window inside the window manager's frame, (0, 0), for its own: pointer positions and
  // what a screen reader is told are then off by that much. Once the palette has come to rest,
  // Qt is told where the display has it.
  settle_.start();
}

void ToolbarPalette::checkPosition() {
  QPoint onDisplay;
  QWindow* window = windowHandle();
  if (window && isVisible() && desktop().positionOnDisplay(this, &onDisplay) &&
      onDisplay != window->position())
    window->setPosition(onDisplay);
}

void ToolbarPalette::closeEvent(QCloseEvent* event) {
  // Closing the palette hides the toolbar, as hiding it from the Toolbars dialog would.
  event->accept();
  emit closed();
}

}  // namespace rt
