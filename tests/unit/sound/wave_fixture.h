// wave_fixture.h -- small RIFF WAVE images built in memory, and the samples
// SDL's "disk" audio driver writes, for the sound tests.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pebblon::test {

// 8-bit mono PCM (offset 128) with "fmt ", "data" and "LIST" chunks, as
// the game's clips are.
inline std::vector<uint8_t> WaveImage(const std::vector<uint8_t>& samples, uint32_t rate) {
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
  put16(1);     // PCM
  put16(1);     // mono
  put32(rate);
  put32(rate);  // bytes per second
  put16(1);     // block align
  put16(8);     // bits per sample
  tag("data");
  put32(static_cast<uint32_t>(samples.size()));
  for (uint8_t s : samples) out.push_back(s);
  if (samples.size() % 2 != 0) out.push_back(0);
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

// SDL's disk driver writing the mixed output, as raw 16-bit stereo frames at
// 44.1 kHz, into a file of a fresh folder. Set up before the output opens.
class TDiskOutput {
 public:
  static constexpr int32_t Rate = 44100;

  TDiskOutput() {
    char pattern[] = "/tmp/pebblon-sound-XXXXXX";
    Folder = mkdtemp(pattern);
    File = Folder + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", File.c_str(), 1);
  }
  ~TDiskOutput() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }

  int64_t FramesWritten() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(File, error);
    return error ? 0 : static_cast<int64_t>(size / 4);
  }

  // Waits until at least frames have been written; generous, since the
  // machine may be loaded. False on time-out.
  bool WaitForFrames(int64_t frames, std::chrono::seconds limit = std::chrono::seconds(30)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (FramesWritten() < frames) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // The left channel of everything written so far.
  std::vector<int16_t> Left() const {
    std::ifstream in(File, std::ios::binary);
    std::vector<int16_t> left;
    int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
    return left;
  }

  std::string Folder;
  std::string File;
};

// Runs of equal level in a DC-level signal: the level of each 5 ms block
// (its median-free mean), merged where neighbours agree within tolerance.
struct TRun {
  int64_t Start = 0;   // first frame
  int64_t Frames = 0;  // length
  int32_t Level = 0;   // mean sample value
};

inline std::vector<TRun> LevelRuns(const std::vector<int16_t>& samples, int32_t tolerance = 600) {
  constexpr int64_t Block = TDiskOutput::Rate / 200;
  std::vector<TRun> runs;
  for (int64_t start = 0; start + Block <= static_cast<int64_t>(samples.size()); start += Block) {
    int64_t sum = 0;
    for (int64_t i = start; i < start + Block; ++i) sum += samples[static_cast<size_t>(i)];
    const auto level = static_cast<int32_t>(sum / Block);
    if (!runs.empty() && std::abs(runs.back().Level - level) <= tolerance) {
      runs.back().Frames += Block;
    } else {
      runs.push_back({start, Block, level});
    }
  }
  return runs;
}

}  // namespace pebblon::test
