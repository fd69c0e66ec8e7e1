// game_clips_mix_test.cpp -- the game's own clips through the effects and
// the mixer, as SDL's disk driver writes them: a held thrust, all five
// effects at once, and the close.
#include "game_sounds.h"
#include "host.h"
#include "sound_effects.h"
#include "wave_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace pebblon::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int64_t FramesPerMs = TDiskOutput::Rate / 1000;

int32_t MaxStep(const std::vector<int16_t>& samples, size_t from) {
  int32_t step = 0;
  for (size_t i = std::max<size_t>(from, 1); i < samples.size(); ++i)
    step = std::max(step, std::abs(int32_t{samples[i]} - samples[i - 1]));
  return step;
}

int32_t Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int32_t peak = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i)
    peak = std::max(peak, std::abs(int32_t{samples[i]}));
  return peak;
}

class GameClipsMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Effects.CreateMixer();
    ASSERT_TRUE(Output.WaitForFrames(50 * FramesPerMs));
    Effects.LoadSounds(SoundClipBytes);
    Effects.SetActivated(true);
  }

  // Output frames written from now on are read from here.
  size_t Mark() const { return static_cast<size_t>(Output.FramesWritten()); }
  std::vector<int16_t> ReadAfter(int32_t ms) {
    EXPECT_TRUE(Output.WaitForFrames(Output.FramesWritten() + ms * FramesPerMs));
    return Output.Left();
  }

  // The engine's held thrust: a start in every 40 ms frame.
  void HoldThrust(std::chrono::milliseconds length) {
    const auto end = Clock::now() + length;
    for (auto frame = Clock::now(); frame < end; frame += 40ms) {
      Effects.SoundEffect(seThrust);
      std::this_thread::sleep_until(frame + 40ms);
    }
  }

  TDiskOutput Output;  // before the mixer opens
  TSoundEffects Effects{WaveMixFactory(true)};
};

// A held thrust restarts the clip every 40 ms; the restarts must not be
// heard: no step in the output larger than the clip's own largest step at
// the same volume.
TEST_F(GameClipsMixTest, HeldThrustIsAsSmoothAsTheClipItself) {
  Effects.ApplyVolume(70);
  const size_t once = Mark();
  Effects.SoundEffect(seThrust);
  const int32_t clipStep = MaxStep(ReadAfter(800), once);
  ASSERT_GT(clipStep, 0) << "the thrust clip did not play";

  const size_t held = Mark();
  HoldThrust(2000ms);
  const int32_t heldStep = MaxStep(ReadAfter(800), held);
  std::printf("thrust at volume 70: the clip's largest step %d, held %d\n", clipStep, heldStep);
  EXPECT_LE(heldStep, clipStep);
}

// Effects that overlap never reach full scale, whatever the volume.
TEST_F(GameClipsMixTest, AllFiveEffectsTogetherDoNotClip) {
  Effects.ApplyVolume(100);
  const size_t from = Mark();
  for (uint32_t id = 0; id < 5; ++id) Effects.SoundEffect(id);
  const std::vector<int16_t> out = ReadAfter(1300);
  const int32_t peak = Peak(out, from, out.size());
  std::printf("five effects at volume 100: peak %d\n", peak);
  EXPECT_GT(peak, 32767 / 4) << "the effects did not play";
  EXPECT_LT(peak, 32767);
}

// The close puts the volume found at start back; nothing that still plays
// (or starts while the game unwinds) may get louder for it.
TEST_F(GameClipsMixTest, NothingGetsLouderAtTheClose) {
  Effects.ApplyVolume(30);
  const size_t from = Mark();
  HoldThrust(1000ms);
  const size_t closed = Mark();
  Effects.RestoreVolume();
  HoldThrust(200ms);  // the frames the game runs while it unwinds
  const std::vector<int16_t> out = ReadAfter(500);
  const int32_t before = Peak(out, from, closed);
  const int32_t after = Peak(out, closed, out.size());
  std::printf("thrust held at volume 30: peak %d before the close, %d after\n", before, after);
  EXPECT_GT(before, 0);
  EXPECT_LE(after, before);
}

}  // namespace
}  // namespace pebblon::test
