#include "mdi_layout.h"

#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "minimized_sheets.h"
#include "platform/window.h"

namespace rt {

namespace {

// The sheets that take part in an arrangement, the active one last so that it ends up on top.
QList<QMdiSubWindow*> normalSheets(QMdiArea* area) {
  QList<QMdiSubWindow*> sheets;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
    if (sub->isVisible() && !sub->isMinimized())
      sheets << sub;
  return sheets;
}

void restore(QMdiSubWindow* sub) {
  if (sub->isMaximized())
    sub->showNormal();
}

int cascadeStep(QMdiArea* area) {
  return area->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
}

void stackActiveOnTop(QMdiArea* area, const QList<QMdiSubWindow*>& sheets) {
  QMdiSubWindow* active = area->currentSubWindow();
  for (QMdiSubWindow* sub : sheets)
    if (sub != active)
      sub->raise();
  if (active && sheets.contains(active))
    active->raise();
}

// Where Arrange Icons puts each minimized sheet: rows along the bottom edge, left to right, the
// next row above the last. `top` is the top of the highest row (the bottom edge without icons).
struct IconPlaces {
  QList<QPair<QMdiSubWindow*, QPoint>> places;
  int top = 0;
};

IconPlaces iconPlaces(QMdiArea* area) {
  const QRect client = area->viewport()->rect();
  IconPlaces icons;
  icons.top = client.bottom() + 1;
  int x = 0;
  int y = client.bottom() + 1;
  int rowHeight = 0;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isMinimized())
      continue;
    const QSize size = sub->size();
    if (x > 0 && x + size.width() > client.width()) {
      x = 0;
      y -= rowHeight;
      rowHeight = 0;
    }
    rowHeight = std::max(rowHeight, size.height());
    icons.places.append({sub, QPoint(x, y - size.height())});
    icons.top = std::min(icons.top, y - size.height());
    x += size.width();
  }
  return icons;
}

// The part of the client area that tiles, layer and cascade fill: all of it above the rows of
// minimized sheets, which stay in sight along the bottom edge.
QRect arrangeRect(QMdiArea* area) {
  QRect rect = area->viewport()->rect();
  rect.setBottom(std::max(rect.top(), iconPlaces(area).top - 1));
  return rect;
}

// The smallest size that every one of the sheets allows.
QSize minimumCell(const QList<QMdiSubWindow*>& sheets) {
  QSize least(0, 0);
  for (QMdiSubWindow* sub : sheets)
    least = least.expandedTo(sub->minimumSizeHint()).expandedTo(sub->minimumSize());
  return least;
}

// The start of part i of n along a length, never closer than `least` to the one before.
int partStart(int length, int i, int n, int least) {
  return length / n >= least ? length * i / n : least * i;
}
int partLength(int length, int i, int n, int least) {
  return partStart(length, i + 1, n, least) - partStart(length, i, n, least);
}

// Up to three sheets: side by side (columns) or one above the other (rows). More: a grid close
// to square, filled a column (Tile Vertical) or a row (Tile Horizontal) at a time; where the
// sheets do not divide evenly the last lines take one more. No cell is smaller than a sheet's
// minimum size: a grid that does not fit then reaches past the client area, which scrolls.
void tile(QMdiArea* area, bool sideBySide) {
  const QList<QMdiSubWindow*> sheets = normalSheets(area);
  if (sheets.isEmpty())
    return;
  const QRect rect = arrangeRect(area);
  const int n = static_cast<int>(sheets.size());
  const int lines = n <= 3 ? n : static_cast<int>(std::ceil(std::sqrt(double(n))));
  const QSize least = minimumCell(sheets);
  const int across = sideBySide ? rect.width() : rect.height();
  const int along = sideBySide ? rect.height() : rect.width();
  const int leastAcross = sideBySide ? least.width() : least.height();
  const int leastAlong = sideBySide ? least.height() : least.width();
  int next = 0;
  for (int line = 0; line < lines; ++line) {
    const int inLine = n / lines + (line >= lines - n % lines ? 1 : 0);
    const int a0 = partStart(across, line, lines, leastAcross);
    const int a = partLength(across, line, lines, leastAcross);
    for (int k = 0; k < inLine; ++k, ++next) {
      QMdiSubWindow* sub = sheets[next];
      restore(sub);
      const int b0 = partStart(along, k, inLine, leastAlong);
      const int b = partLength(along, k, inLine, leastAlong);
      const QRect cell = sideBySide ? QRect(a0, b0, a, b) : QRect(b0, a0, b, a);
      sub->setGeometry(cell.translated(rect.topLeft()));
    }
  }
  stackActiveOnTop(area, sheets);
}

void layer(QMdiArea* area) {
  const QList<QMdiSubWindow*> sheets = normalSheets(area);
  const QRect rect = arrangeRect(area);
  for (QMdiSubWindow* sub : sheets) {
    restore(sub);
    sub->setGeometry(rect);
  }
  stackActiveOnTop(area, sheets);
}

void cascade(QMdiArea* area) {
  QList<QMdiSubWindow*> sheets = normalSheets(area);
  if (sheets.isEmpty())
    return;
  // The active sheet goes last: in front, furthest down and right.
  QMdiSubWindow* active = area->currentSubWindow();
  if (active && sheets.removeOne(active))
    sheets << active;
  const QRect client = arrangeRect(area);
  const int step = cascadeStep(area);
  const int n = static_cast<int>(sheets.size());
  const int width = std::max(client.width() - step * (n - 1), client.width() * 2 / 3);
  const int height = std::max(client.height() - step * (n - 1), client.height() * 2 / 3);
  const int fit =
      std::max(1, std::min(client.width() - width, client.height() - height) / step + 1);
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* sub = sheets[i];
    restore(sub);
    const int offset = (i % fit) * step;
    sub->setGeometry(client.left() + offset, client.top() + offset, width, height);
    sub->raise();
  }
}

void arrangeIcons(QMdiArea* area) {
  for (const auto& [sub, place] : iconPlaces(area).places)
    sub->move(place);
}

}  // namespace

bool arrangeSheets(QMdiArea* area, Integer arrangement) {
  // An arrangement is laid out from the top-left corner of the area, not of a scrolled view.
  for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
    bar->setValue(bar->minimum());
  switch (arrangement.isNull() ? -1 : arrangement.value()) {
    case Tile:
      tile(area, true);
      break;
    case TileHorizontal:
      tile(area, false);
      break;
    case Layer:
      layer(area);
      break;
    case Cascade:
      cascade(area);
      break;
    case Icons:
      arrangeIcons(area);
      break;
    default:
      return false;
  }
  // What the user sees active after any arrangement is a sheet in view, not an icon.
  activateShownWindow(area);
  return true;
}

void placeNewSheet(QMdiArea* area, QMdiSubWindow* sheet, bool centre, Integer arrangeopen) {
  const QRect client = area->viewport()->rect();
  if (centre) {
    QRect frame = sheet->frameGeometry();
    frame.moveCenter(client.center());
    sheet->move(std::max(0, frame.left()), std::max(0, frame.top()));
    return;
  }
  if (arrangeopen == Layered) {
    sheet->setGeometry(client);
    return;
  }
  // New sheets cascade from the top-left corner, starting over when the next would not fit.
  const int step = cascadeStep(area);
  const int others = static_cast<int>(area->subWindowList().size()) - 1;
  const int room = std::max(
      1, std::min(client.width() - sheet->width(), client.height() - sheet->height()) / step + 1);
  const int offset = (std::max(0, others) % room) * step;
  sheet->move(offset, offset);
}

}  // namespace rt
