#include "platform/menu.h"

#include <QKeySequence>
#include <algorithm>

#include "platform/codes.h"
#include "platform/qt/core/core.h"
#include "platform/qt/frame/frame.h"
#include "platform/qt/menus/menus.h"

namespace rt {

namespace {
int qtKey(int vk) {
  if (vk >= 'A' && vk <= 'Z')
    return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9')
    return Qt::Key_0 + (vk - '0');
  if (vk >= keys::kF1 && vk < keys::kF1 + 24)
    return Qt::Key_F1 + (vk - keys::kF1);
  switch (vk) {
    case 8:
      return Qt::Key_Backspace;
    case 9:
      return Qt::Key_Tab;
    case 13:
      return Qt::Key_Return;
    case 27:
      return Qt::Key_Escape;
    case 32:
      return Qt::Key_Space;
    case 33:
      return Qt::Key_PageUp;
    case 34:
      return Qt::Key_PageDown;
    case 35:
      return Qt::Key_End;
    case 36:
      return Qt::Key_Home;
    case 37:
      return Qt::Key_Left;
    case 38:
      return Qt::Key_Up;
    case 39:
      return Qt::Key_Right;
    case 40:
      return Qt::Key_Down;
    case 45:
      return Qt::Key_Insert;
    case 46:
      return Qt::Key_Delete;
    default:
      return 0;
  }
}
}  // namespace

QKeySequence shortcutSequence(int code) {
  const int key = qtKey(code & 0xFF);
  if (code <= 0 || key == 0)
    return QKeySequence();
  int modifiers = 0;
  if (code & keys::kCtrl)
    modifiers |= Qt::CTRL;
  if (code & keys::kShift)
    modifiers |= Qt::SHIFT;
  if (code & keys::kAlt)
    modifiers |= Qt::ALT;
  return QKeySequence(key | modifiers);
}

MenuItemView::MenuItemView(Menu& owner) : item(&owner), action(new QAction) {
  QObject::connect(action, &QAction::triggered, [this] {
    if (item)
      item->choose();
  });
  QObject::connect(action, &QAction::hovered, [this] {
    if (FrameChrome* chrome = item ? FrameChrome::showing(item->root()) : nullptr)
      chrome->showItemHelp(action->statusTip());
  });
  showAll();
}

MenuItemView::~MenuItemView() {
  // The item may be freed while its own action is being triggered (Exit): let Qt finish first.
  // Until then the signals the program listens to go nowhere; destroyed() stays connected, as
  // Qt's accessibility cache and others learn from it that the menu and the action are gone (a
  // wildcard disconnect() cut them off; Qt 6.11 warns of it).
  if (menu) {
    QObject::disconnect(menu, &QMenu::aboutToShow, nullptr, nullptr);
    QObject::disconnect(menu, &QMenu::aboutToHide, nullptr, nullptr);
    QObject::disconnect(menu, &QMenu::hovered, nullptr, nullptr);
    QObject::disconnect(menu, &QMenu::triggered, nullptr, nullptr);
    menu->deleteLater();
  }
  if (action) {
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    QObject::disconnect(action, &QAction::hovered, nullptr, nullptr);
    action->deleteLater();
  }
}

void MenuItemView::updateText() {
  const String text = item->text.stored();
  const bool separator = text.str() == "-";
  action->setSeparator(separator);
  // A separator is drawn as a line; its "-" would show beside it in some styles.
  setCaption(action, separator       ? QString()
                     : text.isNull() ? QStringLiteral("(no name)")
                                     : qs(text));
  // A toolbar button shows the text before the comma; the tip the rest.
  const QString toolbar = qs(item->toolbaritemtext.stored());
  const qsizetype comma = toolbar.indexOf(',');
  action->setIconText(comma < 0 ? toolbar : toolbar.left(comma));
  action->setToolTip(comma < 0 ? toolbar : toolbar.mid(comma + 1));
  if (menu)
    menu->setTitle(action->text());
}

void MenuItemView::show(MenuField field) {
  // The action that stands for this item on screen: a submenu's title or the item itself.
  QAction* screen = menu ? menu->menuAction() : action.data();
  switch (field) {
    case MenuField::Text:
    case MenuField::ToolbarText:
      return updateText();
    case MenuField::Visible:
      action->setVisible(item->visible.stored().isTrue());
      return screen->setVisible(item->visible.stored().isTrue());
    case MenuField::Enabled:
      action->setEnabled(item->enabled.stored().isTrue());
      return screen->setEnabled(item->enabled.stored().isTrue());
    case MenuField::Shortcut: {
      const Integer code = item->shortcut.stored();
      action->setShortcut(shortcutSequence(code.isNull() ? 0 : code.value()));
      return updateText();  // whether the caption's shortcut text names it
    }
    case MenuField::MicroHelp:
      action->setStatusTip(qs(item->microhelp.stored()));
      return screen->setStatusTip(qs(item->microhelp.stored()));
    case MenuField::None:
      return;
  }
}

void MenuItemView::showAll() {
  for (MenuField field : {MenuField::Text, MenuField::Visible, MenuField::Enabled,
                          MenuField::Shortcut, MenuField::MicroHelp})
    show(field);
}

QMenu* MenuItemView::submenu() {
  if (menu)
    return menu;
  menu = new QMenu;
  menu->setTitle(action->text());
  menu->setToolTipsVisible(false);
  // Disabled items can be highlighted too, and show their help line.
  auto* style = new MenuStyle;
  style->setParent(menu);
  menu->setStyle(style);
  for (Long i = 1; i <= UpperBound(item->item); i = i + 1) {
    Menu* child = item->item[i].read().peek();
    if (!child)
      continue;
    if (UpperBound(child->item) > 0) {
      QMenu* sub = viewOf(child)->submenu();
      menu->addMenu(sub);
      sub->menuAction()->setVisible(child->visible.stored().isTrue());
      sub->menuAction()->setEnabled(child->enabled.stored().isTrue());
      sub->menuAction()->setStatusTip(qs(child->microhelp.stored()));
    } else {
      menu->addAction(viewOf(child)->action);
    }
  }
  QObject::connect(menu, &QMenu::aboutToHide, [this] {
    if (FrameChrome* chrome = item ? FrameChrome::showing(item->root()) : nullptr)
      chrome->clearItemHelp();
  });
  QObject::connect(menu, &QMenu::hovered, [this](QAction* hovered) {
    if (FrameChrome* chrome = item ? FrameChrome::showing(item->root()) : nullptr)
      chrome->showItemHelp(hovered->statusTip());
  });
  return menu;
}

std::unique_ptr<DetachedViews> DetachedViews::take(Menu& root) {
  auto views = std::make_unique<DetachedViews>();
  std::vector<std::pair<Menu*, DetachedViews*>> todo{{&root, views.get()}};
  while (!todo.empty()) {
    auto [item, node] = todo.back();
    todo.pop_back();
    node->view = std::move(item->view_);
    if (node->view)
      node->view->item = nullptr;
    node->toolbarPicture = item->toolbaritemname.str();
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
    view->showAll();
    if (view->menu) {
      view->menu->menuAction()->setVisible(item.visible.stored().isTrue());
      view->menu->menuAction()->setEnabled(item.enabled.stored().isTrue());
    }
    // The toolbar gives an action the picture its item names the first time it shows it.
    if (toolbarPicture != item.toolbaritemname.str())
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

void showMenuField(Menu& item, MenuField field) {
  if (item.view_)
    item.view_->show(field);
}

namespace {
constexpr Object::ClassEvent kMenuEvents[] = {
    {events::clicked,
     [](Object& self, const std::vector<Any>&) {
       static_cast<Menu&>(self).clicked();
       return Any();
     }},
    {events::selected,
     [](Object& self, const std::vector<Any>&) {
       static_cast<Menu&>(self).selected();
       return Any();
     }},
};
}  // namespace

Menu::Menu(std::string className) : Object(std::move(className)) {
  declareClassEvents(kMenuEvents);
}

Menu::~Menu() = default;

MenuItemView* viewOf(const Menu* menu) {
  if (!menu)
    return nullptr;
  if (!menu->view_)
    menu->view_ = std::make_unique<MenuItemView>(const_cast<Menu&>(*menu));
  return menu->view_.get();
}

void Menu::destroy() {
  Object::destroy();
  if (!dynamic_cast<Menu*>(owner()))
    if (FrameChrome* chrome = FrameChrome::showing(this))
      chrome->keepViewsOf(*this);
}

Menu* Menu::root() {
  Menu* top = this;
  while (auto* parent = dynamic_cast<Menu*>(top->owner()))
    top = parent;
  return top;
}

Menu* Menu::makeDescendantOf(const std::type_info& type) {
  if (!descendants_)
    return nullptr;
  for (const auto& [ancestor, make] : *descendants_)
    if (ancestor == std::type_index(type))
      return make();
  return nullptr;
}

void Menu::choose() {
  runScript(className(), "clicked", [this] { triggerEvent(events::clicked); });
}

void Menu::destroyIfValid(const Ref<Menu>& item) {
  if (item.isValid())
    Destroy(item);
}

}  // namespace rt
