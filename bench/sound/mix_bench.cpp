// mix_bench.cpp -- what one mix step costs the audio thread: 512 frames of
// silence, of one clip, of all five channels with the limiter at work, and
// the one-time conversion of a clip to the output rate.
#include "soft_mixer.h"
#include "wave_clip.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace pebblon::audio {
namespace {

constexpr int32_t Rate = 44100;
constexpr int32_t Step = 512;

// A loud 8-bit tone of `seconds` at 11025 Hz as a RIFF WAVE image.
std::vector<uint8_t> ToneImage(double seconds) {
  const auto count = static_cast<uint32_t>(seconds * 11025);
  std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                            16, 0, 0, 0, 1, 0, 1, 0, 0x11, 0x2b, 0, 0, 0x11, 0x2b, 0, 0, 1, 0, 8, 0,
                            'd', 'a', 't', 'a'};
  for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(count >> (8 * i)));
  for (uint32_t i = 0; i < count; ++i)
    w.push_back(static_cast<uint8_t>(128 + std::lround(107 * std::sin(2 * 3.14159265 * 220 * i / 11025))));
  const auto riff = static_cast<uint32_t>(w.size() - 8);
  for (int i = 0; i < 4; ++i) w[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff >> (8 * i));
  return w;
}

// channels: how many channels play a long clip (0: silence).
void MixStep(benchmark::State& state) {
  const auto channels = static_cast<int32_t>(state.range(0));
  TSoftMixer mixer(Rate, 2);
  const std::vector<uint8_t> image = ToneImage(60.0);
  const int32_t clip = mixer.OpenClip(image.data(), image.size());
  mixer.SetActive(true);
  std::vector<int16_t> out(Step * 2);
  int64_t steps = 0;
  for (auto _ : state) {
    // Started again well before the 60 s clip ends.
    if (steps++ % 1000 == 0)
      for (int32_t c = 0; c < channels; ++c) mixer.Play(c, clip);
    mixer.Mix(out.data(), Step);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(channels == 0 ? "silence" : channels == 1 ? "one clip" : "five clips, limited");
}
BENCHMARK(MixStep)->Arg(0)->Arg(1)->Arg(5);

// The conversion of the longest clip's length (1 s at 11025 Hz) to 44.1 kHz,
// done once per clip at start-up.
void ConvertClip(benchmark::State& state) {
  const std::vector<uint8_t> image = ToneImage(1.0);
  for (auto _ : state) benchmark::DoNotOptimize(MakeClip(image.data(), image.size(), Rate, 0));
}
BENCHMARK(ConvertClip)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pebblon::audio

BENCHMARK_MAIN();
