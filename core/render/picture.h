// picture.h -- 8-bit pictures with clipped copy/AND/OR
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pebblon {

// One colour per index, 0xAARRGGBB.
using TPalette = std::array<uint32_t, 256>;

// Index of the first palette entry with exactly this red, green and blue;
// -1 if there is none.
int32_t FindColour(const TPalette& palette, uint8_t red, uint8_t green, uint8_t blue);

// A rectangle of picture pixels: top-left corner and size.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TRect&) const = default;
};

// The three raster steps of the sprite drawing, on palette indices.
enum class TRasterOp { Copy, And, Or };

// A width x height picture of palette indices, rows top to bottom without
// padding. The palette is shared, not copied, between pictures: all the
// game's pictures use one.
class Picture {
 public:
  Picture() = default;
  Picture(int32_t width, int32_t height, std::shared_ptr<const TPalette> palette, uint8_t fill = 0);

  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }
  bool IsEmpty() const { return Width_ <= 0 || Height_ <= 0; }

  // The shared palette; null only for a default-constructed picture.
  const std::shared_ptr<const TPalette>& Palette() const { return Palette_; }

  // Unchecked access; (x, y) must lie inside the picture.
  uint8_t Pixel(int32_t x, int32_t y) const { return Pixels_[Index(x, y)]; }
  void SetPixel(int32_t x, int32_t y, uint8_t value) { Pixels_[Index(x, y)] = value; }
  const uint8_t* Row(int32_t y) const { return Pixels_.data() + Index(0, y); }
  uint8_t* Row(int32_t y) { return Pixels_.data() + Index(0, y); }

  void Fill(uint8_t value);

  // Combines the width x height rectangle of `source` at (sourceLeft,
  // sourceTop) into this picture at (left, top) with `op`. Only pixels
  // inside both pictures take part: the rectangle is clipped at every edge
  // of both, nothing wraps, and a non-positive size does nothing. Any
  // 32-bit coordinates are safe.
  void Blit(int32_t left, int32_t top, int32_t width, int32_t height, const Picture& source,
            int32_t sourceLeft, int32_t sourceTop, TRasterOp op);

  bool operator==(const Picture& other) const {
    return Width_ == other.Width_ && Height_ == other.Height_ && Pixels_ == other.Pixels_;
  }

 private:
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(Width_) + static_cast<size_t>(x);
  }

  int32_t Width_ = 0;
  int32_t Height_ = 0;
  std::vector<uint8_t> Pixels_;
  std::shared_ptr<const TPalette> Palette_;
};

}  // namespace pebblon
