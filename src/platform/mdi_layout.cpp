/*
 * Works out positions and sizes for the sheets of an MDI area, in the coordinates of its viewport.
 * A request to arrange is switched on its code to one routine; the tiling, layering and cascading
 * ones take the visible, non-minimized sheets, bring each out of the maximized state, give it a
 * rectangle and settle the stacking, while the icon routine moves minimized sheets only. A new
 * sheet is placed by itself, without touching the others. Nothing is remembered between calls.
 */
#include "platform/mdi_layout.h"

#include <QStyle>
#include <algorithm>
#include <cmath>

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

// Title bar height plus 4 pixels, so that a sheet's title stays readable under the next one: a
// 24-pixel bar gives a step of 28.
int cascadeStep(QMdiArea* area) {
  return area->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
}

void stackActiveOnTop(QMdiArea* area, const QList<QMdiSubWindow*>& sheets) {
  QMdiSubWindow* active = area->currentSubWindow();
  for (QMdiSubWindow* sub : sheets)
    if (sub != active)
      sub->raise();
  // The current sheet can be minimized or hidden and so not in the list; it is then left where it
  // is in the stack.
  if (active && sheets.contains(active))
    active->raise();
}

void tile(QMdiArea* area, bool sideBySide) {
  const QList<QMdiSubWindow*> sheets = normalSheets(area);
  if (sheets.isEmpty())
    return;
  const QRect client = area->viewport()->rect();
  const int n = static_cast<int>(sheets.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* sub = sheets[i];
    restore(sub);
    QRect cell;
    if (sideBySide) {
      // Both edges come from the same formula, so neighbours meet exactly and the rounding is
      // spread out: 100 pixels for 3 sheets gives edges 0, 33, 66, 100.
      const int left = client.width() * i / n, right = client.width() * (i + 1) / n;
      cell = QRect(left, 0, right - left, client.height());
    } else {
      const int top = client.height() * i / n, bottom = client.height() * (i + 1) / n;
      cell = QRect(0, top, client.width(), bottom - top);
    }
    sub->setGeometry(cell);
  }
  stackActiveOnTop(area, sheets);
}

void layer(QMdiArea* area) {
  const QList<QMdiSubWindow*> sheets = normalSheets(area);
  for (QMdiSubWindow* sub : sheets) {
    restore(sub);
    sub->setGeometry(area->viewport()->rect());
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
  const QRect client = area->viewport()->rect();
  const int step = cascadeStep(area);
  const int n = static_cast<int>(sheets.size());
  // One step narrower for each further sheet, but never under two thirds of the area. With 900
  // pixels and a step of 28, 4 sheets get 816; 20 sheets would get 368 and are held at 600.
  const int width = std::max(client.width() - step * (n - 1), client.width() * 2 / 3);
  const int height = std::max(client.height() - step * (n - 1), client.height() * 2 / 3);
  // How many offsets fit before a sheet crosses the nearer edge; after that the cascade restarts
  // at the corner. Spare room of 300 by 200 with a step of 28 gives 200 / 28 + 1 = 8, so the ninth
  // sheet is back at 0.
  const int fit =
      std::max(1, std::min(client.width() - width, client.height() - height) / step + 1);
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* sub = sheets[i];
    restore(sub);
    const int offset = (i % fit) * step;
    sub->setGeometry(offset, offset, width, height);
    sub->raise();
  }
}

void arrangeIcons(QMdiArea* area) {
  const QRect client = area->viewport()->rect();
  int x = 0;
  int y = client.bottom() + 1;
  int rowHeight = 0;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isMinimized())
      continue;
    const QSize size = sub->size();
    // Rows grow upwards: an icon that would cross the right edge starts a new row above the
    // tallest icon of the finished one.
    if (x > 0 && x + size.width() > client.width()) {
      x = 0;
      y -= rowHeight;
      rowHeight = 0;
    }
    rowHeight = std::max(rowHeight, size.height());
    sub->move(x, y - size.height());
    x += size.width();
  }
}

}  // namespace

// A null becomes -1, so that value() is not read from it. False means that the code matched no
// arrangement; true is returned even when there was no sheet to arrange.
bool arrangeSheets(QMdiArea* area, Integer arrangement) {
  switch (arrangement.isNull() ? -1 : arrangement.value()) {
    case Tile:
      tile(area, true);
      return true;
    case TileHorizontal:
      tile(area, false);
      return true;
    case Layer:
      layer(area);
      return true;
    case Cascade:
      cascade(area);
      return true;
    case Icons:
      arrangeIcons(area);
      return true;
    default:
      return false;
  }
}

void placeNewSheet(QMdiArea* area, QMdiSubWindow* sheet, bool centre, Integer arrangeopen) {
  const QRect client = area->viewport()->rect();
  if (centre) {
    QRect frame = sheet->frameGeometry();
    frame.moveCenter(client.center());
    // A sheet larger than the area would get a negative corner; holding it at 0 keeps its title
    // bar within reach.
    sheet->move(std::max(0, frame.left()), std::max(0, frame.top()));
    return;
  }
  if (arrangeopen == Layered) {
    sheet->setGeometry(client);
    return;
  }
  // New sheets cascade from the top-left corner, starting over when the next would not fit.
  const int step = cascadeStep(area);
  // The list is taken to hold the new sheet already, hence the minus one. Minimized and hidden
  // sheets count too.
  const int others = static_cast<int>(area->subWindowList().size()) - 1;
  const int room = std::max(
      1, std::min(client.width() - sheet->width(), client.height() - sheet->height()) / step + 1);
  const int offset = (std::max(0, others) % room) * step;
  sheet->move(offset, offset);
}

}  // namespace rt
