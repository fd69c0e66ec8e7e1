// game_pictures_test.cpp -- the built-in pictures: sizes, frames, palette, masks
#include "game_pictures.h"

#include "bmp_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace pebblon {
namespace {

// Loads the built-in pictures once for the suite and lets the fixture's tests read them from
// shared static state. A failed load leaves Loaded empty and its reason in LoadError, so each of
// these tests asserts Loaded before it goes on to Strip, which dereferences without a check. Some
// tests also decode the embedded files afresh, to see palettes as stored rather than as loaded.
// The loader's refusals are tested outside the fixture, on copies of the files that are spoiled
// one at a time.
class GamePicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    Loaded = LoadGamePictures(&error);
    LoadError = error;
  }
  // The enum value is the index into Strips, and Loaded must hold a value.
  static const Picture& Strip(TStrip s) { return Loaded->Strips[static_cast<size_t>(s)]; }

  static inline std::optional<TGamePictures> Loaded;
  static inline std::string LoadError;
};

// Nineteen is the playfield plus the 18 strips in the table; the icon has a test of its own.
TEST_F(GamePicturesTest, AllNineteenLoadWithTheirSizes) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  EXPECT_EQ(Loaded->Playfield.Width(), 750);
  EXPECT_EQ(Loaded->Playfield.Height(), 450);
  struct TSize {
    TStrip Strip;
    int32_t Width, Height;
  };
  // The sizes as the game's table states them, independent of StripShapes.
  const TSize sizes[] = {
      {TStrip::iship, 972, 27},          {TStrip::ishield, 972, 27},        {TStrip::ishipmask, 972, 27},
      {TStrip::ishipfire, 972, 27},      {TStrip::ishieldfire, 972, 27},    {TStrip::ishipfiremask, 972, 27},
      {TStrip::irockbig, 696, 29},       {TStrip::irockbigmask, 696, 29},   {TStrip::irockmedium, 504, 21},
      {TStrip::irockmediummask, 504, 21}, {TStrip::irocksmall, 312, 13},    {TStrip::irocksmallmask, 312, 13},
      {TStrip::igrock, 312, 13},         {TStrip::imissile, 3, 3},          {TStrip::icrash1, 486, 27},
      {TStrip::icrashmask1, 486, 27},    {TStrip::icrash2, 486, 27},        {TStrip::icrashmask2, 486, 27},
  };
  for (const TSize& s : sizes) {
    EXPECT_EQ(Strip(s.Strip).Width(), s.Width) << StripName(s.Strip);
    EXPECT_EQ(Strip(s.Strip).Height(), s.Height) << StripName(s.Strip);
    const TStripShape shape = ShapeOf(s.Strip);
    // Ties the shape table to the real width: a 972-pixel strip with 27-pixel frames must declare
    // 36 of them. A wrong count would make frame offsets run past the strip or miss its end.
    EXPECT_EQ(shape.FrameSize * shape.Frames, s.Width) << StripName(s.Strip);
  }
}

// The picture file of that name as the program reads it.
std::optional<TIndexedImage> File(const std::string& name) { return DecodeBmp(GamePictureFile(name)); }

TEST_F(GamePicturesTest, FilesAreIndexedWithOneSharedPalette) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  const std::optional<TIndexedImage> field = File("playfield");
  ASSERT_TRUE(field.has_value());  // 8-bit indexed: nothing else decodes
  // The full palette matters because its ends are fixed: index 0 is black and index 255 white, the
  // two values that the masks are made of.
  ASSERT_EQ(field->Colours.size(), 256u);
  EXPECT_EQ(field->Colours[0], 0xFF000000u);
  EXPECT_EQ(field->Colours[255], 0xFFFFFFFFu);
  for (int32_t i = 0; i < StripCount; ++i) {
    const char* name = StripName(static_cast<TStrip>(i));
    const std::optional<TIndexedImage> strip = File(name);
    ASSERT_TRUE(strip.has_value()) << name;
    // Equal contents in the files are checked first; the pointer comparison below then shows that
    // the loader shares one palette instead of keeping equal copies.
    EXPECT_EQ(strip->Colours, field->Colours) << name;
    // One palette object in memory for all of them.
    EXPECT_EQ(Loaded->Strips[static_cast<size_t>(i)].Palette().get(), Loaded->Playfield.Palette().get()) << name;
  }
}

TEST_F(GamePicturesTest, MasksAreBlackAndWhiteAndImagesBlackOutsideThem) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  // Some masks serve two images: ship and shield share one, as do their firing versions, and the
  // golden rock uses the small rock's mask.
  const std::pair<TStrip, TStrip> pairs[] = {
      {TStrip::iship, TStrip::ishipmask},          {TStrip::ishield, TStrip::ishipmask},
      {TStrip::ishipfire, TStrip::ishipfiremask},  {TStrip::ishieldfire, TStrip::ishipfiremask},
      {TStrip::irockbig, TStrip::irockbigmask},    {TStrip::irockmedium, TStrip::irockmediummask},
      {TStrip::irocksmall, TStrip::irocksmallmask}, {TStrip::igrock, TStrip::irocksmallmask},
      {TStrip::icrash1, TStrip::icrashmask1},      {TStrip::icrash2, TStrip::icrashmask2},
  };
  for (const auto& [imageId, maskId] : pairs) {
    const Picture& image = Strip(imageId);
    const Picture& mask = Strip(maskId);
    const TStripShape shape = ShapeOf(imageId);
    // Stray pixels are counted and checked once for each pair, so a bad strip gives one failure
    // with a total instead of thousands.
    int32_t strayMask = 0, strayImage = 0;
    for (int32_t y = 0; y < image.Height(); ++y) {
      for (int32_t x = 0; x < image.Width(); ++x) {
        // In a mask 0 means covered and 255 means background. The image may be black inside the
        // covered part too; only colour outside it is an error.
        const uint8_t m = mask.Pixel(x, y);
        if (m != 0 && m != 255) ++strayMask;
        if (m == 255 && image.Pixel(x, y) != 0) ++strayImage;
      }
    }
    EXPECT_EQ(strayMask, 0) << StripName(maskId);
    EXPECT_EQ(strayImage, 0) << StripName(imageId);
    // Every frame shows something and leaves background around it.
    for (int32_t k = 0; k < shape.Frames; ++k) {
      int32_t covered = 0, visible = 0;
      for (int32_t y = 0; y < shape.FrameSize; ++y)
        for (int32_t x = 0; x < shape.FrameSize; ++x) {
          // Each comparison adds 0 or 1. The frame's left edge is k * FrameSize, so frame 2 of a
          // 27-pixel strip starts at x = 54.
          covered += mask.Pixel(k * shape.FrameSize + x, y) == 0;
          visible += image.Pixel(k * shape.FrameSize + x, y) != 0;
        }
      // For a 27-pixel frame this asks for more than 27 visible pixels and fewer than 729 covered
      // ones, which catches blank frames and solid masks.
      EXPECT_GT(visible, shape.FrameSize) << StripName(imageId) << " frame " << k;
      EXPECT_LT(covered, shape.FrameSize * shape.FrameSize) << StripName(maskId) << " frame " << k;
    }
  }
}

// Where on the frame's pixels the drawing lies: the mean offset of the
// covered pixels from the frame's centre.
std::pair<double, double> CentreOfCover(const Picture& mask, int32_t size, int32_t frame) {
  // Offsets are measured from pixel size / 2, which is 13 for a size of 27, so they run evenly
  // from -13 to 13. Since y grows downwards, a negative second value means above the centre.
  double sx = 0, sy = 0;
  int32_t n = 0;
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x)
      if (mask.Pixel(frame * size + x, y) == 0) {
        sx += x - size / 2;
        sy += y - size / 2;
        ++n;
      }
  // With no covered pixel this is 0.0 / 0, a NaN, and both EXPECT_LT and EXPECT_GT fail on it, so
  // an empty frame cannot pass.
  return {sx / n, sy / n};
}

TEST_F(GamePicturesTest, FramesTurnTheWayTheEngineCounts) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  // The flame trails the ship: frame 0 points right, so the flame is left;
  // 9 points up (flame below), 18 left, 27 down.
  const Picture& fire = Strip(TStrip::ishipfire);
  const Picture& plain = Strip(TStrip::iship);
  // Finds the flame as the pixels where the firing ship differs from the plain ship in the same
  // frame, and returns their mean offset from the centre pixel 13. Identical frames would give a
  // NaN, which fails the checks below.
  auto flameSide = [&](int32_t frame) {
    double sx = 0, sy = 0;
    int32_t n = 0;
    for (int32_t y = 0; y < 27; ++y)
      for (int32_t x = 0; x < 27; ++x)
        if (fire.Pixel(frame * 27 + x, y) != plain.Pixel(frame * 27 + x, y)) {
          sx += x - 13;
          sy += y - 13;
          ++n;
        }
    return std::pair{sx / n, sy / n};
  };
  EXPECT_LT(flameSide(0).first, -6);
  // Frames 9 and 27 settle the direction of turn. A strip turning clockwise would still pass for
  // frames 0 and 18 but would have these two swapped. Positive y is below the centre.
  EXPECT_GT(flameSide(9).second, 6);
  EXPECT_GT(flameSide(18).first, 6);
  EXPECT_LT(flameSide(27).second, -6);
  // The wing arc: above the centre in frame 0, below in frame 9.
  EXPECT_LT(CentreOfCover(Strip(TStrip::icrashmask2), 27, 0).second, -4);
  // Frame 9 is half way through this strip's 18 frames, and the arc has moved to the opposite
  // side.
  EXPECT_GT(CentreOfCover(Strip(TStrip::icrashmask2), 27, 9).second, 4);
}

TEST_F(GamePicturesTest, MissileIsSolidYellow) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  // Looks the index up by colour, so the test does not depend on where yellow sits in the palette.
  const int32_t yellow = FindColour(*Loaded->Playfield.Palette(), 255, 255, 0);
  ASSERT_GE(yellow, 0);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(Strip(TStrip::imissile).Pixel(x, y), yellow);
}

TEST_F(GamePicturesTest, GoldenRockDiffersFromTheSmallRockInsideTheSameOutline) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  int32_t differing = 0;
  for (int32_t y = 0; y < 13; ++y)
    for (int32_t x = 0; x < 312; ++x)
      differing += Strip(TStrip::igrock).Pixel(x, y) != Strip(TStrip::irocksmall).Pixel(x, y);
  // 24 frames times 40 pixels is 960 of the strip's 4056. This is a total, so a single frame may
  // differ less. That the golden rock keeps to the small rock's outline is checked by the mask
  // test.
  EXPECT_GT(differing, 24 * 40);
}

TEST_F(GamePicturesTest, StarFieldIsBlackWithStarsIn37Colours) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  std::set<uint8_t> colours;
  int32_t black = 0;
  const Picture& field = Loaded->Playfield;
  for (int32_t y = 0; y < 450; ++y)
    for (int32_t x = 0; x < 750; ++x) {
      const uint8_t v = field.Pixel(x, y);
      // Black is kept out of the set, so the 37 colours expected below do not include it.
      if (v == 0) ++black; else colours.insert(v);
    }
  EXPECT_EQ(colours.size(), 37u);
  // The product is taken before the division and fits in 32 bits: 32062500 / 100 = 320625, which
  // leaves fewer than 16875 pixels for stars.
  EXPECT_GT(black, 750 * 450 * 95 / 100);  // mostly black space
}

TEST_F(GamePicturesTest, IconIs32By32In16Colours) {
  ASSERT_TRUE(Loaded.has_value()) << LoadError;
  EXPECT_EQ(Loaded->Icon.Width(), 32);
  EXPECT_EQ(Loaded->Icon.Height(), 32);
  const std::optional<TIndexedImage> icon = File("icon");
  ASSERT_TRUE(icon.has_value());  // 8-bit indexed
  EXPECT_LE(icon->Colours.size(), 16u);
  // Its own palette, not the game's.
  ASSERT_TRUE(Loaded->Icon.Palette());
  EXPECT_NE(Loaded->Icon.Palette().get(), Loaded->Playfield.Palette().get());
  // This form of std::equal stops at the end of the file's colours, so the palette in memory may
  // be longer but must not be shorter.
  EXPECT_TRUE(std::equal(icon->Colours.begin(), icon->Colours.end(), Loaded->Icon.Palette()->begin()));
}

// Copies of the built-in picture files, one of them spoiled.
struct TSpoil {
  const char* Name;
  // Empty for the intact case, where nothing is changed and loading must succeed.
  const char* File;
  // Returning false means that the spoiling itself failed, which stops the test.
  std::function<bool(std::vector<uint8_t>&)> Change;  // null: the file is left out
  const char* Mentions;                               // what the error must name
};

// Decodes, changes and encodes a picture file again.
std::function<bool(std::vector<uint8_t>&)> Edit(std::function<void(TIndexedImage&)> change) {
  // Captures the change by value, so the returned function stays usable after Edit has ended.
  return [change](std::vector<uint8_t>& bytes) {
    std::optional<TIndexedImage> image = DecodeBmp(bytes);
    if (!image) return false;
    change(*image);
    bytes = EncodeBmp(*image);
    // EncodeBmp returns nothing for an image it refuses. Passing that on would test an empty file
    // instead of the intended fault, so it counts as a failed change.
    return !bytes.empty();
  };
}

TEST(LoadGamePicturesFrom, RefusesPicturesThatWouldDrawWrong) {
  const TSpoil spoils[] = {
      {"intact", "", nullptr, ""},
      {"missing strip", "igrock", nullptr, "igrock"},
      {"strip one pixel short", "irockbig", Edit([](TIndexedImage& i) {
         std::vector<uint8_t> cut;
         // Copies each row without its last pixel, turning 696 columns into 695, which 24 frames
         // of 29 no longer fill.
         for (int32_t y = 0; y < i.Height; ++y)
           cut.insert(cut.end(), i.Pixels.begin() + y * i.Width, i.Pixels.begin() + (y + 1) * i.Width - 1);
         i.Pixels = cut;
         // Width drops only after the loop, which still needs the old row length. It must drop,
         // though, or EncodeBmp would refuse the image for missing pixels.
         --i.Width;
       }),
       "irockbig"},
      {"strip with a palette of its own", "ishield", Edit([](TIndexedImage& i) { i.Colours[17] = 0xFF010203u; }),
       "palette"},
      {"strip not 8-bit", "imissile", [](std::vector<uint8_t>& b) { b[28] = 24; return true; }, "imissile"},
      {"strip with fewer colours", "icrash1", Edit([](TIndexedImage& i) {
         // Indices from 128 up become 0 before the palette is halved; left as they were, they
         // would point beyond it and EncodeBmp would refuse the image.
         for (uint8_t& v : i.Pixels) v = v < 128 ? v : 0;
         i.Colours.resize(128);
       }),
       "icrash1"},
      {"field with 0 not black", "playfield", Edit([](TIndexedImage& i) { i.Colours[0] = 0xFF000008u; }), "black"},
      {"field cut short", "playfield", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); return true; },
       "playfield"},
      {"icon missing", "icon", nullptr, "icon"},
  };
  const std::string names[] = {"playfield", "icon", "iship", "ishield", "ishipmask", "ishipfire", "ishieldfire",
                               "ishipfiremask", "irockbig", "irockbigmask", "irockmedium", "irockmediummask",
                               "irocksmall", "irocksmallmask", "igrock", "imissile", "icrash1", "icrashmask1",
                               "icrash2", "icrashmask2"};
  for (const TSpoil& spoil : spoils) {
    // Fresh copies for each case, so one spoiled file cannot affect the next case.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : names) {
      const std::span<const uint8_t> bytes = GamePictureFile(name);
      ASSERT_FALSE(bytes.empty()) << name;
      files[name].assign(bytes.begin(), bytes.end());
    }
    // A file name without a change removes the file, a change edits it, and neither leaves the set
    // intact.
    if (*spoil.File && !spoil.Change) {
      files.erase(spoil.File);
    } else if (spoil.Change) {
      ASSERT_TRUE(spoil.Change(files[spoil.File])) << spoil.Name;
    }
    std::string error;
    // The lookup hands out views into `files`, which outlives the call, and answers an unknown
    // name with an empty span, as GamePictureFile does.
    const auto loaded = LoadGamePicturesFrom(
        [&files](const std::string& name) {
          const auto found = files.find(name);
          return found == files.end() ? std::span<const uint8_t>() : std::span<const uint8_t>(found->second);
        },
        &error);
    // The intact case shows that the copies load when unspoiled, so the refusals in the other
    // cases come from the change made.
    if (*spoil.File == '\0') {
      EXPECT_TRUE(loaded.has_value()) << error;
    } else {
      EXPECT_FALSE(loaded.has_value()) << spoil.Name;
      EXPECT_NE(error.find(spoil.Mentions), std::string::npos) << spoil.Name << ": " << error;
    }
  }
}

TEST(GamePictureFile, OnlyTheGamesPicturesAreThere) {
  // Names must match exactly: an added extension, a path or capital letters find nothing, and the
  // answer is an empty span.
  for (const char* name : {"", "iship.bmp", "../sounds/crash", "ISHIP", "clean"}) {
    EXPECT_TRUE(GamePictureFile(name).empty()) << name;
  }
}

}  // namespace
}  // namespace pebblon
