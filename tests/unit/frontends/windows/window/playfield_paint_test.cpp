// playfield_paint_test.cpp -- the playfield's DIB header and its stretched painting.
#include "gdi_canvas.h"
#include "playfield_paint.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace pebblon {
namespace {

// Checks how a palette picture becomes a DIB and reaches the screen, by painting it on a memory
// canvas and reading the pixels back. Pattern makes a small picture with a different index in
// every pixel, TestPalette gives every index its own colour, and Shown turns an index into the
// colour the canvas should report. The ShownArea cases need no canvas: they check only the
// arithmetic that maps a changed rectangle to the window.
std::shared_ptr<const TPalette> TestPalette() {
  auto palette = std::make_shared<TPalette>();
  // Red equals the index, so no two entries are alike. Index 10 gives red 10, green 245, blue 70.
  for (uint32_t i = 0; i < 256; ++i) (*palette)[i] = 0xFF000000u | (i << 16) | ((255 - i) << 8) | (i * 7 % 256);
  return palette;
}

// Palette entries hold red in bits 16 to 23, a COLORREF holds it in the low byte, so the channels
// are taken apart and put together again.
COLORREF Shown(const TPalette& palette, uint8_t index) {
  const uint32_t c = palette[index];
  return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// 5 x 3: an odd width, so the DIB's rows need padding.
Picture Pattern() {
  Picture picture(5, 3, TestPalette());
  // Rows hold 1 to 5, 11 to 15 and 21 to 25: the tens tell the row, the units the column plus one.
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) picture.SetPixel(x, y, static_cast<uint8_t>(10 * y + x + 1));
  return picture;
}

TEST(PlayfieldPaintTest, DibHeaderIsTopDownEightBitWithThePalette) {
  const Picture picture = Pattern();
  TDibInfo info;
  FillDibInfo(picture, info);
  EXPECT_EQ(info.Header.biWidth, 5);
  // A negative height marks the rows as stored from the top down; a positive one would show the
  // picture upside down.
  EXPECT_EQ(info.Header.biHeight, -3);
  EXPECT_EQ(info.Header.biBitCount, 8);
  EXPECT_EQ(info.Header.biCompression, static_cast<DWORD>(BI_RGB));
  // DIB rows are padded to a multiple of four bytes, so 5 pixels take 8.
  EXPECT_EQ(info.Header.biSizeImage, 8u * 3u);
  EXPECT_EQ(info.Header.biClrUsed, 256u);
  // Entry 200 is red 200, green 55, blue 120: three different values, so swapped channels show up.
  const uint32_t c = (*picture.Palette())[200];
  EXPECT_EQ(info.Colours[200].rgbRed, (c >> 16) & 0xFF);
  EXPECT_EQ(info.Colours[200].rgbGreen, (c >> 8) & 0xFF);
  EXPECT_EQ(info.Colours[200].rgbBlue, c & 0xFF);
  EXPECT_EQ(DibStride(750), 752);
  EXPECT_EQ(DibStride(752), 752);
}

struct TScaleCase {
  int Width;
  int Height;
};

class PlayfieldStretchTest : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(PlayfieldStretchTest, NearestNeighbourThroughThePalette) {
  const Picture picture = Pattern();
  const TScaleCase c = GetParam();
  // Two spare pixels on each side keep the fill colour and reveal painting outside the area.
  TGdiCanvas canvas(c.Width + 4, c.Height + 4);
  TPlayfieldPainter painter;
  const RECT area{2, 2, 2 + c.Width, 2 + c.Height};
  painter.Paint(canvas.Handle(), area, picture);
  const TPalette& palette = *picture.Palette();
  for (int y = 0; y < c.Height; ++y) {
    for (int x = 0; x < c.Width; ++x) {
      // Every shown pixel is one of the picture's, in its row and column
      // band: never a blend, never a neighbour from another band.
      const int sx = x * 5 / c.Width;
      const int sy = y * 3 / c.Height;
      const COLORREF got = canvas.At(2 + x, 2 + y);
      bool found = false;
      // A source pixel one step away also passes, which leaves room for rounding at band edges. At
      // width 17, x = 10 gives sx = 2, so columns 1 to 3 are accepted.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int px = sx + dx, py = sy + dy;
          if (px >= 0 && px < 5 && py >= 0 && py < 3) found = found || got == Shown(palette, picture.Pixel(px, py));
        }
      ASSERT_TRUE(found) << "at " << x << "," << y;
    }
  }
  // Outside the area nothing is painted.
  EXPECT_EQ(canvas.At(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(canvas.At(c.Width + 3, c.Height + 3), RGB(1, 2, 3));
}

// Same size, exact doubling, uneven enlargement, and a shrink that has to drop rows and columns.
INSTANTIATE_TEST_SUITE_P(Sizes, PlayfieldStretchTest,
                         ::testing::Values(TScaleCase{5, 3}, TScaleCase{10, 6}, TScaleCase{17, 4},
                                           TScaleCase{3, 2}));

// No neighbour is accepted here, unlike in the stretched cases.
TEST(PlayfieldPaintTest, OneToOneShowsEveryPixelExactly) {
  const Picture picture = Pattern();
  TGdiCanvas canvas(5, 3);
  TPlayfieldPainter painter;
  painter.Paint(canvas.Handle(), RECT{0, 0, 5, 3}, picture);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(canvas.At(x, y), Shown(*picture.Palette(), picture.Pixel(x, y))) << x << "," << y;
}

// Changed is left, top, width and height, while the two RECTs hold edges: {100, 50, 27, 27} ends
// at 127, 77.
struct TShownCase {
  TRect Changed;
  RECT Area;
  RECT Expected;
};

class ShownAreaTest : public ::testing::TestWithParam<TShownCase> {};

TEST_P(ShownAreaTest, CoversTheScaledRectangleWithAPixelToSpare) {
  const TShownCase c = GetParam();
  // 750 by 450 is the picture's size. At twice the size, left is 100 * 2 - 1 = 199 and right is
  // 127 * 2 + 1 = 255.
  const RECT got = TPlayfieldPainter::ShownArea(c.Changed, 750, 450, c.Area);
  EXPECT_EQ(got.left, c.Expected.left);
  EXPECT_EQ(got.top, c.Expected.top);
  EXPECT_EQ(got.right, c.Expected.right);
  EXPECT_EQ(got.bottom, c.Expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownAreaTest,
    ::testing::Values(
        // One to one.
        TShownCase{{100, 50, 27, 27}, {0, 0, 750, 450}, {99, 49, 128, 78}},
        // Twice the size.
        TShownCase{{100, 50, 27, 27}, {0, 0, 1500, 900}, {199, 99, 255, 155}},
        // Clipped at the area's edges.
        TShownCase{{0, 0, 3, 3}, {0, 0, 750, 450}, {0, 0, 4, 4}},
        TShownCase{{740, 440, 10, 10}, {0, 0, 750, 450}, {739, 439, 750, 450}},
        // Shrunk to a third: 1/3 pixels round outwards.
        TShownCase{{1, 1, 1, 1}, {0, 0, 250, 150}, {0, 0, 2, 2}},
        // No area: nothing.
        TShownCase{{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}));

}  // namespace
}  // namespace pebblon
