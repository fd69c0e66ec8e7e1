// game_pictures.cpp -- the game's built-in pictures: star field, 18 sprite strips, icon
#include "game_pictures.h"

#include "bmp_image.h"
#include "embedded_files.h"

#include <algorithm>
#include <cstring>

namespace pebblon {

namespace {

// The position is the key: StripName indexes this by TStrip, and the loader pairs entry i with
// StripShapes[i] and Strips[i]. Reordering one without the others would load pictures into the
// wrong strips.
constexpr const char* StripNames[StripCount] = {
    "iship",     "ishield",     "ishipmask",       "ishipfire",  "ishieldfire",     "ishipfiremask",
    "irockbig",  "irockbigmask", "irockmedium",    "irockmediummask", "irocksmall", "irocksmallmask",
    "igrock",    "imissile",    "icrash1",         "icrashmask1", "icrash2",         "icrashmask2",
};

constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t White = 0xFFFFFFFFu;

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Reads one picture file, any size and palette.
std::optional<TIndexedImage> Read(const TPictureFiles& files, const std::string& name, std::string* error) {
  // An empty span is the only sign of a missing file, so a file of no bytes is also reported as
  // missing.
  const std::span<const uint8_t> bytes = files(name);
  if (bytes.empty()) {
    Fail(error, "picture " + name + " is missing");
    return std::nullopt;
  }
  // The decoder's reason goes into a local string first, so that the picture's name can be put in
  // front of it.
  std::string why;
  std::optional<TIndexedImage> image = DecodeBmp(bytes, &why);
  if (!image) Fail(error, "picture " + name + " is unreadable: " + why);
  return image;
}

// Reads one picture of the game's palette and checks its size.
std::optional<TIndexedImage> ReadIndexed(const TPictureFiles& files, const std::string& name, int32_t width,
                                         int32_t height, std::string* error) {
  std::optional<TIndexedImage> image = Read(files, name, error);
  if (!image) return std::nullopt;
  // DecodeBmp also accepts shorter palettes. Insisting on 256 entries here is what makes reading
  // Colours[255] in LoadGamePicturesFrom valid.
  if (image->Colours.size() != 256) {
    Fail(error, "picture " + name + " is not 8-bit with a 256-colour palette");
    return std::nullopt;
  }
  if (image->Width != width || image->Height != height) {
    Fail(error, "picture " + name + " is " + std::to_string(image->Width) + " x " + std::to_string(image->Height) +
                    ", expected " + std::to_string(width) + " x " + std::to_string(height));
    return std::nullopt;
  }
  return image;
}

// The image's indices as a Picture on `palette`.
Picture PictureOf(const TIndexedImage& image, std::shared_ptr<const TPalette> palette) {
  Picture picture(image.Width, image.Height, std::move(palette));
  // Copying goes row by row through Row(y), so nothing here depends on how Picture spaces its rows
  // in memory.
  for (int32_t y = 0; y < picture.Height(); ++y) {
    std::memcpy(picture.Row(y), image.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width),
                static_cast<size_t>(image.Width));
  }
  return picture;
}

// A colour table as a palette; entries past its end are black.
std::shared_ptr<TPalette> PaletteOf(const std::vector<uint32_t>& colours) {
  auto palette = std::make_shared<TPalette>();
  // Filling first gives every entry a defined colour: a 16-colour table sets entries 0 to 15 and
  // leaves the rest black.
  palette->fill(Black);
  std::copy_n(colours.begin(), std::min(colours.size(), palette->size()), palette->begin());
  return palette;
}

}  // namespace

const char* StripName(TStrip strip) { return StripNames[static_cast<size_t>(strip)]; }

std::span<const uint8_t> GamePictureFile(const std::string& name) {
  return EmbeddedFile("pictures/" + name + ".bmp");
}

std::optional<TGamePictures> LoadGamePictures(std::string* error) {
  return LoadGamePicturesFrom(GamePictureFile, error);
}

std::optional<TGamePictures> LoadGamePicturesFrom(const TPictureFiles& files, std::string* error) {
  // The star field is read first because its palette is the reference that every strip is compared
  // with.
  const std::optional<TIndexedImage> field = ReadIndexed(files, "playfield", 750, 450, error);
  if (!field) return std::nullopt;
  // Index 0 has no bits set and index 255 has all of them, so these two act as neutral values when
  // indices are combined with OR and AND.
  if (field->Colours[0] != Black || field->Colours[255] != White) {
    Fail(error, "the palette's entry 0 is not black or entry 255 not white");
    return std::nullopt;
  }
  const std::shared_ptr<const TPalette> palette = PaletteOf(field->Colours);

  TGamePictures pictures;
  pictures.Playfield = PictureOf(*field, palette);
  for (int32_t i = 0; i < StripCount; ++i) {
    const TStripShape shape = StripShapes[i];
    const std::optional<TIndexedImage> strip =
        ReadIndexed(files, StripNames[i], shape.FrameSize * shape.Frames, shape.FrameSize, error);
    if (!strip) return std::nullopt;
    // AND and OR work on indices, which is only right with one palette.
    if (strip->Colours != field->Colours) {
      Fail(error, std::string("picture ") + StripNames[i] + " has a palette of its own");
      return std::nullopt;
    }
    // The strip's colours equal the field's by now, so it is given the shared palette object
    // instead of a copy.
    pictures.Strips[static_cast<size_t>(i)] = PictureOf(*strip, palette);
  }
  std::string why;
  // Read is used rather than ReadIndexed, so the icon may have fewer than 256 colours, and its
  // size is not checked here.
  const std::optional<TIndexedImage> icon = Read(files, "icon", &why);
  if (!icon) {
    Fail(error, "the program icon is missing or unreadable (" + why + ")");
    return std::nullopt;
  }
  // The icon is never combined with the other pictures, so it can keep a separate palette, padded
  // with black by PaletteOf.
  pictures.Icon = PictureOf(*icon, PaletteOf(icon->Colours));
  return pictures;
}

}  // namespace pebblon
