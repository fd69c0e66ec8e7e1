// box_glyphs.cpp -- a stand-in font for builds and tests without a font engine
#include "box_glyphs.h"

#include <algorithm>

namespace pebblon {

void TBoxGlyphs::RasteriseLine(const std::string& utf8, TTextLine& line) {
  // One character per byte that starts a code point (continuation bytes
  // are 10xxxxxx).
  std::string characters;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) characters.push_back(c);
  }
  const auto count = static_cast<int32_t>(characters.size());
  line.Advance = count * Advance;
  line.Height = Height;
  line.MaskLeft = 0;
  line.MaskWidth = line.Advance;
  line.Coverage.assign(static_cast<size_t>(line.MaskWidth) * Height, 0);
  for (int32_t k = 0; k < count; ++k) {
    if (characters[static_cast<size_t>(k)] == ' ') continue;
    for (int32_t y = BoxTop; y < BoxTop + BoxHeight; ++y) {
      uint8_t* row = line.Coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(line.MaskWidth);
      std::fill_n(row + k * Advance + BoxLeft, BoxWidth, uint8_t{255});
    }
  }
}

}  // namespace pebblon
