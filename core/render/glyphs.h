// glyphs.h -- the letters of the playfield's text, from the front end's font.
//
// The playfield renderer decides where a banner line goes and in which
// colour; the shapes of its letters come from a font rasteriser that only
// the front end has. The renderer calls RasteriseLine on the game's thread,
// from ShowCenteredText, once for each non-empty line, with the line as the
// engine wrote it. All sizes are in playfield pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pebblon {

// The playfield's text font: "Times New Roman" (or what the system puts in
// its place), regular, with a 27-pixel em as 20 points show at 96 dpi; the
// front ends draw it without anti-aliasing, so the letters have the same
// hard pixels at every window size.
inline constexpr const char* PlayfieldFontFace = "Times New Roman";
inline constexpr int32_t PlayfieldFontPixels = 27;

// One line of text as the font draws it, without colour: a coverage mask
// over the line's cell. The cell is Height rows tall, its top at the font's
// ascent above the baseline; the pen starts at column 0 of the cell.
struct TTextLine {
  // How far the pen moves over the whole line: the renderer centres this
  // width, not the ink, so a line sits as the font spaces it.
  int32_t Advance = 0;
  // The line height: line 1 ends and line 2 starts at the field's middle
  // row. Ink above or below the cell is not part of the mask. 0 = nothing
  // to draw (no font, or a line the font cannot draw).
  int32_t Height = 0;
  // Column 0 of the mask lies MaskLeft pixels right of the pen's start
  // (negative where a glyph reaches left of it); the mask is MaskWidth
  // columns wide, so ink beyond the advance is kept.
  int32_t MaskLeft = 0;
  int32_t MaskWidth = 0;
  // MaskWidth x Height bytes, rows top to bottom, 0 (empty) to 255 (fully
  // covered). The renderer inks the pixels of 128 and above: the text has
  // hard edges in one palette colour whatever the rasteriser gives.
  std::vector<uint8_t> Coverage;
};

class IGlyphs {
 public:
  virtual ~IGlyphs() = default;

  // Fills `line` with `utf8` rasterised in the playfield's text font,
  // reusing line.Coverage's storage. Called only for non-empty text. A
  // source that cannot draw the text sets Height (or MaskWidth) to 0.
  virtual void RasteriseLine(const std::string& utf8, TTextLine& line) = 0;
};

}  // namespace pebblon
