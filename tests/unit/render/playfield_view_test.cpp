// playfield_view_test.cpp -- nearest-neighbour stretch of the playfield picture
#include "playfield_view.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include <set>

namespace pebblon {
namespace {

// Pixel (x, y) of a w x h picture has index y * w + x + 1 and the palette
// spells the index in the red and green channels, so each shown pixel says
// which source pixel it came from.
Picture Numbered(int32_t width, int32_t height) {
  auto palette = std::make_shared<TPalette>();
  for (uint32_t i = 0; i < 256; ++i) palette->at(i) = 0xFF000000u | (i << 16) | ((255 - i) << 8) | 0x40u;
  Picture p(width, height, palette);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) p.SetPixel(x, y, static_cast<uint8_t>(y * width + x + 1));
  return p;
}

struct TSource {
  int32_t X, Y;
};

// Which source pixel a shown pixel is; fails on any blended colour.
TSource SourceOf(const QImage& image, int32_t x, int32_t y, int32_t sourceWidth) {
  const QRgb c = image.pixel(x, y);
  EXPECT_EQ(qGreen(c), 255 - qRed(c)) << "blended at " << x << "," << y;
  EXPECT_EQ(qBlue(c), 0x40) << "blended at " << x << "," << y;
  const int32_t index = qRed(c) - 1;
  return {index % sourceWidth, index / sourceWidth};
}

TEST(ScalePicture, RepeatsOrDropsRowsAndColumnsIndependently) {
  struct TCase {
    int32_t Width, Height;
  };
  const Picture picture = Numbered(7, 5);
  for (const TCase c : {TCase{7, 5}, TCase{14, 15}, TCase{23, 7}, TCase{4, 13}, TCase{3, 2}, TCase{1, 1}}) {
    QImage shown;
    ScalePicture(picture, c.Width, c.Height, shown);
    ASSERT_EQ(shown.size(), QSize(c.Width, c.Height));
    std::set<int32_t> columns, rows;
    for (int32_t y = 0; y < c.Height; ++y) {
      for (int32_t x = 0; x < c.Width; ++x) {
        const TSource s = SourceOf(shown, x, y, 7);
        const TSource left = SourceOf(shown, x, 0, 7);
        const TSource top = SourceOf(shown, 0, y, 7);
        // The source column depends on x only, the row on y only.
        EXPECT_EQ(s.X, left.X);
        EXPECT_EQ(s.Y, top.Y);
        if (x > 0) {
          EXPECT_GE(s.X, SourceOf(shown, x - 1, y, 7).X);
        }
        if (y > 0) {
          EXPECT_GE(s.Y, SourceOf(shown, x, y - 1, 7).Y);
        }
        columns.insert(s.X);
        rows.insert(s.Y);
      }
    }
    // Enlarging keeps every column and row; shrinking keeps as many as fit.
    EXPECT_EQ(columns.size(), static_cast<size_t>(std::min(c.Width, 7))) << c.Width << "x" << c.Height;
    EXPECT_EQ(rows.size(), static_cast<size_t>(std::min(c.Height, 5))) << c.Width << "x" << c.Height;
  }
}

TEST(ScalePicture, DoublingRepeatsEachPixelTwiceEachWay) {
  const Picture picture = Numbered(3, 2);
  QImage shown;
  ScalePicture(picture, 6, 4, shown);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const TSource s = SourceOf(shown, x, y, 3);
      EXPECT_EQ(s.X, x / 2);
      EXPECT_EQ(s.Y, y / 2);
    }
}

// A size whose image cannot be allocated (a stored window size of 2^31 - 1
// once crashed the first paint) is refused, and nothing is written.
TEST(ScalePicture, RefusesASizeItCannotAllocate) {
  const Picture picture = Numbered(3, 2);
  QImage shown;
  EXPECT_FALSE(ScalePicture(picture, 2147483647, 2, shown));
  EXPECT_TRUE(shown.isNull());
  // The next ordinary size works again.
  EXPECT_TRUE(ScalePicture(picture, 6, 4, shown));
  EXPECT_EQ(SourceOf(shown, 5, 3, 3).X, 2);
}

TEST(PlayfieldView, PaintsThePictureStretchedOverTheWidget) {
  const Picture picture = Numbered(5, 3);
  TPlayfieldView view(&picture);
  EXPECT_EQ(view.sizeHint(), QSize(5, 3));
  view.resize(15, 6);
  const QImage shown = view.grab().toImage();
  ASSERT_EQ(shown.size(), QSize(15, 6));
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 15; ++x) {
      const TSource s = SourceOf(shown, x, y, 5);
      EXPECT_EQ(s.X, x / 3);
      EXPECT_EQ(s.Y, y / 2);
    }
}

}  // namespace
}  // namespace pebblon
