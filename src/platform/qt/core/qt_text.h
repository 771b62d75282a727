#pragma once
// Conversions between the runtime's UTF-8 strings and Qt's. Private to the platform layer.

#include "qt_side.h"

#include <QString>
#include <string>

#include "platform/values.h"

namespace rt {

inline QString qs(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline QString qs(const String& s) {
  return qs(s.str());
}
inline std::string u8(const QString& s) {
  return s.toUtf8().toStdString();
}

}  // namespace rt
