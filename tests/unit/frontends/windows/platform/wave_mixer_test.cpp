// wave_mixer_test.cpp -- TWaveMix on WinMM under Wine. Run twice by ctest:
// without a sound device (PEBBLON_EXPECT_SOUND=0: Wine's audio drivers
// off) and with a private PulseAudio server (PEBBLON_EXPECT_SOUND=1), so
// each case checks what it was promised instead of guessing.
#include "game_sounds.h"
#include "host.h"
#include "sound_effects.h"
#include "wave_mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace pebblon {
namespace {

using namespace std::chrono_literals;

// Long enough for Wine to start its audio thread on a busy machine; only a
// hang runs into it.
constexpr auto Patience = 20s;

std::string Expectation() {
  const char* expect = std::getenv("PEBBLON_EXPECT_SOUND");
  return expect != nullptr ? expect : "";
}

template <typename Condition>
bool WaitFor(Condition condition) {
  const auto end = std::chrono::steady_clock::now() + Patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(WaveVolume, LevelsGoToBothChannels) {
  struct TCase {
    int32_t Percent;
    uint32_t Volume;
  };
  for (const TCase& c : {TCase{0, 0x00000000u}, TCase{30, 0x4ccc4cccu}, TCase{70, 0xb332b332u},
                         TCase{100, 0xffffffffu}}) {
    EXPECT_EQ(StereoVolume(VolumeLevel(c.Percent)), c.Volume) << c.Percent;
  }
}

class WaveMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Expectation() == "1") {
      ASSERT_TRUE(SoundOutputAvailable()) << "no wave output device although a server runs";
    } else if (Expectation() == "0") {
      ASSERT_FALSE(SoundOutputAvailable()) << "a wave output device with the drivers off";
    } else {
      GTEST_SKIP() << "PEBBLON_EXPECT_SOUND is not set";
    }
  }
  static bool WithDevice() { return Expectation() == "1"; }
};

TEST_F(WaveMixTest, OpensOnADeviceAndFailsQuietlyWithoutOne) {
  EXPECT_EQ(static_cast<bool>(WaveMixFactory(SoundOutputAvailable())), WithDevice());
  const std::unique_ptr<TWaveMix> mixer = TWaveMix::Create();
  EXPECT_FALSE(mixer->Activated()) << "a new mixer starts deactivated";
  const TOutputState state = mixer->WaitWhileOpening(Patience);
  if (!WithDevice()) {
    EXPECT_EQ(state, TOutputState::Failed);
    mixer->SetActivated(true);
    mixer->Play(0, 0);  // dropped: no stream
    return;
  }
  ASSERT_EQ(state, TOutputState::Open);
  EXPECT_EQ(mixer->Volume(), mixer->SavedWaveVolume() & 0xffff);
  // The feeder keeps the device busy: buffers come back and go out again.
  const int64_t before = mixer->FramesPlayed();
  EXPECT_TRUE(WaitFor([&] { return mixer->FramesPlayed() >= before + 4 * WaveOutBufferFrames; }));
  const std::span<const uint8_t> clip = SoundClipBytes(seCrash);
  const TWaveHandle wave = mixer->OpenWave(clip.data(), clip.size(), 0);
  ASSERT_NE(wave, NoWave);
  EXPECT_EQ(mixer->OpenWave(clip.data(), 12, 0), NoWave) << "not a whole wave";
  mixer->SetActivated(true);
  EXPECT_TRUE(mixer->Activated());
  mixer->Play(seCrash, wave);
  mixer->FreeWave(wave);  // plays on to its end
}

TEST_F(WaveMixTest, VolumeGoesToTheDeviceAndTheCloseGivesBackTheOldOne) {
  if (!WithDevice()) {
    // Without an output nothing of the mixer exists and the volume is left alone.
    TSoundEffects sound(WaveMixFactory(SoundOutputAvailable()));
    sound.CreateMixer();
    sound.ApplyVolume(30);
    EXPECT_FALSE(sound.SoundAvailable());
    sound.SoundEffect(seCrash);
    return;
  }
  TWaveMix* made = nullptr;
  TSoundEffects sound([&made]() -> std::unique_ptr<IMixer> {
    std::unique_ptr<TWaveMix> mixer = TWaveMix::Create();
    made = mixer.get();
    return mixer;
  });
  sound.CreateMixer();
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->WaitWhileOpening(Patience), TOutputState::Open);
  for (const int32_t percent : {30, 70, 0, 100}) {
    sound.ApplyVolume(percent);
    const uint32_t wanted = StereoVolume(VolumeLevel(percent));
    EXPECT_TRUE(WaitFor([&] { return made->DeviceWaveVolume() == wanted; }))
        << percent << "%: the device says " << std::hex << made->DeviceWaveVolume();
  }
  sound.ApplyVolume(30);
  ASSERT_TRUE(WaitFor([&] { return made->DeviceWaveVolume() == StereoVolume(VolumeLevel(30)); }));
  ASSERT_GT(sound.SavedWaveVolume(), StereoVolume(VolumeLevel(30))) << "Wine's streams start at full";
  // The close puts the louder volume back only once what was queued at the
  // game's volume has played out.
  const auto closed = std::chrono::steady_clock::now();
  sound.RestoreVolume();
  EXPECT_TRUE(WaitFor([&] { return made->DeviceWaveVolume() == sound.SavedWaveVolume(); }))
      << std::hex << made->DeviceWaveVolume() << " after the close, not " << sound.SavedWaveVolume();
  EXPECT_GE(std::chrono::steady_clock::now() - closed, 300ms);
  EXPECT_EQ(sound.SavedWaveVolume(), StereoVolume(static_cast<uint16_t>(made->SavedWaveVolume())));
}

TEST_F(WaveMixTest, ClosesWithoutWaitingLongWhateverTheOutput) {
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    {
      const std::unique_ptr<TWaveMix> mixer = TWaveMix::Create();
      mixer->SetVolume(VolumeLevel(50));
      // Closed at once (still opening) and after it settled.
      if (round > 0) mixer->WaitWhileOpening(Patience);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, Patience) << round;
  }
}

}  // namespace
}  // namespace pebblon
