#pragma once
// Stock toolbar pictures ("Open!", "Exit!", ...) as icons: the desktop theme's icon where it has
// one, otherwise the style's own. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

#include <QIcon>
#include <QStyle>
#include <string>

namespace rt {

QIcon stockIcon(const std::string& name, const QStyle* style);

}  // namespace rt
