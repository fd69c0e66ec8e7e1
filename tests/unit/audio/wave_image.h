// wave_image.h -- small RIFF WAVE images built in memory for the sound
// tests. No toolkit: the portable mixer's tests use it too.
#pragma once

#include <cstdint>
#include <vector>

namespace pebblon::test {

// PCM with "fmt ", "data" and "LIST" chunks, as the game's clips are: data
// holds the sample bytes as stored (8-bit unsigned or 16-bit little-endian).
inline std::vector<uint8_t> WaveImage(const std::vector<uint8_t>& data, uint32_t rate,
                                      uint16_t channels, uint16_t bits) {
  std::vector<uint8_t> out;
  auto put32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&out](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  put32(0);  // patched below
  tag("WAVE");
  tag("fmt ");
  put32(16);
  const auto align = static_cast<uint16_t>(channels * bits / 8);
  put16(1);  // PCM
  put16(channels);
  put32(rate);
  put32(rate * align);  // bytes per second
  put16(align);
  put16(bits);
  tag("data");
  put32(static_cast<uint32_t>(data.size()));
  for (uint8_t s : data) out.push_back(s);
  if (data.size() % 2 != 0) out.push_back(0);
  tag("LIST");
  put32(static_cast<uint32_t>(4 + 8 + 4));
  tag("INFO");
  tag("ISFT");
  put32(4);
  tag("test");
  const uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
  return out;
}

// 8-bit mono PCM (offset 128), as the game's clips are.
inline std::vector<uint8_t> WaveImage(const std::vector<uint8_t>& samples, uint32_t rate) {
  return WaveImage(samples, rate, 1, 8);
}

// Level of a marker clip's sections as 8-bit offsets from the 128 midpoint.
// The clips are constant levels (DC): easy to recognise after resampling and
// mixing, and their sum never clips.
constexpr int32_t MarkerHigh = 48;
constexpr int32_t MarkerLow = 24;
// The same levels in the 16-bit output.
constexpr int32_t OutHigh = MarkerHigh * 256;
constexpr int32_t OutLow = MarkerLow * 256;

// A clip at 11025 Hz: headMs at MarkerHigh, then bodyMs at MarkerLow. The
// head marks each start, so a restart shows as a second head.
inline std::vector<uint8_t> MarkerClip(int32_t headMs, int32_t bodyMs) {
  std::vector<uint8_t> samples;
  for (int32_t i = 0; i < headMs * 11025 / 1000; ++i)
    samples.push_back(static_cast<uint8_t>(128 + MarkerHigh));
  for (int32_t i = 0; i < bodyMs * 11025 / 1000; ++i)
    samples.push_back(static_cast<uint8_t>(128 + MarkerLow));
  return WaveImage(samples, 11025);
}

}  // namespace pebblon::test
