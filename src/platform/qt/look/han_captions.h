#pragma once
// Captions with Chinese characters in menus and the menu bar. Their Song face has thin strokes
// that, smoothed across pixel edges at menu sizes, come out grey: the darkest pixel of "主演"
// stays about a quarter of the way to white, and beside "File" and "Edit" the title reads as
// disabled. Drawn with the font's full hinting the strokes sit on whole pixels and come out as
// dark as the Latin titles, in the same face. Private to the platform layer.

#include "platform/qt/core/qt_side.h"

class QPainter;
class QString;

namespace rt {

bool hasHanCharacters(const QString& text);

// For as long as it lives: the painter's font with full hinting when the caption has Chinese
// characters, as it was otherwise.
class HanCaptionFont {
 public:
  HanCaptionFont(QPainter* painter, const QString& caption);
  ~HanCaptionFont();
  HanCaptionFont(const HanCaptionFont&) = delete;
  HanCaptionFont& operator=(const HanCaptionFont&) = delete;

 private:
  QPainter* saved_ = nullptr;
};

}  // namespace rt
