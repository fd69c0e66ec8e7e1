// wave_file.h -- 8-bit mono RIFF WAVE images with an information chunk
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pebblon::sounds {

// One text sub-chunk of the "LIST"/"INFO" chunk, e.g. {"INAM", "Crash"}.
struct TInfoText {
  std::string Id;
  std::string Text;
};

// The complete file: "RIFF"/"WAVE", "fmt " (PCM, 1 channel, 8 bits),
// "data" (padded to an even length) and "LIST"/"INFO" with `info`. The last
// text is lengthened with NULs so the image is exactly `imageSize` bytes.
// Empty when the texts do not fit into that size.
std::vector<uint8_t> WaveImage(int32_t rate, const std::vector<uint8_t>& samples,
                               const std::vector<TInfoText>& info, size_t imageSize);

}  // namespace pebblon::sounds
