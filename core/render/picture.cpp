// picture.cpp -- 8-bit pictures with clipped copy/AND/OR
#include "picture.h"

#include <algorithm>
#include <cstring>

namespace pebblon {

int32_t FindColour(const TPalette& palette, uint8_t red, uint8_t green, uint8_t blue) {
  const uint32_t wanted = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
  for (int32_t i = 0; i < 256; ++i) {
    if ((palette[static_cast<size_t>(i)] & 0xFFFFFFu) == wanted) return i;
  }
  return -1;
}

Picture::Picture(int32_t width, int32_t height, std::shared_ptr<const TPalette> palette, uint8_t fill)
    : Width_(std::max(width, 0)),
      Height_(std::max(height, 0)),
      Pixels_(static_cast<size_t>(Width_) * static_cast<size_t>(Height_), fill),
      Palette_(std::move(palette)) {}

void Picture::Fill(uint8_t value) { std::fill(Pixels_.begin(), Pixels_.end(), value); }

void Picture::Blit(int32_t left, int32_t top, int32_t width, int32_t height, const Picture& source,
                   int32_t sourceLeft, int32_t sourceTop, TRasterOp op) {
  // 64-bit so that far-off coordinates plus sizes cannot overflow.
  int64_t dx = left, dy = top, sx = sourceLeft, sy = sourceTop;
  int64_t w = width, h = height;
  // Clip the left/top edges of both pictures, moving both corners together.
  const int64_t cutX = std::max({int64_t{0}, -dx, -sx});
  const int64_t cutY = std::max({int64_t{0}, -dy, -sy});
  dx += cutX; sx += cutX; w -= cutX;
  dy += cutY; sy += cutY; h -= cutY;
  // Then the right/bottom edges.
  w = std::min({w, int64_t{Width_} - dx, int64_t{source.Width_} - sx});
  h = std::min({h, int64_t{Height_} - dy, int64_t{source.Height_} - sy});
  if (w <= 0 || h <= 0) return;

  const auto n = static_cast<size_t>(w);
  // Within one picture, walk rows bottom-up when moving down and pixels
  // right to left when moving right, so no source pixel is overwritten
  // before it is read.
  const bool self = &source == this;
  const bool upward = self && dy > sy;
  const bool leftward = self && dx > sx;
  for (int64_t i = 0; i < h; ++i) {
    const int64_t row = upward ? h - 1 - i : i;
    const uint8_t* s = source.Row(static_cast<int32_t>(sy + row)) + sx;
    uint8_t* d = Row(static_cast<int32_t>(dy + row)) + dx;
    if (op == TRasterOp::Copy) {
      std::memmove(d, s, n);
    } else if (leftward) {
      for (size_t k = n; k-- > 0;) d[k] = static_cast<uint8_t>(op == TRasterOp::And ? (d[k] & s[k]) : (d[k] | s[k]));
    } else if (op == TRasterOp::And) {
      for (size_t k = 0; k < n; ++k) d[k] = static_cast<uint8_t>(d[k] & s[k]);
    } else {
      for (size_t k = 0; k < n; ++k) d[k] = static_cast<uint8_t>(d[k] | s[k]);
    }
  }
}

}  // namespace pebblon
