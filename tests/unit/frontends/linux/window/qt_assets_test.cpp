// qt_assets_test.cpp -- the built-in pictures in Qt's types
#include "qt_assets.h"

#include "game_pictures.h"

#include <gtest/gtest.h>

#include <QPixmap>

namespace pebblon {
namespace {

// Converts a small picture to a Qt image and back, and compares the program icon pixel by pixel
// with the picture it was made from.
TEST(PictureConversion, RoundTripsThroughAnIndexedImage) {
  auto palette = std::make_shared<TPalette>();
  for (uint32_t i = 0; i < 256; ++i) palette->at(i) = 0xFF000000u | (i * 0x010101u);
  Picture p(5, 3, palette);  // odd width: the image's rows are padded
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) p.SetPixel(x, y, static_cast<uint8_t>(40 * y + x));
  const QImage image = ImageFromPicture(p);
  // The last pixel holds 40 * 2 + 4 = 84; reading rows without their padding would find another
  // value here.
  EXPECT_EQ(image.pixelIndex(4, 2), 84);
  EXPECT_TRUE(PictureFromImage(image, palette) == p);
  // An RGB32 image carries no palette indices, so the conversion yields an empty picture.
  EXPECT_TRUE(PictureFromImage(image.convertToFormat(QImage::Format_RGB32), palette).IsEmpty());
}

TEST(ProgramIcon, ShowsTheIconsColours) {
  std::string error;
  const std::optional<TGamePictures> pictures = LoadGamePictures(&error);
  ASSERT_TRUE(pictures.has_value()) << error;
  const QIcon icon = ProgramIcon(pictures->Icon);
  ASSERT_FALSE(icon.isNull());
  // In RGB32 pixel() reports alpha as 0xFF, so the comparison below also needs opaque palette
  // entries.
  const QImage shown = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(32, 32));
  int32_t differing = 0;
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x)
      differing += shown.pixel(x, y) != (*pictures->Icon.Palette())[pictures->Icon.Pixel(x, y)];
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace pebblon
