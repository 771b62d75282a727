#include "platform/menu.h"

#include <QKeySequence>
#include <algorithm>

#include "frame_chrome.h"
#include "host_access.h"
#include "menu_style.h"
#include "menu_view.h"
#include "platform/codes.h"
#include "qt_text.h"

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

MenuItemView::MenuItemView(Menu& owner) : item(owner), action(new QAction) {
  QObject::connect(action, &QAction::triggered, [this] { item.choose(); });
  QObject::connect(action, &QAction::hovered, [this] {
    if (FrameChrome* chrome = FrameChrome::showing(item.root()))
      chrome->showItemHelp(action->statusTip());
  });
}

MenuItemView::~MenuItemView() {
  // The item may be freed while its own action is being triggered (Exit): let Qt finish first.
  if (menu) {
    menu->disconnect();
    menu->deleteLater();
  }
  if (action) {
    action->disconnect();
    action->deleteLater();
  }
}

void MenuItemView::updateText() {
  const String text = item.text.stored();
  const bool separator = text.str() == "-";
  action->setSeparator(separator);
  // A separator is drawn as a line; its "-" would show beside it in some styles.
  action->setText(separator ? QString() : text.isNull() ? QStringLiteral("(no name)") : qs(text));
  // A toolbar button shows the text before the comma; the tip the rest.
  const QString toolbar = qs(item.toolbaritemtext.stored());
  const qsizetype comma = toolbar.indexOf(',');
  action->setIconText(comma < 0 ? toolbar : toolbar.left(comma));
  action->setToolTip(comma < 0 ? toolbar : toolbar.mid(comma + 1));
  if (menu)
    menu->setTitle(action->text());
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
  for (Long i = 1; i <= UpperBound(item.item); i = i + 1) {
    Menu* child = item.item[i].read().peek();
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
    if (FrameChrome* chrome = FrameChrome::showing(item.root()))
      chrome->clearItemHelp();
  });
  QObject::connect(menu, &QMenu::hovered, [this](QAction* hovered) {
    if (FrameChrome* chrome = FrameChrome::showing(item.root()))
      chrome->showItemHelp(hovered->statusTip());
  });
  return menu;
}

Menu::Menu(std::string className)
    : Object(std::move(className)), view_(std::make_unique<MenuItemView>(*this)) {
  // The action that stands for this item on screen: a submenu's title or the item itself.
  auto screenAction = [this]() -> QAction* {
    return view_->menu ? view_->menu->menuAction() : view_->action.data();
  };
  text.follow([this](const String&) { view_->updateText(); });
  toolbaritemtext.follow([this](const String&) { view_->updateText(); });
  visible.follow([this, screenAction](const Boolean& v) {
    view_->action->setVisible(v.isTrue());
    screenAction()->setVisible(v.isTrue());
  });
  enabled.follow([this, screenAction](const Boolean& v) {
    view_->action->setEnabled(v.isTrue());
    screenAction()->setEnabled(v.isTrue());
  });
  shortcut.follow([this](const Integer& v) {
    view_->action->setShortcut(shortcutSequence(v.isNull() ? 0 : v.value()));
  });
  microhelp.follow([this, screenAction](const String& v) {
    view_->action->setStatusTip(qs(v));
    screenAction()->setStatusTip(qs(v));
  });
  declareEvent(events::clicked, [this](const std::vector<Any>&) {
    clicked();
    return Any();
  });
  declareEvent(events::selected, [this](const std::vector<Any>&) {
    selected();
    return Any();
  });
}

Menu::~Menu() = default;

MenuItemView* viewOf(const Menu* menu) {
  return menu ? menu->view_.get() : nullptr;
}

Menu* Menu::root() {
  Menu* top = this;
  while (auto* parent = dynamic_cast<Menu*>(top->owner()))
    top = parent;
  return top;
}

Menu* Menu::makeDescendantOf(const std::type_info& type) {
  for (const auto& [ancestor, make] : descendants_)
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
