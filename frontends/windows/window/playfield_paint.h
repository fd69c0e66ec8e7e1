// playfield_paint.h -- iBackGround: the 8-bit playfield picture shown stretched with StretchDIBits.
#pragma once

#include "picture.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace pebblon {

// A BITMAPINFO with room for the 256-colour table.
struct TDibInfo {
  BITMAPINFOHEADER Header;
  RGBQUAD Colours[256];
};

// The header of an 8-bit top-down DIB of the picture's size with its
// palette as the colour table (a picture without one shows black).
void FillDibInfo(const Picture& picture, TDibInfo& info);

// Bytes per row of an 8-bit DIB: rows start on 4-byte boundaries.
inline int32_t DibStride(int32_t width) { return (width + 3) / 4 * 4; }

// Paints the picture scaled to an area of a window, nearest neighbour:
// rows and columns are repeated or dropped, never blended.
class TPlayfieldPainter {
 public:
  // Paints all of the picture stretched over `area` of dc (GDI clips it to
  // what needs painting).
  void Paint(HDC dc, const RECT& area, const Picture& picture);

  // The pixels of `area` that show the picture rectangle `changed`, with a
  // pixel to spare on each side for the scaler's rounding.
  static RECT ShownArea(const TRect& changed, int32_t pictureWidth, int32_t pictureHeight, const RECT& area);

 private:
  TDibInfo Info{};
  std::vector<uint8_t> Rows;  // the picture with its rows padded as DIBs want them
};

}  // namespace pebblon
