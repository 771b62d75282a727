#include "paper_sizes.h"

#include <QLocale>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace rt {

QPageSize pageSizeOf(const std::string& paperName) {
  const QString name = QString::fromStdString(paperName);
  if (name.startsWith(QLatin1String("custom_")))
    return {};
  // The last part gives width x height and the unit: "210x297mm", "8.5x11in".
  const QString dimensions = name.section(QLatin1Char('_'), -1);
  QPageSize::Unit unit;
  if (dimensions.endsWith(QLatin1String("mm")))
    unit = QPageSize::Millimeter;
  else if (dimensions.endsWith(QLatin1String("in")))
    unit = QPageSize::Inch;
  else
    return {};
  const QStringList sides = dimensions.chopped(2).split(QLatin1Char('x'));
  if (sides.size() != 2)
    return {};
  bool wide = false, high = false;
  const double width = sides[0].toDouble(&wide), height = sides[1].toDouble(&high);
  if (!wide || !high || width <= 0 || height <= 0)
    return {};
  return QPageSize(QSizeF(width, height), unit, QString(), QPageSize::FuzzyMatch);
}

std::string localPaper() {
  switch (QLocale::system().territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
      return "na_letter_8.5x11in";
    default:
      return "iso_a4_210x297mm";
  }
}

}  // namespace rt
