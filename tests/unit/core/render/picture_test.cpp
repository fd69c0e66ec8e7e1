// picture_test.cpp -- clipped copy/AND/OR between 8-bit pictures
#include "picture.h"

#include <gtest/gtest.h>

#include <climits>

namespace pebblon {
namespace {

// Compares clipped copy, AND and OR transfers between 8-bit pictures with a slow model that
// handles one pixel at a time. Pattern fills both pictures, Reference works out the result, and
// Blit must then give an equal picture. Reference has to run before Blit, because Blit changes the
// destination in place. Two more tests pin down clipping with hand-worked values and a transfer
// within one picture, and the last covers colour lookup in a palette.
auto SomePalette() { return std::make_shared<const TPalette>(); }

// Distinct, mixed bits in every pixel so AND and OR both show.
Picture Pattern(int32_t width, int32_t height, uint8_t salt) {
  // The sum is cut to eight bits, so values wrap: with salt 11, pixel (6, 5) is 222 + 505 + 11 =
  // 738, stored as 226.
  Picture p(width, height, SomePalette());
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) p.SetPixel(x, y, static_cast<uint8_t>(x * 37 + y * 101 + salt));
  }
  return p;
}

// Pixel by pixel, from a snapshot of the source: the plain meaning of a
// clipped rectangle transfer.
Picture Reference(Picture dest, int64_t left, int64_t top, int64_t width, int64_t height, const Picture& source,
                  int64_t sourceLeft, int64_t sourceTop, TRasterOp op) {
  const Picture src = source;
  // dest is a by-value copy, so the caller's picture stays as it was and the same picture may be
  // passed as source too.
  for (int64_t y = 0; y < dest.Height(); ++y) {
    for (int64_t x = 0; x < dest.Width(); ++x) {
      // 64-bit arithmetic keeps the extreme cases exact: with top at INT32_MIN, y - top is at
      // least 2147483648, which 32 bits cannot hold.
      const int64_t i = x - left, j = y - top;
      // A zero or negative width or height needs no case of its own, since every i from 0 up is
      // already >= width.
      if (i < 0 || j < 0 || i >= width || j >= height) continue;
      const int64_t sx = sourceLeft + i, sy = sourceTop + j;
      if (sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) continue;
      const uint8_t s = src.Pixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
      const uint8_t d = dest.Pixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
      dest.SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y),
                    op == TRasterOp::Copy ? s : op == TRasterOp::And ? (d & s) : (d | s));
    }
  }
  return dest;
}

struct TBlitCase {
  const char* Name;
  int32_t Left, Top, Width, Height, SourceLeft, SourceTop;
};

// The destination is 12 x 8 and the source 7 x 6. Reading 8 x 8 from source (4, 3), for example,
// leaves only columns 4..6 and rows 3..5, so 3 x 3 pixels land.
const TBlitCase BlitCases[] = {
    {"inside", 3, 2, 5, 4, 1, 1},
    {"past the left and top edges", -3, -2, 6, 5, 0, 0},
    {"past the right and bottom edges", 9, 6, 6, 5, 0, 0},
    {"larger than the destination", -4, -4, 40, 40, 0, 0},
    {"source rectangle starting left of the source", 2, 2, 6, 6, -3, -2},
    {"source rectangle past the source's far edges", 0, 0, 8, 8, 4, 3},
    {"entirely left of the destination", -20, 1, 5, 5, 0, 0},
    {"entirely below the destination", 1, 8, 5, 5, 0, 0},
    {"zero width", 2, 2, 0, 5, 0, 0},
    {"negative size", 2, 2, -5, -5, 0, 0},
    {"extreme coordinates", INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 0},
    {"extreme size from a negative corner", -5, -5, INT32_MAX, INT32_MAX, 0, 0},
};

TEST(PictureBlit, MatchesPixelByPixelTransferForEveryOp) {
  const Picture source = Pattern(7, 6, 11);
  for (const TBlitCase& c : BlitCases) {
    for (TRasterOp op : {TRasterOp::Copy, TRasterOp::And, TRasterOp::Or}) {
      Picture dest = Pattern(12, 8, 200);
      const Picture expected =
          Reference(dest, c.Left, c.Top, c.Width, c.Height, source, c.SourceLeft, c.SourceTop, op);
      dest.Blit(c.Left, c.Top, c.Width, c.Height, source, c.SourceLeft, c.SourceTop, op);
      EXPECT_TRUE(dest == expected) << c.Name << ", op " << static_cast<int>(op);
    }
  }
}

TEST(PictureBlit, ClippedCornerTakesTheMatchingSourcePixels) {
  // A 3 x 3 source put at (-1, -1): only its lower-right 2 x 2 lands, at (0, 0).
  Picture source(3, 3, SomePalette());
  // The tens digit is the row and the units digit the column plus one, so 23 can only come from
  // (2, 2).
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) source.SetPixel(x, y, static_cast<uint8_t>(10 * y + x + 1));
  Picture dest(4, 4, SomePalette(), 0);
  dest.Blit(-1, -1, 3, 3, source, 0, 0, TRasterOp::Copy);
  EXPECT_EQ(dest.Pixel(0, 0), 12);
  EXPECT_EQ(dest.Pixel(1, 0), 13);
  EXPECT_EQ(dest.Pixel(0, 1), 22);
  EXPECT_EQ(dest.Pixel(1, 1), 23);
  EXPECT_EQ(dest.Pixel(2, 0), 0);
  EXPECT_EQ(dest.Pixel(0, 2), 0);
}

TEST(PictureBlit, OverlappingBlitWithinOnePictureReadsTheOriginal) {
  for (TRasterOp op : {TRasterOp::Copy, TRasterOp::And, TRasterOp::Or}) {
    // The shifts point both ways because a transfer in one fixed order fails only for some: top to
    // bottom with a shift of 2 down overwrites rows 4..6 before they are read.
    for (const auto& [dx, dy] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{1, 1}, std::pair{-1, -2}}) {
      Picture p = Pattern(10, 10, 3);
      const Picture expected = Reference(p, 2 + dx, 2 + dy, 5, 5, p, 2, 2, op);
      p.Blit(2 + dx, 2 + dy, 5, 5, p, 2, 2, op);
      EXPECT_TRUE(p == expected) << static_cast<int>(op) << ": " << dx << "," << dy;
    }
  }
}

TEST(Picture, FindColourLooksAtRedGreenBlueOnly) {
  TPalette palette{};
  palette[0] = 0xFF000000u;
  palette[7] = 0xFFFFFF00u;
  // The same yellow as entry 7 with a different top byte; the lookup must ignore that byte and
  // return the lower index.
  palette[9] = 0x00FFFF00u;
  EXPECT_EQ(FindColour(palette, 255, 255, 0), 7);
  EXPECT_EQ(FindColour(palette, 0, 0, 0), 0);
  EXPECT_EQ(FindColour(palette, 1, 2, 3), -1);
}

}  // namespace
}  // namespace pebblon
