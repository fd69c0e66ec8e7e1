// qt_glyphs.h -- the playfield's banner letters drawn by Qt's font engine
#pragma once

#include "glyphs.h"

#include <QFont>
#include <QImage>

#include <optional>

namespace pebblon {

// The game's text font: "Times New Roman" (or what the system substitutes
// for it) with a 27-pixel em, as 20 points show at 96 dpi, without
// anti-aliasing and fully hinted, so the letters have the same hard pixels
// at every window size.
QFont PlayfieldFont();

// IGlyphs through QPainter on an 8-bit alpha image. Needs a QGuiApplication
// from the first line on (the font is made then, not at construction).
class TQtGlyphs final : public IGlyphs {
 public:
  void RasteriseLine(const std::string& utf8, TTextLine& line) override;

 private:
  std::optional<QFont> Font;
  QImage Mask;  // reused while lines keep their width
};

}  // namespace pebblon
