// icon_file_test.cpp -- the .ico writer, and that assets/pebblon.ico is the built-in icon.
#include "bmp_image.h"
#include "game_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace pebblon {
namespace {

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

// A 3 x 2 picture of 3 colours: odd width, so rows pad and the last nibble is empty.
TIndexedImage Small() {
  return {3, 2, {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u}, {0, 1, 2, 2, 1, 0}};
}

TEST(EncodeIcoTest, FourBitPictureWithOpaqueMask) {
  const std::vector<uint8_t> ico = EncodeIco(Small());
  // Directory, entry, info header, 16 colours, 2 rows of 4 bytes, mask 2 rows of 4.
  ASSERT_EQ(ico.size(), 6u + 16 + 40 + 64 + 8 + 8);
  EXPECT_EQ(ico[2], 1);                     // an icon
  EXPECT_EQ(ico[4], 1);                     // one picture
  EXPECT_EQ(ico[6], 3);                     // width
  EXPECT_EQ(ico[7], 2);                     // height
  EXPECT_EQ(ico[8], 16);                    // colours
  EXPECT_EQ(ico[12], 4);                    // bits per pixel
  EXPECT_EQ(Get32(ico, 14), ico.size() - 22);
  EXPECT_EQ(Get32(ico, 18), 22u);
  EXPECT_EQ(Get32(ico, 22 + 8), 4u);        // DIB height: colour rows plus mask rows
  // Palette entry 1 is red, stored blue, green, red, 0.
  const size_t palette = 22 + 40;
  EXPECT_EQ(ico[palette + 4 + 2], 0xFF);
  EXPECT_EQ(ico[palette + 4 + 1], 0x00);
  // Rows bottom-up: the bottom row (2, 1, 0) first, two pixels per byte.
  const size_t pixels = palette + 64;
  EXPECT_EQ(ico[pixels + 0], 0x21);
  EXPECT_EQ(ico[pixels + 1], 0x00);
  EXPECT_EQ(ico[pixels + 4], 0x01);
  EXPECT_EQ(ico[pixels + 5], 0x20);
  for (size_t i = pixels + 8; i < ico.size(); ++i) EXPECT_EQ(ico[i], 0) << "mask byte " << i;
}

TEST(EncodeIcoTest, RefusesWhatItCannotHold) {
  TIndexedImage bad = Small();
  bad.Pixels[0] = 3;  // beyond the palette
  EXPECT_TRUE(EncodeIco(bad).empty());
  TIndexedImage huge{257, 1, {0xFF000000u}, std::vector<uint8_t>(257, 0)};
  EXPECT_TRUE(EncodeIco(huge).empty());
}

TEST(IconFileTest, CheckedInIconIsTheBuiltInIcon) {
  const auto bmp = DecodeBmp(GamePictureFile("icon"));
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->Width, 32);
  EXPECT_LE(bmp->Colours.size(), 16u);
  std::ifstream file(PEBBLON_ICO_FILE, std::ios::binary);
  ASSERT_TRUE(file) << "cannot read " << PEBBLON_ICO_FILE;
  const std::vector<uint8_t> checkedIn{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(checkedIn, EncodeIco(*bmp)) << "run tools/make-assets again";
}

}  // namespace
}  // namespace pebblon
