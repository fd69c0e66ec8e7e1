// box_glyphs.h -- a stand-in font for builds and tests without a font engine
#pragma once

#include "glyphs.h"

namespace pebblon {

// Every character (UTF-8 code point) but the space is a solid box: plainly
// not the game's look, but each letter has a known place and size, so
// where a line lands can be checked to the pixel.
class TBoxGlyphs final : public IGlyphs {
 public:
  static constexpr int32_t Advance = 8;   // per character
  static constexpr int32_t Height = 12;   // the line's cell
  static constexpr int32_t BoxLeft = 1;   // a box's columns within its character
  static constexpr int32_t BoxWidth = 6;
  static constexpr int32_t BoxTop = 2;    // its rows within the cell
  static constexpr int32_t BoxHeight = 8;

  void RasteriseLine(const std::string& utf8, TTextLine& line) override;
};

}  // namespace pebblon
