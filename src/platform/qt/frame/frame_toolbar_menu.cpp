// The toolbar's context menu, docked or floating: show or hide it, where it goes (an edge or
// floating), button texts and tips, and the Toolbars dialog. Each entry goes the way the Toolbars
// dialog goes (the frame's toolbar properties, the application's toolbar options, the menu item
// that opens the dialog), so that what the properties report stays what is on screen.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>

#include "frame_chrome.h"
#include "platform/application.h"
#include "platform/menu.h"
#include "platform/qt/menus/menus.h"
#include "platform/window.h"
#include "toolbar_palette.h"

namespace rt {

QMenu* FrameChrome::toolbarMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  Window* frame = &frame_;
  QAction* shown = menu->addAction(toolbar_->windowTitle());
  shown->setCheckable(true);
  shown->setChecked(toolbarVisible_);
  connect(shown, &QAction::triggered, this, [frame](bool on) { frame->toolbarvisible = on; });
  menu->addSeparator();
  auto* places = new QActionGroup(menu);
  const Integer now = alignment();
  const struct {
    const char* text;
    int alignment;
  } kPlaces[] = {{"&Left", AlignAtLeft},
                 {"T&op", AlignAtTop},
                 {"&Right", AlignAtRight},
                 {"&Bottom", AlignAtBottom},
                 {"&Floating", Floating}};
  for (const auto& place : kPlaces) {
    QAction* action = menu->addAction(QString::fromLatin1(place.text));
    action->setCheckable(true);
    action->setChecked(!now.isNull() && now.value() == place.alignment);
    places->addAction(action);
    const int to = place.alignment;
    connect(action, &QAction::triggered, this, [frame, to] {
      frame->toolbaralignment = Integer(to);
      frame->toolbarvisible = true;
    });
  }
  menu->addSeparator();
  Ref<Application> app = GetApplication();
  const struct {
    const char* text;
    Property<Boolean> Application::*option;
  } kOptions[] = {{"Show Te&xt", &Application::toolbartext},
                  {"Show &PowerTips", &Application::toolbartips}};
  for (const auto& option : kOptions) {
    QAction* action = menu->addAction(QString::fromLatin1(option.text));
    action->setCheckable(true);
    action->setChecked(app.isValid() && ((*app).*option.option).get().isTrue());
    action->setEnabled(app.isValid());
    const auto which = option.option;
    connect(action, &QAction::triggered, this, [which](bool on) {
      if (Ref<Application> a = GetApplication(); a.isValid())
        ((*a).*which) = Boolean(on);
    });
  }
  Menu* shownMenu = shown_.peek();
  if (Menu* item = shownMenu && frame_.toolbarSettingsItem ? frame_.toolbarSettingsItem(*shownMenu)
                                                           : nullptr) {
    menu->addSeparator();
    QAction* dialog = viewOf(item)->action;
    QAction* entry = menu->addAction(dialog->text());
    entry->setEnabled(dialog->isEnabled());
    QPointer<QAction> target(dialog);
    connect(entry, &QAction::triggered, this, [target] {
      if (target)
        target->trigger();
    });
  }
  return menu;
}

void FrameChrome::showToolbarMenu(QWidget* over, const QPoint& local) {
  // Over the toolbar floating as a popup (Wayland), the menu belongs to the frame: a menu takes
  // a grab, and the compositor lets a popup with a grab open only over a window or another
  // such popup; over the palette it ended the program ("xdg_popup was not created on the
  // topmost popup").
  const bool overPopup = floating_ && floating_->isPopup() && over->window() == floating_;
  QMenu* menu = toolbarMenu(overPopup ? main_ : over);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(over->mapToGlobal(local));
}

}  // namespace rt
