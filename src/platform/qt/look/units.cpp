#include "units.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cmath>

#include "platform/qt/core/core.h"

namespace rt::layout {

namespace {
constexpr double kUnitsPerPixelX = 32.0 / 7.0;
constexpr double kUnitsPerPixelY = 4.0;

// The dialog font is 7 by 16 pixels at 96 dpi; where the desktop sets a larger font dpi that Qt
// does not turn into a scale of its own, the font and so the units grow with it.
double fontDpiScaleX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() / 96.0 : 1.0;
}
double fontDpiScaleY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() / 96.0 : 1.0;
}

const QStringList& latinFaces() {
  static const QStringList faces = {"DejaVu Sans", "Liberation Sans"};
  return faces;
}

bool isEastAsianFace(const QString& face) {
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(face);
  for (QFontDatabase::WritingSystem system :
       {QFontDatabase::SimplifiedChinese, QFontDatabase::TraditionalChinese,
        QFontDatabase::Japanese, QFontDatabase::Korean})
    if (systems.contains(system))
      return true;
  return false;
}

const QStringList& songFaces() {
  static const QStringList faces = {"AR PL UMing CN", "Noto Serif CJK SC", "Noto Sans CJK SC"};
  return faces;
}
}  // namespace

void prepareFonts() {
  const QStringList sans = QStringList{"Liberation Sans", "DejaVu Sans"} + songFaces();
  for (const char* face : {"MS Sans Serif", "Arial", "Helvetica", "Tahoma"})
    QFont::insertSubstitutions(QString::fromUtf8(face), sans);
  for (const char* face : {"宋体", "新宋体", "SimSun", "NSimSun"})
    QFont::insertSubstitutions(QString::fromUtf8(face), songFaces());
  // Menus and titles use the desktop's font; Chinese captions there fall back to the Song face.
  // Under a Chinese, Japanese or Korean desktop language the desktop's font is a face of that
  // script, whose Latin letters are not those of a Latin face (the Song face's are monospaced,
  // and its underscore lies below the line, where the last line of a label cuts it off): Latin
  // text keeps a Latin face in every language.
  QFont font = QGuiApplication::font();
  const QString desktopFace = QFontInfo(font).family();
  QStringList families;
  if (isEastAsianFace(desktopFace))
    families = latinFaces();
  else
    families << desktopFace;
  for (const QString& face : songFaces())
    if (!families.contains(face))
      families << face;
  if (font.families() != families) {
    font.setFamilies(families);
    QGuiApplication::setFont(font);
  }
}

int toPixelsX(Long units) {
  return static_cast<int>(std::lround(units.value() * fontDpiScaleX() / kUnitsPerPixelX));
}
int toPixelsY(Long units) {
  return static_cast<int>(std::lround(units.value() * fontDpiScaleY() / kUnitsPerPixelY));
}
Long toUnitsX(int pixels) {
  return Long(std::lround(pixels * kUnitsPerPixelX / fontDpiScaleX()));
}
Long toUnitsY(int pixels) {
  return Long(std::lround(pixels * kUnitsPerPixelY / fontDpiScaleY()));
}

std::optional<QColor> toColor(Long code, const QPalette& palette) {
  if (code.isNull())
    return std::nullopt;
  const auto value = static_cast<std::uint32_t>(code.value());
  switch (value >> 24) {
    case 0x00:
      return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    case 0x02:
      return palette.color(QPalette::WindowText);
    case 0x04:
      return palette.color(QPalette::Button);
    case 0x10:
      return palette.color(QPalette::Dark);
    case 0x20:
      return std::nullopt;
    case 0x40:
      return palette.color(QPalette::Base);
    default:
      return palette.color(QPalette::Window);
  }
}

void applyColor(QPalette& palette, QPalette::ColorRole role, Long code) {
  if (auto colour = toColor(code, palette))
    palette.setColor(role, *colour);
}

QFont toFont(const String& face, Integer textsize, Integer weight, Integer charset, Integer pitch,
             Integer family) {
  QFont font;
  QStringList families;
  if (!qs(face).isEmpty())
    families << qs(face);  // resolved through the substitutions of prepareFonts
  if (charset == 134)
    families << songFaces();  // GB2312: a simplified-Chinese face as fallback
  if (!families.isEmpty())
    font.setFamilies(families);
  if (!textsize.isNull() && textsize.value() < 0)
    font.setPointSize(-textsize.value());
  if (!textsize.isNull() && textsize.value() > 0)
    font.setPixelSize(textsize.value());
  if (!weight.isNull() && weight.value() > 0)
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(weight.value(), 100, 900)));
  if (pitch == 1)
    font.setFixedPitch(true);
  if (family == 1)
    font.setStyleHint(QFont::Serif);
  if (family == 2)
    font.setStyleHint(QFont::SansSerif);
  if (family == 3)
    font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace rt::layout
