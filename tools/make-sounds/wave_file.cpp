// wave_file.cpp -- 8-bit mono RIFF WAVE images with an information chunk
#include "wave_file.h"

namespace pebblon::sounds {

namespace {

// Least significant byte first, as RIFF requires on any host: 16 becomes 10 00 00 00 in hex.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// Copies exactly four characters without checking, so an id must have at least four, including
// those a caller passes in TInfoText.
void PutId(std::vector<uint8_t>& out, const std::string& id) { out.insert(out.end(), id.begin(), id.begin() + 4); }

// A sub-chunk's text is NUL-terminated; RIFF pads every chunk to an even length.
size_t TextChunkSize(const std::string& text) { return 8 + ((text.size() + 2) & ~size_t{1}); }

// The length counts the text and its NULs but not the 8 header bytes. It must not be below the
// text's size, or the unsigned subtraction would wrap.
void PutText(std::vector<uint8_t>& out, const TInfoText& info, size_t length) {
  PutId(out, info.Id);
  Put32(out, static_cast<uint32_t>(length));
  out.insert(out.end(), info.Text.begin(), info.Text.end());
  out.insert(out.end(), length - info.Text.size(), 0);
}

}  // namespace

std::vector<uint8_t> WaveImage(int32_t rate, const std::vector<uint8_t>& samples,
                               const std::vector<TInfoText>& info, size_t imageSize) {
  const size_t dataPadded = samples.size() + (samples.size() & 1);
  const size_t fixed = 12 + (8 + 16) + (8 + dataPadded) + (8 + 4);
  size_t texts = 0;
  for (const TInfoText& t : info) texts += TextChunkSize(t.Text);
  // The size test comes first so that the subtraction cannot wrap. An odd remainder is refused
  // because it would give the last chunk an odd length, and an empty list because no text could
  // take up the remainder.
  if (info.empty() || fixed + texts > imageSize || (imageSize - fixed - texts) % 2 != 0) return {};

  std::vector<uint8_t> out;
  out.reserve(imageSize);
  PutId(out, "RIFF");
  Put32(out, static_cast<uint32_t>(imageSize - 8));
  PutId(out, "WAVE");

  PutId(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate));  // bytes per second
  Put16(out, 1);                            // block align
  Put16(out, 8);                            // bits per sample

  PutId(out, "data");
  // The size field holds the true sample count; the pad byte is left out. 10461 samples are stored
  // as 10461 but occupy 10462 bytes.
  Put32(out, static_cast<uint32_t>(samples.size()));
  out.insert(out.end(), samples.begin(), samples.end());
  if (samples.size() & 1) out.push_back(0);

  PutId(out, "LIST");
  Put32(out, static_cast<uint32_t>(imageSize - out.size() - 4));  // past this field to the end
  PutId(out, "INFO");
  const size_t spare = imageSize - fixed - texts;
  for (size_t i = 0; i < info.size(); ++i) {
    // Only the last text takes the spare bytes. For the phaser, 2356 - 2286 - 66 leaves 4, so its
    // comment grows from 18 to 22 bytes.
    const size_t length = TextChunkSize(info[i].Text) - 8 + (i + 1 == info.size() ? spare : 0);
    PutText(out, info[i], length);
  }
  return out;
}

}  // namespace pebblon::sounds
