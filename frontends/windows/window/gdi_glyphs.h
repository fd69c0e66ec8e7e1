// gdi_glyphs.h -- the playfield's banner letters drawn by GDI.
#pragma once

#include "glyphs.h"

#include <windows.h>

#include <cstdint>

namespace pebblon {

// IGlyphs through GDI: the line is drawn white on black into a 32-bit DIB
// section, without anti-aliasing, in the playfield font (or what the
// system's font mapper puts in its place where the face is not
// installed), and its red channel is the coverage.
class TGdiGlyphs final : public IGlyphs {
 public:
  TGdiGlyphs();
  ~TGdiGlyphs() override;
  TGdiGlyphs(const TGdiGlyphs&) = delete;
  TGdiGlyphs& operator=(const TGdiGlyphs&) = delete;

  void RasteriseLine(const std::string& utf8, TTextLine& line) override;

 private:
  // A canvas of at least this size, kept while lines fit it.
  bool Reserve(int32_t width, int32_t height);

  HDC Dc = nullptr;
  HFONT Font = nullptr;
  HGDIOBJ OriginalFont = nullptr;
  HBITMAP Canvas = nullptr;
  HGDIOBJ OriginalBitmap = nullptr;
  uint32_t* Pixels = nullptr;  // the canvas' rows, top-down
  int32_t CanvasWidth = 0;
  int32_t CanvasHeight = 0;
};

}  // namespace pebblon
