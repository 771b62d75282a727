#include "window_list_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <algorithm>

#include "platform/menu.h"
#include "platform/qt/menus/menus.h"
#include "platform/qt/windows/windows.h"
#include "platform/window.h"
#include "sheet_menu_position.h"
#include "window_list_dialog.h"

namespace rt {

QMenu* windowListMenuOf(Menu* shown, QMdiArea* area) {
  // The open windows are listed under the title that the menu position of the sheet asks for;
  // 0 means the title before the last one (the Window menu).
  Menu* root = shown;
  Long count = UpperBound(root->item);
  Long position = count - 1;
  if (Window* sheet = windowOfWidget(area->currentSubWindow());
      sheet && sheet->menuid.peek() == root) {
    Integer asked = sheetMenuPosition(sheet);
    if (asked > 0 && Long(asked) <= count)
      position = Long(asked);
  }
  if (position < 1)
    return nullptr;
  Menu* title = root->item[position].read().peek();
  return title ? viewOf(title)->menu.data() : nullptr;
}

void WindowListMenu::clear() {
  // The old entries leave the menu at once; the objects go once the event loop is back.
  for (const QPointer<QAction>& action : entries_) {
    if (!action)
      continue;
    for (QObject* shownIn : action->associatedObjects())
      if (auto* widget = qobject_cast<QWidget*>(shownIn))
        widget->removeAction(action);
    action->deleteLater();
  }
  entries_.clear();
}

void WindowListMenu::fill(QMenu* menu, QMdiArea* area, QMainWindow* owner) {
  const QList<QMdiSubWindow*> sheets = area->subWindowList(QMdiArea::CreationOrder);
  if (sheets.isEmpty())
    return;
  entries_.push_back(menu->addSeparator());
  // The first nine windows, with access keys 1 to 9; the active one carries the check mark and
  // the others no box at all. An active window past the ninth takes the ninth place, so that the
  // menu always shows which one is active. Any more are reached through the list behind "More
  // Windows...".
  constexpr int kListed = 9;
  QList<QMdiSubWindow*> listed = sheets.mid(0, kListed);
  if (QMdiSubWindow* active = area->currentSubWindow();
      active && sheets.size() > kListed && !listed.contains(active) && sheets.contains(active))
    listed.last() = active;
  for (int number = 1; number <= listed.size(); ++number) {
    QMdiSubWindow* sub = listed[number - 1];
    QString caption = sub->windowTitle();
    caption.replace('&', "&&");
    QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(caption));
    const bool active = sub == area->currentSubWindow();
    entry->setCheckable(active);
    entry->setChecked(active);
    QPointer<QMdiSubWindow> target(sub);
    QPointer<QMdiArea> guarded(area);
    connect(entry, &QAction::triggered, this,
            [target, guarded] { activateSubWindow(guarded, target); });
    entries_.push_back(entry);
  }
  if (sheets.size() > kListed) {
    QAction* more = menu->addAction(QStringLiteral("&More Windows..."));
    QPointer<QMdiArea> guarded(area);
    QPointer<QMainWindow> over(owner);
    connect(more, &QAction::triggered, this, [over, guarded] {
      if (guarded)
        showWindowList(guarded, over);
    });
    entries_.push_back(more);
  }
}

}  // namespace rt
