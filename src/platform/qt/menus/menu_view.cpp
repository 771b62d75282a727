#include "menu_view.h"

#include "menu_news.h"
#include "menu_style.h"
#include "platform/menu.h"
#include "platform/qt/core/core.h"
#include "shortcut_keys.h"
#include "shortcut_text.h"

namespace rt {

namespace {
bool sameText(const String& a, const String& b) {
  return a.isNull() == b.isNull() && a.str() == b.str();
}
}  // namespace

MenuItemView::MenuItemView(Menu& owner) : item(&owner), action(new QAction) {
  QObject::connect(action, &QAction::triggered, [this] {
    if (item)
      item->choose();
  });
  QObject::connect(action, &QAction::hovered, [this] {
    if (item)
      MenuNews::get().itemHelp(item->root(), action->statusTip());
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
  const String toolbarText = item->toolbaritemtext.stored();
  if (shown_.texts && sameText(shown_.text, text) && sameText(shown_.toolbarText, toolbarText) &&
      shown_.textShortcut == shown_.shortcut)
    return;
  shown_.texts = true;
  shown_.text = text;
  shown_.toolbarText = toolbarText;
  shown_.textShortcut = shown_.shortcut;
  const bool separator = text.str() == "-";
  action->setSeparator(separator);
  // A separator is drawn as a line; its "-" would show beside it in some styles.
  setCaption(action, separator       ? QString()
                     : text.isNull() ? QStringLiteral("(no name)")
                                     : qs(text));
  // A toolbar button shows the text before the comma; the tip the rest.
  const QString toolbar = qs(toolbarText);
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
    case MenuField::Visible: {
      const bool visible = item->visible.stored().isTrue();
      if (shown_.visible == visible)
        return;
      shown_.visible = visible;
      action->setVisible(visible);
      return screen->setVisible(visible);
    }
    case MenuField::Enabled: {
      const bool enabled = item->enabled.stored().isTrue();
      if (shown_.enabled == enabled)
        return;
      shown_.enabled = enabled;
      action->setEnabled(enabled);
      return screen->setEnabled(enabled);
    }
    case MenuField::Shortcut: {
      const Integer stored = item->shortcut.stored();
      const int code = stored.isNull() ? 0 : stored.value();
      if (code == shown_.shortcut)
        return;
      shown_.shortcut = code;
      action->setShortcut(shortcutSequence(code));
      return updateText();  // whether the caption's shortcut text names it
    }
    case MenuField::MicroHelp: {
      const String help = item->microhelp.stored();
      if (shown_.help && sameText(shown_.microhelp, help))
        return;
      shown_.help = true;
      shown_.microhelp = help;
      action->setStatusTip(qs(help));
      return screen->setStatusTip(qs(help));
    }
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
    if (item)
      MenuNews::get().dropDownClosed(item->root());
  });
  QObject::connect(menu, &QMenu::hovered, [this](QAction* hovered) {
    if (item)
      MenuNews::get().itemHelp(item->root(), hovered->statusTip());
  });
  return menu;
}

}  // namespace rt
