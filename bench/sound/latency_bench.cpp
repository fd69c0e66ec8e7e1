// latency_bench.cpp -- how long after SoundEffect's call a sound is mixed.
//
// Runs the mixer on SDL's disk driver, starts a short clip 60 times at
// random moments and times, for each start, the call against the end of the
// mix step that holds the clip's first sample. The mixer's observer sees
// each step as it is mixed and finds the starts in it (sound after
// silence). What a sound card adds on top is its own queue (SDL keeps about
// two mix steps there).
#include "wave_mixer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A start as the observer found it: the step's end, and where in the step.
struct TOnset {
  Clock::time_point Mixed;
  int32_t FrameInStep;
  int64_t Step;
};
std::array<TOnset, 1024> Onsets;
std::atomic<int32_t> OnsetCount{0};
std::atomic<int64_t> StepsMixed{0};
bool Sounding = false;  // the audio thread's own

void FindStarts(const int16_t* out, int32_t frames) {
  const Clock::time_point now = Clock::now();
  const int64_t step = StepsMixed.load();
  for (int32_t i = 0; i < frames; ++i) {
    const bool loud = out[2 * i] != 0;
    if (loud && !Sounding) {
      const int32_t n = OnsetCount.load();
      if (n < static_cast<int32_t>(Onsets.size())) {
        Onsets[static_cast<size_t>(n)] = {now, i, step};
        OnsetCount.store(n + 1);
      }
    }
    Sounding = loud;
  }
  StepsMixed.store(step + 1);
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
  // LATENCY_AUDIODRIVER=dummy: an output that rests between sounds, as a
  // sound card's does (the disk driver's never rests): the wake's cost.
  const char* driver = std::getenv("LATENCY_AUDIODRIVER");
  setenv("SDL_AUDIODRIVER", driver != nullptr ? driver : "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::unique_ptr<pebblon::TWaveMix> mixer = pebblon::TWaveMix::Create();
  if (mixer->WaitWhileOpening(std::chrono::seconds(10)) != pebblon::TOutputState::Open) {
    std::fprintf(stderr, "latency_bench: the output did not open\n");
    return 1;
  }
  const pebblon::TOutputFormat format = mixer->Format();
  mixer->SetMixObserver(FindStarts);
  const std::vector<uint8_t> image = Clip();
  const pebblon::TWaveHandle clip = mixer->OpenWave(image.data(), image.size(), 0);
  mixer->SetActivated(true);

  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pause(80, 160);
  struct TCall {
    Clock::time_point At;
    int64_t StepsBefore;
  };
  std::vector<TCall> calls;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int i = 0; i < 60; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    calls.push_back({Clock::now(), StepsMixed.load()});
    mixer->Play(0, clip);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  mixer->SetMixObserver(nullptr);
  const int32_t latency = mixer->MixLatencyFrames();
  mixer->FreeWave(clip);
  mixer.reset();
  std::remove(file.c_str());

  const auto found = static_cast<size_t>(OnsetCount.load());
  if (found != calls.size()) {
    std::fprintf(stderr, "latency_bench: %zu starts found for %zu calls\n", found, calls.size());
    return 1;
  }
  std::vector<double> ms;
  int32_t latestInStep = 0;
  int32_t inNextStep = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    ms.push_back(std::chrono::duration<double, std::milli>(Onsets[i].Mixed - calls[i].At).count());
    latestInStep = std::max(latestInStep, Onsets[i].FrameInStep);
    // The step being mixed at the call (or the next one, if none was).
    if (Onsets[i].Step <= calls[i].StepsBefore) ++inNextStep;
  }
  std::sort(ms.begin(), ms.end());
  const double stepMs = 1000.0 * format.BufferSamples / format.Rate;
  std::printf("%s output %d Hz, %d channels, mix step %d samples = %.1f ms; limiter look-ahead %d samples\n",
              driver != nullptr ? driver : "disk", format.Rate, format.Channels, format.BufferSamples, stepMs, latency);
  std::printf("call to mixed, %zu starts: min %.1f ms, median %.1f ms, p90 %.1f ms, max %.1f ms\n",
              ms.size(), ms.front(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
  std::printf("%d of %zu starts in the first step mixed after the call (the others: called while a\n"
              "step was being mixed), each at sample %d of its step or earlier\n",
              inNextStep, calls.size(), latestInStep);
  std::printf("with a device queue of two mix steps: at most %.1f ms + %.1f ms\n", ms.back(), 2 * stepMs);
  return 0;
}
