// latency_bench.cpp -- how long after SoundEffect's call a sound is mixed.
//
// Runs the mixer on SDL's disk driver, starts a short clip 60 times at
// random moments and times, for each start, the call against the end of the
// mix step that holds the clip's first sample (taken from a post-mix hook).
// The output file confirms where each clip landed. What a sound card adds
// on top is its own queue (SDL keeps about two mix steps there).
#include "wave_mixer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct TStep {
  int64_t FirstFrame;
  Clock::time_point Mixed;
};
std::array<TStep, 1 << 16> Steps;
std::atomic<int32_t> StepCount{0};
std::atomic<int64_t> FramesMixed{0};

void CountStep(void*, Uint8*, int len) {
  const int64_t first = FramesMixed.fetch_add(len / 4);
  const int32_t i = StepCount.load();
  if (i < static_cast<int32_t>(Steps.size())) {
    Steps[static_cast<size_t>(i)] = {first, Clock::now()};
    StepCount.store(i + 1);
  }
}

std::vector<uint8_t> Clip() {  // 30 ms of a constant level, 8-bit mono 11025 Hz
  std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                            16, 0, 0, 0, 1, 0, 1, 0, 0x11, 0x2b, 0, 0, 0x11, 0x2b, 0, 0, 1, 0, 8, 0,
                            'd', 'a', 't', 'a', 75, 1, 0, 0};
  w.insert(w.end(), 331, 200);
  w.push_back(0);
  const auto riff = static_cast<uint32_t>(w.size() - 8);
  for (int i = 0; i < 4; ++i) w[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff >> (8 * i));
  return w;
}

}  // namespace

int main() {
  const std::string file = "/tmp/pebblon-latency-" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::unique_ptr<pebblon::TWaveMix> mixer = pebblon::TWaveMix::Create();
  if (!mixer) {
    std::fprintf(stderr, "latency_bench: the disk output did not open\n");
    return 1;
  }
  const pebblon::TOutputFormat format = mixer->Format();
  Mix_SetPostMix(CountStep, nullptr);
  const std::vector<uint8_t> image = Clip();
  pebblon::TWaveHandle clip = mixer->OpenWave(image.data(), image.size());
  mixer->SetActivated(true);

  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pause(80, 160);
  struct TCall {
    int64_t FramesBefore;
    Clock::time_point At;
  };
  std::vector<TCall> calls;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int i = 0; i < 60; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    calls.push_back({FramesMixed.load(), Clock::now()});
    mixer->Play(0, clip);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Mix_SetPostMix(nullptr, nullptr);
  mixer->FreeWave(clip);
  mixer.reset();

  // Starts in the output: silence followed by sound.
  std::ifstream in(file, std::ios::binary);
  std::vector<int64_t> onsets;
  int16_t frame[2];
  bool sounding = false;
  for (int64_t at = 0; in.read(reinterpret_cast<char*>(frame), sizeof frame); ++at) {
    const bool loud = frame[0] != 0;
    if (loud && !sounding) onsets.push_back(at);
    sounding = loud;
  }
  std::remove(file.c_str());
  if (onsets.size() != calls.size()) {
    std::fprintf(stderr, "latency_bench: %zu starts found for %zu calls\n", onsets.size(), calls.size());
    return 1;
  }
  std::vector<double> ms;
  const int32_t steps = StepCount.load();
  for (size_t i = 0; i < calls.size(); ++i) {
    // The mix step that begins at the clip's first frame.
    for (int32_t s = 0; s < steps; ++s) {
      const TStep& step = Steps[static_cast<size_t>(s)];
      if (step.FirstFrame == onsets[i]) {
        ms.push_back(std::chrono::duration<double, std::milli>(step.Mixed - calls[i].At).count());
        break;
      }
    }
  }
  std::sort(ms.begin(), ms.end());
  const double stepMs = 1000.0 * format.BufferSamples / format.Rate;
  std::printf("output %d Hz, %d channels, mix step %d samples = %.1f ms\n", format.Rate,
              format.Channels, format.BufferSamples, stepMs);
  std::printf("call to mixed, %zu starts: min %.1f ms, median %.1f ms, p90 %.1f ms, max %.1f ms\n",
              ms.size(), ms.front(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
  std::printf("with a device queue of two mix steps: at most %.1f ms + %.1f ms\n", ms.back(),
              2 * stepMs);
  return 0;
}
