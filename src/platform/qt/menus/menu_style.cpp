#include "menu_style.h"

#include "platform/qt/look/look.h"
#include "shortcut_text.h"

#include <QPainter>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace rt {

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* data) const {
  if (hint == QStyle::SH_Menu_AllowActiveAndDisabled)
    return 1;
  return QProxyStyle::styleHint(hint, option, widget, data);
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  const auto* given = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuItem || !given)
    return QProxyStyle::drawControl(element, option, painter, widget);
  // The caption's own shortcut text (shortcut_text.h).
  QStyleOptionMenuItem item(*given);
  item.text = shownMenuItemText(widget, given->text);
  const HanCaptionFont han(painter, item.text);
  if (!(item.state & State_Selected) || (item.state & State_Enabled) ||
      item.menuItemType == QStyleOptionMenuItem::Separator)
    return QProxyStyle::drawControl(element, &item, painter, widget);
  QColor soft = item.palette.color(QPalette::Active, QPalette::Highlight);
  soft.setAlphaF(0.3f);
  painter->fillRect(item.rect, soft);
  item.state &= ~State_Selected;
  QProxyStyle::drawControl(element, &item, painter, widget);
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
  const auto* given = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuItem || !given)
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  QStyleOptionMenuItem item(*given);
  item.text = shownMenuItemText(widget, given->text);
  if (item.text == given->text)
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  // The menu measured Qt's shortcut text; the stored one may be wider or narrower.
  const qsizetype tab = item.text.indexOf('\t');
  const int widthBefore =
      item.fontMetrics.horizontalAdvance(given->text.mid(given->text.indexOf('\t') + 1));
  const int widthAfter = item.fontMetrics.horizontalAdvance(item.text.mid(tab + 1));
  item.reservedShortcutWidth = std::max(0, given->reservedShortcutWidth - widthBefore + widthAfter);
  return QProxyStyle::sizeFromContents(type, &item, size, widget);
}

}  // namespace rt
