// wave_fixture.h -- the samples SDL's "disk" audio driver writes, for the
// sound tests (and the wave images of wave_image.h).
#pragma once

#include "wave_image.h"
#include "wave_mixer.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pebblon::test {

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

// The window's mixer factory (WaveMixFactory), also keeping in *made the
// mixer it makes, so that a test can wait on its output.
inline TMixerFactory KeepingWaveMixFactory(bool soundAvailable, TWaveMix** made) {
  TMixerFactory make = WaveMixFactory(soundAvailable);
  if (!make) return {};
  return [make, made]() -> std::unique_ptr<IMixer> {
    std::unique_ptr<IMixer> mixer = make();
    *made = static_cast<TWaveMix*>(mixer.get());
    return mixer;
  };
}

// LoadSounds' clip bytes from whole images made by makeImage(id) (a byte
// vector or a QByteArray); each image is held until the next call.
template <typename TMakeImage>
std::function<std::span<const uint8_t>(int32_t)> ClipBytes(TMakeImage makeImage) {
  auto held = std::make_shared<decltype(makeImage(0))>();
  return [makeImage, held](int32_t id) {
    *held = makeImage(id);
    return std::span(reinterpret_cast<const uint8_t*>(held->data()),
                     static_cast<size_t>(held->size()));
  };
}

}  // namespace pebblon::test
