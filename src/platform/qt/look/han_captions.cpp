#include "han_captions.h"

#include <QFont>
#include <QPainter>
#include <QString>

namespace rt {

bool hasHanCharacters(const QString& text) {
  for (auto it = text.cbegin(); it != text.cend(); ++it) {
    char32_t code = it->unicode();
    if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
      code = QChar::surrogateToUcs4(*it, *(it + 1));
      ++it;
    }
    if (QChar::script(code) == QChar::Script_Han)
      return true;
  }
  return false;
}

HanCaptionFont::HanCaptionFont(QPainter* painter, const QString& caption) {
  if (!painter || !hasHanCharacters(caption))
    return;
  painter->save();
  saved_ = painter;
  QFont font = painter->font();
  font.setHintingPreference(QFont::PreferFullHinting);
  painter->setFont(font);
}

HanCaptionFont::~HanCaptionFont() {
  if (saved_)
    saved_->restore();
}

}  // namespace rt
