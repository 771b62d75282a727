#include "menu_style.h"

#include "platform/qt/look/look.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace rt {

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* data) const {
  if (hint == QStyle::SH_Menu_AllowActiveAndDisabled)
    return 1;
  return QProxyStyle::styleHint(hint, option, widget, data);
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  const HanCaptionFont han(painter, item && element == CE_MenuItem ? item->text : QString());
  if (element != CE_MenuItem || !item || !(item->state & State_Selected) ||
      (item->state & State_Enabled) || item->menuItemType == QStyleOptionMenuItem::Separator)
    return QProxyStyle::drawControl(element, option, painter, widget);
  QColor soft = item->palette.color(QPalette::Active, QPalette::Highlight);
  soft.setAlphaF(0.3f);
  painter->fillRect(item->rect, soft);
  QStyleOptionMenuItem plain(*item);
  plain.state &= ~State_Selected;
  QProxyStyle::drawControl(element, &plain, painter, widget);
}

}  // namespace rt
