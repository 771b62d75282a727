#include "application_style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyleFactory>
#include <QStyleOptionTitleBar>

namespace rt {

void useApplicationStyle() {
  QApplication::setStyle(new ApplicationStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
}

QString shownSheetTitle(const QString& title, const QFontMetrics& metrics, int width) {
  return metrics.elidedText(title, Qt::ElideLeft, width);
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
  const auto* sub = qobject_cast<const QMdiSubWindow*>(widget);
  if (control != CC_TitleBar || !bar || !sub || bar->text == sub->windowTitle())
    return KeptIconsStyle::drawComplexControl(control, option, painter, widget);
  // Qt has shortened the title at its end to the label's width: shortened at the front instead.
  QStyleOptionTitleBar shown(*bar);
  shown.text = sub->windowTitle();
  const int width = subControlRect(CC_TitleBar, &shown, SC_TitleBarLabel, widget).width();
  shown.text = shownSheetTitle(sub->windowTitle(), bar->fontMetrics, width);
  KeptIconsStyle::drawComplexControl(control, &shown, painter, widget);
}

}  // namespace rt
