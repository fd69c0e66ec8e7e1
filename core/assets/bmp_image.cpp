// bmp_image.cpp -- 8-bit palette pictures in the Windows BMP format
#include "bmp_image.h"

#include <algorithm>
#include <cstring>

namespace pebblon {

namespace {

// BITMAPFILEHEADER, then BITMAPINFOHEADER (or a later, longer one).
constexpr size_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t MostColours = 256;

// Bytes are little-endian, low byte first. There is no bounds check, so the caller must already
// know that at + 1 lies inside b.
uint16_t Get16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t Get32(std::span<const uint8_t> b, size_t at) {
  // Each byte is widened before its shift, since a byte of 128 or more shifted by 24 as an int
  // would reach the sign bit. Bytes 36 04 00 00 (hex) give 0x436, or 1078.
  return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Rows are padded to whole 32-bit words.
uint64_t RowStride(int64_t width) { return static_cast<uint64_t>((width + 3) / 4 * 4); }

// Returning the empty result from here lets each check reject and explain in one statement; a null
// error just drops the reason.
std::optional<TIndexedImage> Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<TIndexedImage> DecodeBmp(std::span<const uint8_t> bytes, std::string* error) {
  // These 54 bytes cover every fixed field read below, the last ending at offset 50, and keep the
  // subtraction in the header size check from wrapping below zero.
  if (bytes.size() < FileHeaderSize + InfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
    return Fail(error, "not a BMP file");
  }
  const uint32_t pixelsAt = Get32(bytes, 10);
  const uint32_t headerSize = Get32(bytes, 14);
  // The 12-byte header of OS/2 has another layout; no writer of ours uses it.
  if (headerSize < InfoHeaderSize || headerSize > bytes.size() - FileHeaderSize) {
    return Fail(error, "a BMP header of " + std::to_string(headerSize) + " bytes, not one of 40 or more");
  }
  // Both sizes are read as signed, because the sign of the height carries the row order.
  const auto width = static_cast<int32_t>(Get32(bytes, 18));
  const auto height = static_cast<int32_t>(Get32(bytes, 22));
  const uint16_t planes = Get16(bytes, 26);
  const uint16_t bits = Get16(bytes, 28);
  const uint32_t compression = Get32(bytes, 30);
  const uint32_t coloursUsed = Get32(bytes, 46);
  if (planes != 1 || bits != 8) return Fail(error, std::to_string(bits) + " bits per pixel, not 8");
  if (compression != 0) return Fail(error, "compressed pixels (method " + std::to_string(compression) + ")");
  // A negative height means rows top-down; the most negative has no positive.
  if (width <= 0 || height == 0 || height == INT32_MIN) {
    return Fail(error, "a size of " + std::to_string(width) + " x " + std::to_string(height));
  }
  // A count of 0 means the full palette for 8-bit pixels, so 256 entries must then be present.
  const uint32_t colours = coloursUsed == 0 ? MostColours : coloursUsed;
  if (colours > MostColours) return Fail(error, "a palette of " + std::to_string(colours) + " colours");
  // The palette follows the info header at its stated length, so a 124-byte header puts it at 138
  // rather than 54. The sum is taken in 64 bits so that a huge length cannot wrap.
  const uint64_t paletteAt = FileHeaderSize + uint64_t{headerSize};
  if (paletteAt + 4 * uint64_t{colours} > bytes.size()) return Fail(error, "the file ends inside the palette");
  const bool bottomUp = height > 0;
  const int32_t rows = bottomUp ? height : -height;
  // With width 5 and 3 rows the stride is 8, and the pixels need 2 * 8 + 5 = 21 bytes, not 24. The
  // 64-bit arithmetic holds even the largest 32-bit sizes.
  const uint64_t stride = RowStride(width);
  // The last row's padding may be left out.
  if (uint64_t{pixelsAt} + stride * static_cast<uint64_t>(rows - 1) + static_cast<uint64_t>(width) > bytes.size()) {
    return Fail(error, "the file ends inside the pixels");
  }

  // Memory is taken only after the size checks, so a short file claiming huge dimensions is
  // refused before it can cause a huge allocation.
  TIndexedImage image;
  image.Width = width;
  image.Height = rows;
  image.Colours.resize(colours);
  for (uint32_t i = 0; i < colours; ++i) {
    const size_t at = static_cast<size_t>(paletteAt) + 4 * size_t{i};  // blue, green, red, unused
    // The fourth palette byte is ignored and alpha forced to opaque. Stored bytes 10 20 30 (hex)
    // become 0xFF302010.
    image.Colours[i] = 0xFF000000u | (uint32_t{bytes[at + 2]} << 16) | (uint32_t{bytes[at + 1]} << 8) | bytes[at];
  }
  image.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
  for (int32_t y = 0; y < rows; ++y) {
    // Output rows run top to bottom, so in a bottom-up file of 3 rows, output row 0 comes from
    // stored row 2.
    const int32_t stored = bottomUp ? rows - 1 - y : y;
    const uint8_t* row = bytes.data() + pixelsAt + stride * static_cast<uint64_t>(stored);
    uint8_t* out = image.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    std::memcpy(out, row, static_cast<size_t>(width));
    // Checking here lets users of the image look up Colours by any pixel without a test of their
    // own. With 256 colours no byte can fail; with 16, an index of 16 is already refused.
    const uint8_t* beyond = std::find_if(out, out + width, [colours](uint8_t v) { return v >= colours; });
    if (beyond != out + width) {
      return Fail(error, "index " + std::to_string(*beyond) + " at " + std::to_string(beyond - out) + "," +
                             std::to_string(y) + " beyond the palette of " + std::to_string(colours));
    }
  }
  return image;
}

std::vector<uint8_t> EncodeBmp(const TIndexedImage& image) {
  const size_t colours = image.Colours.size();
  // The same limits as in DecodeBmp, so what is written here can be read back. The size signs are
  // tested before the product, which would be meaningless for negative sizes.
  if (image.Width <= 0 || image.Height <= 0 || colours == 0 || colours > MostColours ||
      image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) ||
      std::any_of(image.Pixels.begin(), image.Pixels.end(), [colours](uint8_t v) { return v >= colours; })) {
    return {};
  }
  const uint64_t stride = RowStride(image.Width);
  const uint64_t pixelsAt = FileHeaderSize + InfoHeaderSize + 4 * uint64_t{colours};
  const uint64_t fileSize = pixelsAt + stride * static_cast<uint64_t>(image.Height);
  // The header stores the file size in 32 bits; a larger picture gives an empty result instead of
  // a truncated number.
  if (fileSize > UINT32_MAX) return {};

  std::vector<uint8_t> b;
  b.reserve(static_cast<size_t>(fileSize));
  b.push_back('B');
  b.push_back('M');
  Put32(b, static_cast<uint32_t>(fileSize));
  Put32(b, 0);  // reserved
  Put32(b, static_cast<uint32_t>(pixelsAt));
  Put32(b, InfoHeaderSize);
  Put32(b, static_cast<uint32_t>(image.Width));
  Put32(b, static_cast<uint32_t>(image.Height));  // positive: rows bottom-up
  Put16(b, 1);                                    // planes
  Put16(b, 8);                                    // bits per pixel
  Put32(b, 0);                                    // no compression
  Put32(b, static_cast<uint32_t>(stride * static_cast<uint64_t>(image.Height)));
  Put32(b, 0);  // horizontal and vertical resolution: none stated
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(colours));
  Put32(b, 0);  // all colours important
  for (const uint32_t colour : image.Colours) {
    // Low byte first turns 0xFFRRGGBB into blue, green, red, the order DecodeBmp reads; the alpha
    // is dropped and a zero takes its place.
    b.push_back(static_cast<uint8_t>(colour));
    b.push_back(static_cast<uint8_t>(colour >> 8));
    b.push_back(static_cast<uint8_t>(colour >> 16));
    b.push_back(0);
  }
  for (int32_t y = image.Height - 1; y >= 0; --y) {
    const uint8_t* row = image.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width);
    b.insert(b.end(), row, row + image.Width);
    // Zeros fill the row up to the stride: a width of 5 gets 3 of them, a width of 8 none.
    b.resize(b.size() + static_cast<size_t>(stride) - static_cast<size_t>(image.Width), 0);
  }
  return b;
}

std::vector<uint8_t> EncodeIco(const TIndexedImage& image) {
  constexpr int32_t MostIconSide = 256;
  // EncodeBmp serves here as the validity test, its bytes thrown away. The side limit comes first,
  // which keeps that trial encoding small and the 32-bit sums below far from overflow.
  if (image.Width > MostIconSide || image.Height > MostIconSide || EncodeBmp(image).empty()) return {};
  const bool fourBits = image.Colours.size() <= 16;
  const uint16_t bits = fourBits ? 4 : 8;
  const uint32_t tableSize = fourBits ? 16 : 256;
  const auto width = static_cast<uint32_t>(image.Width);
  const auto height = static_cast<uint32_t>(image.Height);
  // Bits per row rounded up to whole 32-bit words. A 32 x 32 picture in 4 bits has 16 colour bytes
  // and 4 mask bytes per row, so 640 pixel bytes, and imageBytes is 40 + 64 + 640 = 744.
  const uint32_t colourStride = (width * bits + 31) / 32 * 4;
  const uint32_t maskStride = (width + 31) / 32 * 4;
  const uint32_t pixelBytes = (colourStride + maskStride) * height;
  const uint32_t imageBytes = InfoHeaderSize + 4 * tableSize + pixelBytes;
  constexpr uint32_t ImageAt = 6 + 16;  // after the directory of one entry

  std::vector<uint8_t> b;
  b.reserve(ImageAt + imageBytes);
  Put16(b, 0);  // reserved
  Put16(b, 1);  // an icon, not a cursor
  Put16(b, 1);  // one picture
  b.push_back(static_cast<uint8_t>(width % 256));  // 0 stands for 256
  b.push_back(static_cast<uint8_t>(height % 256));
  // One byte cannot hold 256, so 0 is written for the 8-bit table.
  b.push_back(static_cast<uint8_t>(fourBits ? 16 : 0));
  b.push_back(0);  // reserved
  Put16(b, 1);     // planes
  Put16(b, bits);
  Put32(b, imageBytes);
  Put32(b, ImageAt);
  // The picture: a DIB whose height counts the colour rows and the mask's.
  Put32(b, InfoHeaderSize);
  Put32(b, width);
  // A 32-pixel-high icon states 64 here, while the directory entry above keeps the real height.
  Put32(b, 2 * height);
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, 0);  // no compression
  Put32(b, pixelBytes);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);  // the whole table is used
  Put32(b, 0);
  for (uint32_t i = 0; i < tableSize; ++i) {
    // The table is always written in full; slots past the image's own colours become black, and no
    // pixel refers to them.
    const uint32_t colour = i < image.Colours.size() ? image.Colours[i] : 0;
    b.push_back(static_cast<uint8_t>(colour));
    b.push_back(static_cast<uint8_t>(colour >> 8));
    b.push_back(static_cast<uint8_t>(colour >> 16));
    b.push_back(0);
  }
  // The decrement sits in the test because y is unsigned: a y >= 0 condition would never end the
  // loop.
  for (uint32_t y = height; y-- > 0;) {  // rows bottom-up
    const uint8_t* row = image.Pixels.data() + size_t{y} * width;
    const size_t rowStart = b.size();
    if (fourBits) {
      for (uint32_t x = 0; x < width; x += 2) {
        const uint8_t right = x + 1 < width ? row[x + 1] : 0;
        // The left pixel takes the high half of the byte. A row of indices 1, 2, 3 becomes 0x12,
        // 0x30, the odd last pixel being paired with 0. Indices fit in 4 bits because the palette
        // has at most 16 colours.
        b.push_back(static_cast<uint8_t>((row[x] << 4) | right));
      }
    } else {
      b.insert(b.end(), row, row + width);
    }
    // Padding is measured from rowStart because b already holds the headers, the table and earlier
    // rows.
    b.resize(rowStart + colourStride, 0);
  }
  b.resize(b.size() + size_t{maskStride} * height, 0);  // AND mask: every pixel opaque
  return b;
}

}  // namespace pebblon
