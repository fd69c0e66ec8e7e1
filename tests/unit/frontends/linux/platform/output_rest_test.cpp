// output_rest_test.cpp -- the output's rest: its thread sleeps once the
// mixer has fallen silent, wakes for the next start with that start in the
// very step it wakes for, and never sleeps through a start or a close. A
// fake device (a thread that asks the real mixer for samples as SDL's audio
// thread does) and SDL's dummy driver under the game's mixer.
#include "output_rest.h"
#include "soft_mixer.h"
#include "wave_image.h"
#include "wave_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace pebblon::test {
namespace {

using namespace std::chrono_literals;

constexpr int32_t Rate = 44100;
constexpr int32_t Step = 512;  // frames per mix step, as the SDL output asks

// Polls `done` until it holds; false after `limit` (a hang, not a time).
template <typename F>
bool Within(std::chrono::seconds limit, F done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// SDL's audio thread, as far as the rest goes: rest, mix a step, record it.
class TFakeDevice {
 public:
  TFakeDevice() : Mixer(Rate, 1) {
    Mixer.SetActive(true);
    Thread = std::thread([this] {
      std::vector<int16_t> step(Step);
      while (!Closing.load()) {
        const uint64_t ticket = Rest.AwaitSound();
        Mixer.Mix(step.data(), Step);
        Rest.Mixed(ticket, Mixer.Silent());
        const std::lock_guard<std::mutex> hold(Lock);
        Out.insert(Out.end(), step.begin(), step.end());
      }
    });
  }
  ~TFakeDevice() {
    Closing.store(true);
    Rest.Release();
    Thread.join();
  }
  void Play(int32_t clip) {
    if (Mixer.Play(0, clip)) Rest.Started();
  }
  std::vector<int16_t> Output() const {
    const std::lock_guard<std::mutex> hold(Lock);
    return Out;
  }
  size_t Steps() const { return Output().size() / Step; }

  audio::TSoftMixer Mixer;
  TOutputRest Rest;

 private:
  std::atomic<bool> Closing{false};
  mutable std::mutex Lock;
  std::vector<int16_t> Out;
  std::thread Thread;
};

size_t FirstSound(const std::vector<int16_t>& out, size_t from) {
  const auto it = std::find_if(out.begin() + static_cast<ptrdiff_t>(from), out.end(),
                               [](int16_t s) { return s != 0; });
  return static_cast<size_t>(it - out.begin());
}

TEST(OutputRestTest, RestsOnceSilentAndWakesForTheNextStartInTheStepItWakesFor) {
  TFakeDevice device;
  const std::vector<uint8_t> image = MarkerClip(20, 100);
  const int32_t clip = device.Mixer.OpenClip(image.data(), image.size());
  ASSERT_GE(clip, 0);
  ASSERT_TRUE(Within(10s, [&] { return device.Rest.Resting(); })) << "never rested while silent";
  const size_t asleep = device.Steps();
  EXPECT_LE(asleep, 2u) << "mixed silence before resting";

  for (int round = 0; round < 3; ++round) {
    const size_t before = device.Output().size();
    device.Play(clip);
    ASSERT_TRUE(Within(10s, [&] { return device.Output().size() > before; })) << "a start did not wake it";
    // The start sounds in the first step after the rest: no step of
    // silence comes first.
    ASSERT_TRUE(Within(10s, [&] { return device.Output().size() >= before + 2 * Step; }));
    EXPECT_LT(FirstSound(device.Output(), before), before + Step) << round;
    // It plays to its end and the output rests again after the last
    // sample: no sound is cut short, no silence mixed beyond a step.
    ASSERT_TRUE(Within(10s, [&] { return device.Rest.Resting() && device.Steps() > before / Step + 1; }))
        << round;
    const std::vector<int16_t> out = device.Output();
    const auto sounding = static_cast<size_t>(std::count_if(
        out.begin() + static_cast<ptrdiff_t>(before), out.end(), [](int16_t s) { return s != 0; }));
    EXPECT_NEAR(static_cast<double>(sounding), 120.0 * Rate / 1000, 8) << round;
    const size_t lastSound = out.size() - static_cast<size_t>(std::find_if(out.rbegin(), out.rend(), [](int16_t s) {
                                                                 return s != 0;
                                                               }) - out.rbegin());
    EXPECT_LE(out.size() - lastSound, static_cast<size_t>(2 * Step)) << round;
  }
}

// The steps around a start, one at a time, on one thread.
TEST(OutputRestTest, AStartDuringASilentStepKeepsTheOutputAwake) {
  TOutputRest rest;
  auto awaits = [&rest] { return std::async(std::launch::async, [&rest] { return rest.AwaitSound(); }); };

  // Silent, and a start came while the step was mixed: no rest.
  uint64_t ticket = rest.AwaitSound();
  rest.Started();
  rest.Mixed(ticket, true);
  auto next = awaits();
  ASSERT_EQ(next.wait_for(10s), std::future_status::ready) << "slept through a start";
  ticket = next.get();

  // Silent with no start since: asleep until one comes.
  rest.Mixed(ticket, true);
  next = awaits();
  ASSERT_TRUE(Within(10s, [&] { return rest.Resting(); }));
  rest.Started();
  ASSERT_EQ(next.wait_for(10s), std::future_status::ready) << "a start did not wake it";
  ticket = next.get();

  // A sounding step never rests.
  rest.Mixed(ticket, false);
  next = awaits();
  ASSERT_EQ(next.wait_for(10s), std::future_status::ready);
  ticket = next.get();

  // Released (a close): asleep or not, it returns, until rearmed.
  rest.Mixed(ticket, true);
  next = awaits();
  ASSERT_TRUE(Within(10s, [&] { return rest.Resting(); }));
  rest.Release();
  ASSERT_EQ(next.wait_for(10s), std::future_status::ready) << "a close found the thread asleep";
  ticket = next.get();
  rest.Mixed(ticket, true);
  ASSERT_EQ(awaits().wait_for(10s), std::future_status::ready);
  // Rearmed for a new device: it starts awake and rests after a silent step.
  rest.Rearm();
  ticket = rest.AwaitSound();
  rest.Mixed(ticket, true);
  next = awaits();
  ASSERT_TRUE(Within(10s, [&] { return rest.Resting(); }));
  rest.Release();
  next.get();
}

// The game's mixer on SDL's dummy driver: at rest while nothing sounds,
// awake for a sound, at rest again after it. A start dropped (the program
// inactive) leaves it asleep.
std::atomic<int64_t> Heard{0};
void CountSound(const int16_t* out, int32_t frames) {
  Heard += std::count_if(out, out + 2 * frames, [](int16_t s) { return s != 0; });
}

TEST(OutputRestTest, TheGamesMixerRestsWhileSilentAndWakesForASound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<TWaveMix> mixer = TWaveMix::Create();
  ASSERT_EQ(mixer->WaitWhileOpening(10s), TOutputState::Open);
  mixer->SetMixObserver(CountSound);
  const std::vector<uint8_t> image = MarkerClip(20, 150);
  const TWaveHandle clip = mixer->OpenWave(image.data(), image.size(), 0);
  ASSERT_NE(clip, NoWave);
  ASSERT_TRUE(Within(10s, [&] { return mixer->Resting(); })) << "mixes while nothing sounds";

  mixer->Play(0, clip);  // inactive: dropped
  EXPECT_TRUE(mixer->Resting());
  mixer->SetActivated(true);
  mixer->Play(0, clip);
  ASSERT_TRUE(Within(10s, [] { return Heard.load() > 0; })) << "the sound did not play";
  ASSERT_TRUE(Within(10s, [&] { return mixer->Resting(); })) << "no rest after the sound";
  EXPECT_NEAR(static_cast<double>(Heard.load()), 2 * 170.0 * Rate / 1000, 16) << "the sound did not play whole";
  mixer->SetMixObserver(nullptr);
  mixer->FreeWave(clip);
  const auto closing = std::chrono::steady_clock::now();
  mixer.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - closing, 5s) << "the close waited on a resting output";
}

}  // namespace
}  // namespace pebblon::test
