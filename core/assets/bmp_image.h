// bmp_image.h -- 8-bit palette pictures in the Windows BMP format
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pebblon {

// A picture of palette indices with its colour table.
struct TIndexedImage {
  int32_t Width = 0;
  int32_t Height = 0;
  // 1 to 256 colours, 0xFFRRGGBB (opaque: BMP palettes have no alpha).
  std::vector<uint32_t> Colours;
  // Width x Height indices, rows top to bottom, each below Colours.size().
  std::vector<uint8_t> Pixels;
  bool operator==(const TIndexedImage&) const = default;
};

// Reads an uncompressed 8-bit BMP (any info header from the 40-byte one on;
// rows bottom-up or top-down). Empty, with the reason in *error, for
// anything else: another depth, compression, a palette of more than 256
// colours, a file cut short, or an index beyond the palette.
std::optional<TIndexedImage> DecodeBmp(std::span<const uint8_t> bytes, std::string* error = nullptr);

// The image as an uncompressed 8-bit BMP with a 40-byte info header, rows
// bottom-up, its palette of Colours.size() entries. Empty when the image is
// not one DecodeBmp could give (no pixels, sizes that do not match, no or
// too many colours, an index beyond the palette).
std::vector<uint8_t> EncodeBmp(const TIndexedImage& image);

// The image as a Windows icon file (.ico) holding this one picture, fully
// opaque: 4 bits per pixel for up to 16 colours (its palette padded to 16),
// 8 for more. Up to 256 x 256 pixels. Empty where EncodeBmp would be, or
// for a larger picture.
std::vector<uint8_t> EncodeIco(const TIndexedImage& image);

}  // namespace pebblon
