#include "fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>

#include "platform/qt/core/core.h"

namespace rt::layout {

namespace {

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
