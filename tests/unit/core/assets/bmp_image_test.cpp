// bmp_image_test.cpp -- 8-bit BMP files: the layout written, what is read, what is refused
#include "bmp_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace pebblon {
namespace {

using TBytes = std::vector<uint8_t>;

// Distinct indices in every pixel, all within `colours`.
TIndexedImage Numbered(int32_t width, int32_t height, uint32_t colours) {
  // Builds a valid image that encodes without loss. `colours` must be 1 to 256: the pixel formula
  // divides by it, and its result is stored in a byte.
  TIndexedImage image;
  image.Width = width;
  image.Height = height;
  // Colour 0 is opaque black and colour 1 is 0xFF030507. The top byte is 0xFF throughout because
  // the file stores 0 in its place, so another value could not come back equal from a round trip.
  for (uint32_t i = 0; i < colours; ++i) image.Colours.push_back(0xFF000000u | (i * 0x030507u & 0xFFFFFFu));
  // A 4 x 3 picture of 16 colours starts 3, 10, 1, 8 (17 % 16 = 1), so neighbouring pixels differ
  // and a shifted or swapped row shows up.
  for (int32_t p = 0; p < width * height; ++p) image.Pixels.push_back(static_cast<uint8_t>((p * 7 + 3) % colours));
  return image;
}

// Overwrites four bytes in place, lowest byte first, as BMP header fields are stored. The caller
// must keep at + 3 inside the vector, since nothing here checks it.
void Put32(TBytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const TBytes& b, size_t at) {
  return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

// The layout as the format defines it, byte by byte: a 3 x 2 picture of two
// colours, rows bottom-up, each padded to four bytes.
TEST(EncodeBmp, WritesTheWindowsLayout) {
  TIndexedImage image;
  image.Width = 3;
  image.Height = 2;
  image.Colours = {0xFF102030u, 0xFFFFFF00u};
  image.Pixels = {0, 1, 0,   // top row
                  1, 1, 0};  // bottom row
  // A row of 3 pixels pads to 4 bytes, so the file takes 14 + 40 + 2 * 4 for the colours + 2 * 4
  // for the rows = 70 bytes, and the pixels begin at 62.
  const TBytes expected = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,  // file: size 70, pixels at 62
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,             // 40-byte header, 3 x 2
      1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0,              // one plane, 8 bits, uncompressed, 8 bytes of pixels
      0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  // no resolution, 2 colours, all important
      0x30, 0x20, 0x10, 0, 0x00, 0xFF, 0xFF, 0,        // blue, green, red, 0
      1, 1, 0, 0,                                      // bottom row first, padded
      0, 1, 0, 0,
  };
  // Writer and reader are each held against the literal bytes. A round trip alone would pass if
  // both made the same mistake.
  EXPECT_EQ(EncodeBmp(image), expected);
  EXPECT_EQ(DecodeBmp(expected), image);
}

TEST(EncodeBmp, RoundTripsEverySizeAndPaletteLength) {
  struct TCase {
    int32_t Width, Height;
    uint32_t Colours;
  };
  // Widths 1, 3, 5 and 750 need padding (to 4, 4, 8 and 752 bytes), while 4, 32 and 972 need none.
  for (const TCase c : {TCase{1, 1, 1}, TCase{3, 2, 256}, TCase{4, 4, 16}, TCase{5, 3, 2}, TCase{750, 450, 256},
                        TCase{972, 27, 256}, TCase{32, 32, 16}}) {
    const TIndexedImage image = Numbered(c.Width, c.Height, c.Colours);
    const TBytes bytes = EncodeBmp(image);
    const size_t stride = static_cast<size_t>((c.Width + 3) / 4 * 4);
    // 54 is the 14-byte file header plus the 40-byte info header. The 750 x 450 case gives 54 +
    // 1024 + 752 * 450 = 339478 bytes.
    EXPECT_EQ(bytes.size(), 54 + 4 * c.Colours + stride * static_cast<size_t>(c.Height)) << c.Width << "x" << c.Height;
    std::string error;
    const std::optional<TIndexedImage> back = DecodeBmp(bytes, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, image) << c.Width << "x" << c.Height;
  }
}

TEST(EncodeBmp, RefusesWhatNoBmpCouldHold) {
  // Each case breaks one thing in a valid 4 x 3 picture of 16 colours. Index 16 is the first
  // beyond the valid range 0 to 15, and the 257-colour case leaves the pixel indices valid, so
  // only the count is wrong.
  const std::pair<const char*, std::function<void(TIndexedImage&)>> cases[] = {
      {"no pixels", [](TIndexedImage& i) { i = TIndexedImage(); }},
      {"pixels missing", [](TIndexedImage& i) { i.Pixels.pop_back(); }},
      {"no colours", [](TIndexedImage& i) { i.Colours.clear(); }},
      {"257 colours", [](TIndexedImage& i) { i.Colours.resize(257); }},
      {"index beyond the palette", [](TIndexedImage& i) { i.Pixels[5] = 16; }},
  };
  for (const auto& [name, spoil] : cases) {
    TIndexedImage image = Numbered(4, 3, 16);
    spoil(image);
    // EncodeBmp reports a refusal by returning no bytes; it has no error text to check.
    EXPECT_TRUE(EncodeBmp(image).empty()) << name;
  }
}

// What other writers put in an 8-bit BMP, and the game's files do not.
TEST(DecodeBmp, ReadsTopDownRowsLongerHeadersAndAShortLastRow) {
  // Five pixels pad to a stride of 8, and 200 colours put the pixels at 54 + 800 = 854. The copies
  // below are patched with these numbers.
  const TIndexedImage image = Numbered(5, 3, 200);
  const TBytes plain = EncodeBmp(image);
  const size_t pixelsAt = Get32(plain, 10);

  TBytes topDown = plain;
  // A negative height at offset 22 marks rows stored top first, so the loop below must also
  // reverse the rows, or the picture would read upside down.
  Put32(topDown, 22, static_cast<uint32_t>(-3));
  for (int32_t y = 0; y < 3; ++y)  // rows in reading order
    std::copy_n(plain.begin() + static_cast<std::ptrdiff_t>(pixelsAt + 8 * (2 - y)), 8,
                topDown.begin() + static_cast<std::ptrdiff_t>(pixelsAt + 8 * y));

  TBytes v5 = plain;  // the 124-byte header of later Windows versions
  // The extra 84 bytes go after the 40-byte header and before the palette: 40 + 84 = 124. Both the
  // header size and the pixel offset have to follow, while the fields patched lie before byte 54
  // and do not move.
  v5.insert(v5.begin() + 54, 84, 0);
  Put32(v5, 14, 124);
  Put32(v5, 10, static_cast<uint32_t>(pixelsAt + 84));

  TBytes shortLast = plain;
  shortLast.resize(shortLast.size() - 3);  // the top row's padding left out

  TBytes allColours = plain;  // 0 colours named: as many as 8 bits index
  Put32(allColours, 46, 0);
  // 56 more entries fill the palette from 200 to 256, which moves the pixels on by 224 bytes.
  allColours.insert(allColours.begin() + 54 + 4 * 200, 4 * 56, 0);
  Put32(allColours, 10, static_cast<uint32_t>(pixelsAt + 4 * 56));

  const std::pair<const char*, const TBytes*> cases[] = {
      {"top-down", &topDown}, {"124-byte header", &v5}, {"short last row", &shortLast}};
  for (const auto& [name, bytes] : cases) {
    std::string error;
    const std::optional<TIndexedImage> read = DecodeBmp(*bytes, &error);
    ASSERT_TRUE(read.has_value()) << name << ": " << error;
    EXPECT_EQ(*read, image) << name;
  }
  // Checked apart from the others because the palette read has 256 entries against the image's
  // 200, so the two images cannot compare equal as a whole.
  const std::optional<TIndexedImage> read = DecodeBmp(allColours);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Colours.size(), 256u);
  EXPECT_EQ(read->Pixels, image.Pixels);
}

TEST(DecodeBmp, RefusesAnythingElseWithAReason) {
  const TBytes good = EncodeBmp(Numbered(6, 4, 16));
  ASSERT_TRUE(DecodeBmp(good).has_value());
  // The good file is 54 + 64 + 4 * 8 = 150 bytes. Cutting 9 takes more than the last row's
  // padding, which a reader may forgive. Some values aim at 32-bit arithmetic: INT32_MAX overflows
  // when rounded up to a stride, 0x80000000 has no positive counterpart, and 0xFFFFFFF0 plus 32
  // bytes of pixels wraps round to 16.
  const std::pair<const char*, std::function<void(TBytes&)>> cases[] = {
      {"empty", [](TBytes& b) { b.clear(); }},
      {"not BM", [](TBytes& b) { b[1] = 'A'; }},
      {"cut inside the header", [](TBytes& b) { b.resize(40); }},
      {"OS/2 header", [](TBytes& b) { Put32(b, 14, 12); }},
      {"header longer than the file", [](TBytes& b) { Put32(b, 14, 4000); }},
      {"24 bits", [](TBytes& b) { b[28] = 24; }},
      {"4 bits", [](TBytes& b) { b[28] = 4; }},
      {"two planes", [](TBytes& b) { b[26] = 2; }},
      {"run-length compressed", [](TBytes& b) { Put32(b, 30, 1); }},
      {"257 colours", [](TBytes& b) { Put32(b, 46, 257); }},
      {"width 0", [](TBytes& b) { Put32(b, 18, 0); }},
      {"negative width", [](TBytes& b) { Put32(b, 18, static_cast<uint32_t>(-6)); }},
      {"height 0", [](TBytes& b) { Put32(b, 22, 0); }},
      {"most negative height", [](TBytes& b) { Put32(b, 22, 0x80000000u); }},
      {"huge width", [](TBytes& b) { Put32(b, 18, INT32_MAX); }},
      {"cut inside the palette", [](TBytes& b) { b.resize(54 + 30); }},
      {"cut inside the pixels", [](TBytes& b) { b.resize(b.size() - 9); }},
      {"pixels placed past the end", [](TBytes& b) { Put32(b, 10, 0xFFFFFFF0u); }},
      {"index beyond the palette", [](TBytes& b) { b[b.size() - 3] = 16; }},  // the top row's last pixel
  };
  for (const auto& [name, spoil] : cases) {
    TBytes bytes = good;
    spoil(bytes);
    std::string error;
    EXPECT_FALSE(DecodeBmp(bytes, &error).has_value()) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

}  // namespace
}  // namespace pebblon
