#include "kept_icons_style.h"

#include <QGuiApplication>
#include <QStyleOption>

#include "platform/qt/core/core.h"

namespace rt {

QIcon KeptIconsStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                   const QWidget* widget) const {
  if (icon >= SP_CustomBase || !workaroundOn(Workaround::KeptIcons))
    return QProxyStyle::standardIcon(icon, option, widget);
  if (const QString theme = QIcon::themeName(); theme != theme_) {
    kept_.clear();
    theme_ = theme;
  }
  const Qt::LayoutDirection direction =
      option ? option->direction : QGuiApplication::layoutDirection();
  const auto key = std::make_pair(int(icon), int(direction));
  if (auto found = kept_.find(key); found != kept_.end())
    return found->second;
  QIcon made = QProxyStyle::standardIcon(icon, option, widget);
  kept_.emplace(key, made);
  return made;
}

}  // namespace rt
