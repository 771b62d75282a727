#include "platform/menu.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/qt/core/core.h"
#include "platform/qt/menus/menus.h"

namespace rt {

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

Menu::Menu(std::string className) : Object(std::move(className)) {}

std::span<const Object::ClassEvent> Menu::classEvents() const {
  return kMenuEvents;
}

namespace {
std::unordered_map<const Menu*, std::vector<std::pair<std::type_index, Menu* (*)()>>>&
descendantTable() {
  static std::unordered_map<const Menu*, std::vector<std::pair<std::type_index, Menu* (*)()>>>
      table;
  return table;
}
}  // namespace

Menu::~Menu() {
  if (putsDescendantsIn_)
    descendantTable().erase(this);
}

Menu::Descendants& Menu::descendantsOf(Menu* menu) {
  menu->putsDescendantsIn_ = true;
  return descendantTable()[menu];
}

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
    MenuNews::get().going(*this);
}

Menu* Menu::root() {
  Menu* top = this;
  while (auto* parent = dynamic_cast<Menu*>(top->owner()))
    top = parent;
  return top;
}

Menu* Menu::makeDescendantOf(const std::type_info& type) {
  if (!putsDescendantsIn_)
    return nullptr;
  for (const auto& [ancestor, make] : descendantTable()[this])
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
