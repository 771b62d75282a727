// A menu tree's Qt side handed from the menu a frame stops showing to the one it shows next.

#include <QIcon>
#include <utility>
#include <vector>

#include "menu_view.h"
#include "platform/menu.h"

namespace rt {

std::unique_ptr<DetachedViews> DetachedViews::take(Menu& root) {
  auto views = std::make_unique<DetachedViews>();
  std::vector<std::pair<Menu*, DetachedViews*>> todo{{&root, views.get()}};
  while (!todo.empty()) {
    auto [item, node] = todo.back();
    todo.pop_back();
    node->view = std::move(item->view_);
    if (node->view)
      node->view->item = nullptr;
    node->toolbarPicture = item->toolbaritemname.stored().str();
    const Long count = UpperBound(item->item);
    node->items.resize(static_cast<std::size_t>(count.value()));
    for (Long i = 1; i <= count; i = i + 1)
      if (Menu* child = item->item[i].read().peek())
        todo.emplace_back(child, &node->items[static_cast<std::size_t>(i.value() - 1)]);
  }
  return views;
}

bool DetachedViews::fits(const Menu& item) const {
  if (item.view_ || Long(static_cast<int>(items.size())) != UpperBound(item.item))
    return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Menu* child = item.item[Long(static_cast<int>(i + 1))].peek();
    const DetachedViews& node = items[i];
    if (child ? !node.fits(*child) : node.view || !node.items.empty())
      return false;
  }
  return true;
}

void DetachedViews::moveTo(Menu& item) {
  if (view) {
    view->item = &item;
    view->showAll();  // the submenu's title too
    // The toolbar gives an action the picture its item names the first time it shows it.
    if (toolbarPicture != item.toolbaritemname.stored().str())
      view->action->setIcon(QIcon());
    item.view_ = std::move(view);
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (Menu* child = item.item[Long(static_cast<int>(i + 1))].read().peek())
      items[i].moveTo(*child);
}

bool DetachedViews::giveTo(Menu& root) {
  if (!fits(root))
    return false;
  moveTo(root);
  return true;
}

}  // namespace rt
